/*
 * Narrows an AI reply to its likely JSON in two cuts, first by code fence and then by outer
 * braces, without checking that the result parses.
 */
#include "repurpose/json_extraction.h"

#include "text/utf16.h"

namespace vellora::repurpose {

std::string extractJsonText(std::string_view reply) {
  std::string text = text::trim(reply);

  constexpr std::string_view kFence = "```";
  if (const auto open = text.find(kFence); open != std::string::npos) {
    // The closing fence may follow the opening one at once ("``````" holds an empty block).
    if (const auto close = text.find(kFence, open + kFence.size()); close != std::string::npos) {
      std::string_view inner = std::string_view(text).substr(open + kFence.size(), close - open - kFence.size());
      if (inner.starts_with("json")) inner.remove_prefix(4);
      text = text::trim(inner);
    }
  }

  const auto first = text.find('{');
  const auto last = text.rfind('}');
  // Requiring last > first keeps the length positive. 'Here: {"a":1} Done' becomes '{"a":1}',
  // while "} {" is left as it is.
  if (first != std::string::npos && last != std::string::npos && last > first) {
    text = text.substr(first, last - first + 1);
  }
  return text;
}

}  // namespace vellora::repurpose
