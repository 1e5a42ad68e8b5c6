/*
 * Reads a reply into a VideoScript, extracts the text that proves it has content, and writes it as
 * JSON. Scenes stay JSON objects throughout, so members unknown to this code survive from reply to
 * result. A reply that cannot be read becomes a one-scene script, and both paths end in the same
 * record.
 */
#include "repurpose/video_script.h"

#include "repurpose/reply_reading.h"

namespace vellora::repurpose {

using namespace detail;

namespace {

VideoScript fallbackScript(std::string_view reply) {
  VideoScript script;
  script.title = "Kịch bản Video Phân Cảnh";
  // leadingCodeUnits also repairs ill-formed bytes through its UTF-16 round trip, so the text can
  // go into JSON without a wellFormed call.
  script.hook = leadingCodeUnits(reply, 100);
  // Makes the hook a single line. Replacing bytes is enough, since a line feed byte never occurs
  // inside a longer UTF-8 character.
  for (auto& c : script.hook) {
    if (c == '\n') c = ' ';
  }
  script.targetDuration = "60s";
  Json scene = Json::object();
  scene["sceneNumber"] = 1;
  scene["timeRange"] = "0:00 - 0:60";
  scene["visualCue"] = "Diễn giả chia sẻ kết hợp chèn hình ảnh minh họa";
  // The reply goes into the voiceover because videoScriptSpokenText looks there first; with only
  // the fixed visualCue, even a blank reply would seem to have content.
  scene["voiceover"] = leadingCodeUnits(reply, 500);
  script.scenes.push_back(std::move(scene));
  script.callToAction = "Theo dõi để cập nhật thêm các kiến thức mới nhất!";
  script.hashtags = {"#AIContent", "#Vellora", "#SEO"};
  return script;
}

}  // namespace

VideoScript parseVideoScript(std::string_view reply) {
  const auto value = readReplyJson(reply);
  if (!value) return fallbackScript(reply);
  VideoScript script;
  script.title = textOr(*value, "title", "Kịch bản Video Ngắn");
  script.hook = textOr(*value, "hook", "");
  script.targetDuration = textOr(*value, "targetDuration", "60s");
  if (value->is_object()) {
    if (const auto it = value->find("scenes"); it != value->end() && it->is_array()) {
      for (const auto& scene : *it) {
        // Dropping other entries here lets later code treat each scene as an object.
        if (scene.is_object()) script.scenes.push_back(scene);
      }
    }
  }
  script.callToAction = textOr(*value, "callToAction", "");
  script.hashtags = memberTextList(*value, "hashtags").value_or(std::vector<std::string>{});
  return script;
}

std::string videoScriptSpokenText(const VideoScript& script) {
  std::string text;
  for (const auto& scene : script.scenes) {
    // A scene with voiceover "Xin" followed by one with only visualCue "Cảnh" gives "XinCảnh".
    // generateVideoScript uses the text just to check for content, so the missing separator does
    // no harm.
    text += textOr(scene, "voiceover", textOr(scene, "visualCue", ""));
  }
  return text;
}

Json toJson(const VideoScript& script) {
  Json out = Json::object();
  out["title"] = script.title;
  out["hook"] = script.hook;
  out["targetDuration"] = script.targetDuration;
  out["scenes"] = script.scenes;
  out["callToAction"] = script.callToAction;
  out["hashtags"] = script.hashtags;
  return out;
}

}  // namespace vellora::repurpose
