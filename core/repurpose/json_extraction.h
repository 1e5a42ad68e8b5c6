// extractJsonText: the part of an AI reply that is handed to the JSON reader. The reply is
// trimmed; when it holds a Markdown fence (``` or ```json, white space, text, ```), only the
// first fenced block is kept, trimmed; then, when a "{" comes before the last "}", the text
// from the first "{" through the last "}" is kept. Never fails.
#pragma once

#include <string>
#include <string_view>

namespace vellora::repurpose {

std::string extractJsonText(std::string_view reply);

}  // namespace vellora::repurpose
