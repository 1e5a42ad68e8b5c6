// The prompt builders of the four channel kinds: pure functions from a RepurposeRequest to the
// prompt text. Values go in unescaped and unshortened (a keyword with a double quote, an
// article of any length); the result is trimmed at both ends. Never fail.
#pragma once

#include <string>

#include "repurpose/repurpose_request.h"

namespace vellora::repurpose {

// Reads originalContent, focusKeyword, tone (an unknown or empty id writes the "expert" style)
// and language ("vi" or empty asks for Vietnamese, anything else for English).
std::string buildRewritePrompt(const RepurposeRequest& request);
// Reads originalContent, focusKeyword and durationSeconds (0 or less is written as 60).
std::string buildVideoScriptPrompt(const RepurposeRequest& request);
// Reads originalContent, focusKeyword and platform (empty is "facebook"), named in upper case
// in the first sentence and unchanged in the JSON skeleton.
std::string buildSocialPostPrompt(const RepurposeRequest& request);
// Reads originalContent and focusKeyword.
std::string buildNewsletterPrompt(const RepurposeRequest& request);

}  // namespace vellora::repurpose
