/*
 * Turns a model reply into an outline in stages, each more forgiving than the last. The fence is
 * removed, then the text is parsed as it stands, then parsed again after open strings and brackets
 * are closed; either success goes through normaliseOutline, which replaces missing or mistyped
 * members with defaults. If both parses fail, small hand-written matchers search the text for
 * known members. These matchers pass positions along: each returns where its match ended, so the
 * next search resumes there.
 */
#include "ai/outline_reply_parser.h"

#include <cmath>
#include <optional>
#include <vector>

#include "text/utf16.h"

namespace vellora::ai {

namespace {

using project::ArticleOutline;
using project::FaqItem;
using project::OutlineItem;

constexpr const char* kDefaultHeading = "Mục nội dung";
constexpr const char* kSalvageSearchIntent = "Tìm hiểu thông tin và các bước On-Page SEO toàn diện";

// substr stops at the end of the text, so a text shorter than the prefix simply compares unequal.
bool startsWith(std::u16string_view s, std::u16string_view prefix) { return s.substr(0, prefix.size()) == prefix; }

char16_t asciiLower(char16_t c) { return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c + 32) : c; }

bool startsWithIgnoringCase(std::u16string_view s, std::u16string_view prefix) {
  if (s.size() < prefix.size()) return false;
  for (std::size_t i = 0; i < prefix.size(); ++i) {
    if (asciiLower(s[i]) != asciiLower(prefix[i])) return false;
  }
  return true;
}

std::size_t skipWhiteSpace(std::u16string_view s, std::size_t pos) {
  while (pos < s.size() && text::isWhiteSpace(s[pos])) ++pos;
  return pos;
}

// A member that is absent, not a string or empty gives the fallback.
std::string textOr(const Json& object, const char* member, std::string fallback) {
  if (object.contains(member) && object[member].is_string()) {
    std::string value = object[member].get<std::string>();
    if (!value.empty()) return value;
  }
  return fallback;
}

// Entries that are not strings are dropped, while empty strings are kept.
std::vector<std::string> textEntries(const Json& object, const char* member) {
  std::vector<std::string> out;
  if (!object.contains(member) || !object[member].is_array()) return out;
  for (const Json& entry : object[member]) {
    if (entry.is_string()) out.push_back(entry.get<std::string>());
  }
  return out;
}

const Json& asObject(const Json& value) {
  // Static because a reference to it is returned; a local object would be gone by the time the
  // caller reads it.
  static const Json empty = Json::object();
  return value.is_object() ? value : empty;
}

// --- salvage: hand-written equivalents of small case-insensitive patterns -------------------

// A double-quoted run starting at pos (a backslash escapes the next character, except a
// line terminator); returns the position after the closing quote and the raw contents.
std::optional<std::pair<std::size_t, std::u16string>> quotedAt(std::u16string_view s, std::size_t pos) {
  if (pos >= s.size() || s[pos] != u'"') return std::nullopt;
  std::u16string raw;
  for (std::size_t i = pos + 1; i < s.size(); ++i) {
    const char16_t c = s[i];
    if (c == u'"') return std::make_pair(i + 1, raw);
    if (c == u'\\') {
      // The text ends right after a backslash, so the string was cut off and has no closing quote.
      if (i + 1 >= s.size()) return std::nullopt;
      const char16_t next = s[i + 1];
      if (next == u'\n' || next == u'\r' || next == u'\u2028' || next == u'\u2029') return std::nullopt;
      // The backslash stays in the raw text so that unescapeQuotes can decode the pair later;
      // skipping both characters here keeps an escaped quote from ending the run.
      raw.push_back(c);
      raw.push_back(next);
      ++i;
      continue;
    }
    raw.push_back(c);
  }
  return std::nullopt;
}

// `"name"`, optional blank, colon, optional blank, at pos: the position after the colon's blank.
std::optional<std::size_t> memberAt(std::u16string_view s, std::size_t pos, std::u16string_view quotedName) {
  // substr throws when pos is past the end; the scanning callers pass a position inside the text.
  if (!startsWithIgnoringCase(s.substr(pos), quotedName)) return std::nullopt;
  std::size_t i = skipWhiteSpace(s, pos + quotedName.size());
  if (i >= s.size() || s[i] != u':') return std::nullopt;
  return skipWhiteSpace(s, i + 1);
}

// `"name": "value"` at pos: the position after it and the value.
std::optional<std::pair<std::size_t, std::u16string>> textMemberAt(std::u16string_view s, std::size_t pos,
                                                                   std::u16string_view quotedName) {
  const auto valueStart = memberAt(s, pos, quotedName);
  if (!valueStart) return std::nullopt;
  return quotedAt(s, *valueStart);
}

// The first `"name": "value"` at or after `from`.
std::optional<std::pair<std::size_t, std::u16string>> findTextMember(std::u16string_view s, std::size_t from,
                                                                     std::u16string_view quotedName) {
  for (std::size_t p = from; p < s.size(); ++p) {
    // Any quote may be the start of the name, including one that closes a value; memberAt rejects
    // those that do not fit. A matching name whose value is not a complete string is passed over
    // too.
    if (s[p] != u'"') continue;
    if (auto found = textMemberAt(s, p, quotedName)) return found;
  }
  return std::nullopt;
}

// Only the escaped quote is decoded; every other escape stays as written.
std::string unescapeQuotes(const std::u16string& raw) {
  std::u16string out;
  for (std::size_t i = 0; i < raw.size(); ++i) {
    if (raw[i] == u'\\' && i + 1 < raw.size() && raw[i + 1] == u'"') {
      out.push_back(u'"');
      ++i;
    } else {
      out.push_back(raw[i]);
    }
  }
  return text::toUtf8(out);
}

std::string trimmedUtf8(const std::string& s) { return text::trim(s); }

std::vector<std::string> salvageTitles(std::u16string_view s) {
  std::vector<std::string> titles;
  for (std::size_t p = 0; p < s.size(); ++p) {
    if (s[p] != u'"') continue;
    const auto open = memberAt(s, p, u"\"titles\"");
    if (!open || *open >= s.size() || s[*open] != u'[') continue;
    const std::size_t close = s.find(u']', *open + 1);
    // A titles list cut off before its bracket is skipped, and the scan looks for a later one.
    if (close == std::u16string_view::npos) continue;
    const std::u16string_view block = s.substr(*open + 1, close - *open - 1);
    for (std::size_t q = 0; q < block.size();) {
      if (block[q] != u'"') {
        ++q;
        continue;
      }
      const auto value = quotedAt(block, q);
      if (!value) {
        // An unclosed quote is stepped over by one character, so the loop still advances.
        ++q;
        continue;
      }
      std::string title = trimmedUtf8(unescapeQuotes(value->second));
      if (!title.empty()) titles.push_back(std::move(title));
      q = value->first;
    }
    // The first closed list settles the result, even if it held no usable title.
    break;
  }
  return titles;
}

// The first `"level": digits` at or after `from`: the position after the digits and the level.
std::optional<std::pair<std::size_t, double>> findLevel(std::u16string_view s, std::size_t from) {
  for (std::size_t p = from; p < s.size(); ++p) {
    if (s[p] != u'"') continue;
    const auto start = memberAt(s, p, u"\"level\"");
    if (!start) continue;
    std::size_t end = *start;
    double level = 0;
    while (end < s.size() && s[end] >= u'0' && s[end] <= u'9') level = level * 10 + (s[end++] - u'0');
    // No digit follows, as in "level": "2", so this match is passed over and the search goes on.
    if (end == *start) continue;
    // A zero level means H2; so does a run of digits too long to be a number.
    if (level == 0 || !std::isfinite(level)) level = 2;
    return std::make_pair(end, level);
  }
  return std::nullopt;
}

std::vector<OutlineItem> salvageItems(std::u16string_view s) {
  std::vector<OutlineItem> items;
  std::size_t from = 0;
  while (true) {
    const auto heading = findTextMember(s, from, u"\"heading\"");
    if (!heading) break;
    // The level is looked for behind the heading, so the pair is expected in the order the prompt
    // shows. A last heading whose level was cut off is left out.
    const auto level = findLevel(s, heading->first);
    if (!level) break;
    // Moving past the level before the heading is judged guarantees progress even when a blank
    // heading is dropped. Key points are not recovered here, so salvaged items have none.
    from = level->first;
    OutlineItem item;
    item.heading = trimmedUtf8(unescapeQuotes(heading->second));
    item.level = level->second;
    if (!item.heading.empty()) items.push_back(std::move(item));
  }
  return items;
}

std::vector<FaqItem> salvageFaq(std::u16string_view s) {
  std::vector<FaqItem> faq;
  std::size_t from = 0;
  while (true) {
    const auto question = findTextMember(s, from, u"\"question\"");
    if (!question) break;
    const auto answer = findTextMember(s, question->first, u"\"answer\"");
    if (!answer) break;
    // Resuming behind the answer keeps questions and answers paired; a last question without a
    // complete answer is left out. Unlike headings, these texts are not trimmed and may be empty.
    from = answer->first;
    FaqItem entry;
    entry.question = unescapeQuotes(question->second);
    entry.answer = unescapeQuotes(answer->second);
    faq.push_back(std::move(entry));
  }
  return faq;
}

// Removes a comma and the blank space after it when it ends the text.
void dropTrailingComma(std::u16string& s) {
  std::size_t end = s.size();
  while (end > 0 && text::isWhiteSpace(s[end - 1])) --end;
  if (end > 0 && s[end - 1] == u',') s.erase(end - 1);
}

}  // namespace

std::string stripJsonFence(std::string_view reply) {
  std::u16string s(text::trim(text::toUtf16(reply)));
  // 7 is the length of the opener with its language tag. An empty block then leaves just the
  // closing fence, which the next test removes.
  if (startsWithIgnoringCase(s, u"```json")) s.erase(0, skipWhiteSpace(s, 7));
  if (startsWith(s, u"```")) s.erase(0, skipWhiteSpace(s, 3));
  // The length test guards the subtraction, since little or nothing may be left after the opener
  // is gone.
  if (s.size() >= 3 && s.compare(s.size() - 3, 3, u"```") == 0) {
    s.erase(s.rfind(u"```"));
    s = std::u16string(text::trim(s));
  }
  return text::toUtf8(s);
}

project::ArticleOutline normaliseOutline(const Json& value) {
  const Json& j = asObject(value);
  ArticleOutline outline;
  outline.searchIntent = textOr(j, "searchIntent", "");
  outline.titles = textEntries(j, "titles");
  outline.metaDescription = textOr(j, "metaDescription", "");
  if (j.contains("outline") && j["outline"].is_array()) {
    for (const Json& entry : j["outline"]) {
      // An entry that is not an object still yields an item: "outline": ["x"] gives one with the
      // default heading at level 2.
      const Json& e = asObject(entry);
      OutlineItem item;
      item.heading = textOr(e, "heading", kDefaultHeading);
      // Any finite number is taken as it is, including fractions and levels outside the usual
      // heading range.
      item.level = e.contains("level") && e["level"].is_number() ? e["level"].get<double>() : 2;
      // A number too large for a double (1e999) is still "a number" in JSON, but no level.
      if (!std::isfinite(item.level)) item.level = 2;
      item.keyPoints = textEntries(e, "keyPoints");
      outline.outline.push_back(std::move(item));
    }
  }
  if (j.contains("faq") && j["faq"].is_array()) {
    for (const Json& entry : j["faq"]) {
      const Json& e = asObject(entry);
      outline.faq.push_back({textOr(e, "question", ""), textOr(e, "answer", ""), Json::object()});
    }
  }
  return outline;
}

std::string repairTruncatedJson(std::string_view input) {
  const std::u16string all(text::trim(text::toUtf16(input)));
  const std::size_t first = all.find(u'{');
  if (first == std::u16string::npos) return "{}";
  std::u16string s = all.substr(first);

  // Brackets still open, outermost first. For {"titles": ["A", "B the stack holds { and [, so the
  // text gains a quote, then ] and }, and parses with both titles.
  std::vector<char16_t> open;
  bool inString = false;
  bool escaped = false;
  for (const char16_t c : s) {
    // An escaped character is consumed without being examined, so \" does not toggle inString;
    // brackets inside a string are ignored because they are text.
    if (escaped) {
      escaped = false;
    } else if (c == u'\\') {
      escaped = true;
    } else if (c == u'"') {
      inString = !inString;
    } else if (!inString) {
      if (c == u'{' || c == u'[') {
        open.push_back(c);
      } else if ((c == u'}' && !open.empty() && open.back() == u'{') ||
                 (c == u']' && !open.empty() && open.back() == u'[')) {
        open.pop_back();
      }
    }
  }
  if (inString) s.push_back(u'"');

  // Commas before a closer, wherever they are (the reply is broken anyway), then at the end.
  std::u16string cleaned;
  for (std::size_t i = 0; i < s.size(); ++i) {
    if (s[i] == u',') {
      const std::size_t next = skipWhiteSpace(s, i + 1);
      if (next < s.size() && (s[next] == u'}' || s[next] == u']')) continue;
    }
    cleaned.push_back(s[i]);
  }
  dropTrailingComma(cleaned);

  while (!open.empty()) {
    const char16_t top = open.back();
    open.pop_back();
    dropTrailingComma(cleaned);
    cleaned.push_back(top == u'{' ? u'}' : u']');
  }
  return text::toUtf8(cleaned);
}

project::ArticleOutline salvageOutline(std::string_view input) {
  const std::u16string s = text::toUtf16(input);
  ArticleOutline outline;
  // Stays only when no complete searchIntent string is found; one that is present but empty
  // replaces it.
  outline.searchIntent = kSalvageSearchIntent;
  if (const auto intent = findTextMember(s, 0, u"\"searchIntent\""))
    outline.searchIntent = unescapeQuotes(intent->second);
  if (const auto meta = findTextMember(s, 0, u"\"metaDescription\""))
    outline.metaDescription = unescapeQuotes(meta->second);
  outline.titles = salvageTitles(s);
  outline.outline = salvageItems(s);
  outline.faq = salvageFaq(s);
  return outline;
}

project::ArticleOutline parseOutlineReply(std::string_view reply) {
  const std::string stripped = stripJsonFence(reply);
  const Json strict = parseJsonOrDiscarded(stripped);
  // Any valid JSON stops here, even a bare number, which normalises to an empty outline.
  if (!strict.is_discarded()) return normaliseOutline(strict);
  // Text without an opening brace is repaired to "{}" and so ends as an empty outline. Salvage is
  // reached when a brace exists but closing brackets is not enough, as when the reply stops right
  // after a member's colon.
  const Json repaired = parseJsonOrDiscarded(repairTruncatedJson(stripped));
  if (!repaired.is_discarded()) return normaliseOutline(repaired);
  return salvageOutline(stripped);
}

}  // namespace vellora::ai
