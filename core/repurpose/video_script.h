// VideoScript: a short-video script read from the AI's reply. parseVideoScript never fails:
// missing members take their defaults, a reply that is not JSON gives the fallback script
// built from the reply itself.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "text/json.h"

namespace vellora::repurpose {

struct VideoScript {
  std::string title;
  std::string hook;
  std::string targetDuration;
  // Each scene is the object the AI wrote, members and their order untouched (sceneNumber,
  // timeRange, visualCue, voiceover, soundEffect, or whatever it sent); entries that are not
  // objects are left out.
  Json scenes = Json::array();
  std::string callToAction;
  std::vector<std::string> hashtags;
};

VideoScript parseVideoScript(std::string_view reply);

// The text that must hold content for the script to count as an answer: each scene's
// voiceover, or its visualCue where the voiceover is missing or empty, joined with no separator.
std::string videoScriptSpokenText(const VideoScript& script);

// Members in the order title, hook, targetDuration, scenes, callToAction, hashtags.
Json toJson(const VideoScript& script);

}  // namespace vellora::repurpose
