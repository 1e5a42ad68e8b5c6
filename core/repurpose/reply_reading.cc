/*
 * Turns a reply into a JSON value and reads its members leniently for the channel parsers.
 * readReplyJson comes first; its value may be any JSON except null, a list or a number included,
 * which is why the member readers test for an object themselves. asText decides for single members
 * and list entries alike what counts as text.
 */
#include "repurpose/reply_reading.h"

#include "repurpose/json_extraction.h"
#include "text/utf16.h"

namespace vellora::repurpose::detail {

namespace {

std::optional<std::string> asText(const Json& value) {
  if (value.is_string()) return value.get<std::string>();
  // 45 becomes "45" and true becomes "true", so a number sent where text was expected is kept.
  if (value.is_number() || value.is_boolean()) return value.dump();
  return std::nullopt;
}

}  // namespace

std::optional<Json> readReplyJson(std::string_view reply) {
  Json value = parseJsonOrDiscarded(extractJsonText(reply));
  if (value.is_discarded() || value.is_null()) return std::nullopt;
  return value;
}

std::optional<std::string> memberText(const Json& object, std::string_view name) {
  if (!object.is_object()) return std::nullopt;
  const auto it = object.find(name);
  if (it == object.end()) return std::nullopt;
  return asText(*it);
}

std::string textOr(const Json& object, std::string_view name, std::string_view fallback) {
  auto value = memberText(object, name);
  // Empty text counts as missing here, unlike in memberText; the number 0 reads as "0" and is
  // kept.
  return value && !value->empty() ? std::move(*value) : std::string(fallback);
}

std::optional<std::vector<std::string>> memberTextList(const Json& object, std::string_view name) {
  if (!object.is_object()) return std::nullopt;
  const auto it = object.find(name);
  if (it == object.end() || !it->is_array()) return std::nullopt;
  std::vector<std::string> entries;
  // ["#a", null, 3] gives "#a" and "3". An empty list gives an empty vector, not nullopt, so a
  // caller's value_or default does not replace it.
  for (const auto& entry : *it) {
    if (auto text = asText(entry)) entries.push_back(std::move(*text));
  }
  return entries;
}

std::string wellFormed(std::string_view text) { return text::toUtf8(text::toUtf16(text)); }

std::string leadingCodeUnits(std::string_view text, std::size_t count) {
  const std::u16string units = text::toUtf16(text);
  std::size_t end = std::min(count, units.size());
  // A high surrogate as the last kept unit means its partner lies beyond the cut. "a😀" has three
  // units: a count of 2 would end inside the emoji, so `end` drops to 1 and "a" is left. When the
  // whole text fits, nothing is split and the test is skipped.
  if (end > 0 && end < units.size() && units[end - 1] >= 0xD800 && units[end - 1] <= 0xDBFF) {
    --end;
  }
  return text::toUtf8(std::u16string_view(units).substr(0, end));
}

}  // namespace vellora::repurpose::detail
