// RepurposeRequest: what the four channel prompt builders read from an article and the
// user's choices. Each builder reads only its own members; empty members mean the defaults
// written here (tone "expert", language "vi", 60 seconds, "facebook").
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "text/json.h"

namespace vellora::repurpose {

struct RepurposeRequest {
  std::string originalContent;  // the article's Markdown, inserted whole
  std::string focusKeyword;
  std::string tone = "expert";        // "expert", "conversational", "comparison", "action_driven"
  std::string language = "vi";        // "vi", anything else means English
  int durationSeconds = 60;           // 0 means 60
  std::string platform = "facebook";  // "facebook" or "linkedin"
};

// The style line a rewrite prompt uses for a tone id, or nullopt for an id outside the four.
std::optional<std::string_view> toneStyle(std::string_view tone);

// Reads a request from a JSON object of the members above; a member that is missing or null
// keeps its default. Throws UserError naming the member when the value is not an object, a
// member has the wrong type, durationSeconds is negative, or tone is not one of the four ids.
RepurposeRequest repurposeRequestFromJson(const Json& value);

}  // namespace vellora::repurpose
