/*
 * Turns an AI reply into a SocialPost and a SocialPost into JSON. When JSON can be read from the
 * reply its members fill the post; otherwise a fixed Vietnamese post is built around the reply.
 */
#include "repurpose/social_post.h"

#include "repurpose/reply_reading.h"

namespace vellora::repurpose {

using namespace detail;

SocialPost parseSocialPost(std::string_view reply) {
  const auto value = readReplyJson(reply);
  if (!value) {
    // The fallback names Facebook even when LinkedIn was asked for; the panel never shows it.
    return SocialPost{"facebook",
                      "Khám phá giải pháp mới cùng Vellora 🚀",
                      wellFormed(reply),
                      "Bạn nghĩ sao về điều này? Hãy để lại bình luận bên dưới nhé!",
                      {"#Vellora", "#AIWriting", "#SEO"}};
  }
  // Here a missing body stays empty instead of taking the reply's text, and missing hashtags give
  // an empty list.
  return SocialPost{textOr(*value, "platform", "facebook"), textOr(*value, "hook", ""), textOr(*value, "body", ""),
                    textOr(*value, "callToAction", ""),
                    memberTextList(*value, "hashtags").value_or(std::vector<std::string>{})};
}

Json toJson(const SocialPost& post) {
  Json out = Json::object();
  out["platform"] = post.platform;
  out["hook"] = post.hook;
  out["body"] = post.body;
  out["callToAction"] = post.callToAction;
  out["hashtags"] = post.hashtags;
  return out;
}

}  // namespace vellora::repurpose
