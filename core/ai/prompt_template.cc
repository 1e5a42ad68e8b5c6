/*
 * Builds new strings from their inputs without shared state: a single left-to-right scan for the
 * marks, and a plain join.
 */
#include "ai/prompt_template.h"

#include "text/utf16.h"

namespace vellora::ai {

std::string fillPrompt(std::string_view tmpl, const std::vector<std::pair<std::string, std::string>>& values) {
  std::string out;
  std::size_t pos = 0;
  while (pos < tmpl.size()) {
    const std::size_t open = tmpl.find("{{", pos);
    if (open == std::string_view::npos) break;
    // An unclosed "{{" ends the scan, and the text from pos on is then copied as it stands.
    const std::size_t close = tmpl.find("}}", open + 2);
    if (close == std::string_view::npos) break;
    const std::string_view name = tmpl.substr(open + 2, close - open - 2);
    out.append(tmpl.substr(pos, open - pos));
    const std::string* value = nullptr;
    // Names match exactly, spaces included; with no early exit, the last of duplicate keys wins.
    for (const auto& [key, v] : values) {
      if (key == name) value = &v;
    }
    if (value) {
      out += *value;
    } else {
      out.append(tmpl.substr(open, close + 2 - open));
    }
    pos = close + 2;
  }
  out.append(tmpl.substr(pos));
  return text::trim(out);
}

std::string joinTexts(const std::vector<std::string>& items, std::string_view separator) {
  std::string out;
  for (std::size_t i = 0; i < items.size(); ++i) {
    if (i) out.append(separator);
    out += items[i];
  }
  return out;
}

}  // namespace vellora::ai
