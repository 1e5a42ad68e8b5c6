#include "seo/seo_figures.h"

#include <unicode/ucasemap.h>
#include <unicode/uchar.h>
#include <unicode/utf8.h>

#include <algorithm>
#include <memory>

#include "content/byte_scan.h"
#include "content/utf8_text.h"
#include "seo/insight_thresholds.h"
#include "text/utf16.h"
#include "text/vietnamese_text.h"

namespace vellora::seo {

namespace {

// The texts are read as UTF-8 throughout; lengths shown to the user are UTF-16 code units.
using std::string;
using std::string_view;
namespace utf8 = content::utf8;

constexpr std::size_t kNone = string_view::npos;

bool contains(string_view haystack, string_view needle) { return haystack.find(needle) != kNone; }

bool startsWith(string_view s, string_view prefix) { return s.substr(0, prefix.size()) == prefix; }

// The Unicode default lower-case mapping (root locale, final sigma included), straight on
// UTF-8. The case map is only read, so one serves every thread.
string toLower(string_view s) {
  bool ascii = true;
  for (char c : s) {
    if (static_cast<unsigned char>(c) >= 0x80) {
      ascii = false;
      break;
    }
  }
  if (ascii) {
    string out(s);
    for (char& c : out) {
      if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
    }
    return out;
  }
  static const std::unique_ptr<UCaseMap, decltype(&ucasemap_close)> kRootCaseMap = [] {
    UErrorCode status = U_ZERO_ERROR;
    return std::unique_ptr<UCaseMap, decltype(&ucasemap_close)>(ucasemap_open("", 0, &status), &ucasemap_close);
  }();
  if (!kRootCaseMap) return text::toLower(s);
  string out(s.size() + s.size() / 4 + 8, '\0');
  for (int attempt = 0; attempt < 2; ++attempt) {
    UErrorCode status = U_ZERO_ERROR;
    const int32_t n = ucasemap_utf8ToLower(kRootCaseMap.get(), out.data(), static_cast<int32_t>(out.size()), s.data(),
                                           static_cast<int32_t>(s.size()), &status);
    if (U_SUCCESS(status)) {
      out.resize(static_cast<std::size_t>(n));
      return out;
    }
    if (status != U_BUFFER_OVERFLOW_ERROR) break;
    out.assign(static_cast<std::size_t>(n), '\0');
  }
  return text::toLower(s);  // the case map failed: the slower shared path
}

// Does a line start at s[i]: the text start, or just after LF, CR, U+2028 or U+2029?
bool lineStartsAt(string_view s, std::size_t i) {
  if (i == 0) return true;
  const char c = s[i - 1];
  if (c == '\n' || c == '\r') return true;
  return i >= 3 && s[i - 3] == '\xE2' && s[i - 2] == '\x80' && (c == '\xA8' || c == '\xA9');
}

// The content without Markdown marks: a heading hash run at the start of a line goes with the
// white space after it (which may run on over line breaks), "*", "_", "~" and "`" go, a link
// becomes its bracketed text, and the result is trimmed.
// Appends `s` without "*", "_", "~" and "`".
void appendWithoutMarks(string& out, string_view s) {
  std::size_t from = 0;
  for (std::size_t i = content::findAnyOf<'*', '_', '~', '`'>(s, 0); i != kNone;
       i = content::findAnyOf<'*', '_', '~', '`'>(s, i + 1)) {
    out.append(s.substr(from, i - from));
    from = i + 1;
  }
  out.append(s.substr(from));
}

string plainText(string_view content) {
  // The marks are dropped from what the heading step keeps as it copies it: the result of a
  // second pass, without the second copy.
  string noMarks;
  noMarks.reserve(content.size());
  std::size_t copied = 0;
  for (std::size_t i = content.find('#'); i != kNone; i = content.find('#', i)) {
    std::size_t j = i;
    while (j < content.size() && content[j] == '#') ++j;
    if (lineStartsAt(content, i) && utf8::spaceAt(content, j) > 0) {
      appendWithoutMarks(noMarks, content.substr(copied, i - copied));
      copied = utf8::spaceEnd(content, j);
      i = copied;
    } else {
      i = j;  // no start of a line inside the run
    }
  }
  appendWithoutMarks(noMarks, content.substr(copied));

  // `\[([^\]]+)\]\(([^)]+)\)` replaced by its first group.
  if (noMarks.find('[') == kNone) return string(utf8::trim(noMarks));
  const string_view s(noMarks);
  string out;
  out.reserve(s.size());
  copied = 0;
  std::size_t i = 0;
  while ((i = s.find('[', i)) != kNone) {
    const std::size_t close = s.find(']', i + 1);
    if (close == kNone) break;  // no "]" further on: no later "[" can match either
    if (close == i + 1 || close + 1 >= s.size() || s[close + 1] != '(' || close + 2 >= s.size() ||
        s[close + 2] == ')') {
      i = close == i + 1 ? i + 1 : close + 1;  // every "[" before close fails the same way
      continue;
    }
    const std::size_t paren = s.find(')', close + 2);
    if (paren == kNone) break;
    out.append(s.substr(copied, i - copied));
    out.append(s.substr(i + 1, close - i - 1));
    copied = i = paren + 1;
  }
  out.append(s.substr(copied));
  return string(utf8::trim(out));
}

// The pieces of a text split at runs of white space, visited in order; stops when `visit`
// returns false.
template <typename Visit>
void forEachWord(string_view s, Visit&& visit) {
  std::size_t i = 0;
  while (i < s.size()) {
    i = utf8::spaceEnd(s, i);
    const std::size_t start = i;
    while (i < s.size() && utf8::spaceAt(s, i) == 0) ++i;
    if (i > start && !visit(s.substr(start, i - start))) return;
  }
}

// Non-overlapping occurrences, left to right. REQUIRES: needle is not empty.
std::size_t occurrences(string_view haystack, string_view needle) {
  std::size_t n = 0;
  for (std::size_t at = haystack.find(needle); at != kNone; at = haystack.find(needle, at + needle.size())) {
    ++n;
  }
  return n;
}

// Lines of the raw content, as the split at line feeds gives them.
template <typename Visit>
void forEachLine(string_view s, Visit&& visit) {
  std::size_t start = 0;
  while (true) {
    const std::size_t end = s.find('\n', start);
    visit(s.substr(start, end == kNone ? kNone : end - start));
    if (end == kNone) return;
    start = end + 1;
  }
}

bool mentionsFaq(string_view lower) {
  return contains(lower, "faq") || contains(lower, "câu hỏi thường gặp") || contains(lower, "thắc mắc");
}

// A field as it is searched: well-formed, normalised, trimmed and lower-cased.
string prepared(string_view field) {
  return toLower(utf8::trim(text::normalizeVietnamese(utf8::WellFormed(field).view())));
}

FieldFigures fieldFigures(string_view field, const string& keyword) {
  const string text = text::normalizeVietnamese(utf8::WellFormed(field).view());
  return {text::utf16Length(text), !keyword.empty() && contains(toLower(utf8::trim(text)), keyword)};
}

// Letters and digits make syllables and words; everything else sits between them.
bool isAlnumAt(string_view s, std::size_t i) {
  const auto b = static_cast<unsigned char>(s[i]);
  if (b < 0x80) return (b >= '0' && b <= '9') || ((b | 0x20) >= 'a' && (b | 0x20) <= 'z');
  int32_t at = static_cast<int32_t>(i);
  UChar32 c;
  U8_NEXT(reinterpret_cast<const uint8_t*>(s.data()), at, static_cast<int32_t>(s.size()), c);
  return c >= 0 && u_isalnum(c);
}

bool alnumEndsBefore(string_view s, std::size_t end) {
  if (end == 0) return false;
  int32_t at = static_cast<int32_t>(end);
  UChar32 c;
  U8_PREV(reinterpret_cast<const uint8_t*>(s.data()), 0, at, c);
  return c >= 0 && (c < 0x80 ? isAlnumAt(s, end - 1) : u_isalnum(c));
}

bool isSyllable(string_view piece) {
  for (std::size_t i = 0; i < piece.size(); ++i) {
    const bool continuation = (static_cast<unsigned char>(piece[i]) & 0xC0) == 0x80;
    if (!continuation && isAlnumAt(piece, i)) return true;
  }
  return false;
}

// A piece that ends in ".", "!", "?" or "…", closing marks and brackets aside, ends a sentence.
bool endsSentence(string_view piece) {
  while (!piece.empty()) {
    const char c = piece.back();
    if (c == '*' || c == '_' || c == '~' || c == '`' || c == ')' || c == ']' || c == '"' || c == '\'') {
      piece.remove_suffix(1);
    } else if (piece.ends_with("”") || piece.ends_with("’") || piece.ends_with("»")) {
      piece.remove_suffix(piece.ends_with("»") ? 2 : 3);
    } else {
      break;
    }
  }
  return piece.ends_with(".") || piece.ends_with("!") || piece.ends_with("?") || piece.ends_with("…");
}

bool isListOrQuote(string_view t) {
  if (startsWith(t, "- ") || startsWith(t, "* ") || startsWith(t, "> ")) return true;
  std::size_t digits = 0;
  while (digits < t.size() && t[digits] >= '0' && t[digits] <= '9') ++digits;
  return digits > 0 && digits < t.size() && t[digits] == '.' && utf8::spaceAt(t, digits + 1) > 0;
}

// Paragraphs, sentences and the stretches between subheadings, read line by line.
class ProseShape {
 public:
  explicit ProseShape(BodyFigures& body) : body_(body) {}

  void line(string_view raw) {
    const string_view t = utf8::trim(raw);
    if (t.empty() || startsWith(t, "# ")) return endParagraph();
    if (startsWith(t, "## ") || startsWith(t, "### ")) {
      endParagraph();
      SubheadingStretches& s = body_.stretches;
      if (s.hasSubheading) s.longestBetween = std::max(s.longestBetween, s.afterLast);
      s.hasSubheading = true;
      s.afterLast = 0;
      return;
    }
    const bool ownParagraph = isListOrQuote(t);
    if (ownParagraph) endParagraph();
    forEachWord(t, [this](string_view piece) {
      if (isSyllable(piece)) {
        ++paragraph_;
        ++sentence_;
      }
      if (endsSentence(piece)) endSentence();
      return true;
    });
    if (ownParagraph) endParagraph();
  }

  void endParagraph() {
    endSentence();
    if (paragraph_ == 0) return;
    ++body_.paragraphs;
    if (paragraph_ > kInsightThresholds.longParagraphSyllables) ++body_.longParagraphs;
    body_.longestParagraph = std::max(body_.longestParagraph, paragraph_);
    SubheadingStretches& s = body_.stretches;
    (s.hasSubheading ? s.afterLast : s.beforeFirst) += paragraph_;
    paragraph_ = 0;
  }

 private:
  void endSentence() {
    if (sentence_ == 0) return;
    ++body_.sentences;
    if (sentence_ > kInsightThresholds.longSentenceSyllables) ++body_.longSentences;
    sentence_ = 0;
  }

  BodyFigures& body_;
  std::size_t paragraph_ = 0;
  std::size_t sentence_ = 0;
};

// `!\[([^\]\n]*)\]\(([^)\n]+)\)`: each image with its alt text.
template <typename Visit>
void forEachImage(string_view s, Visit&& visit) {
  for (std::size_t i = s.find("!["); i != kNone; i = s.find("![", i + 1)) {
    const std::size_t close = s.find_first_of("]\n", i + 2);
    if (close == kNone || s[close] != ']' || close + 1 >= s.size() || s[close + 1] != '(') continue;
    const std::size_t paren = s.find_first_of(")\n", close + 2);
    if (paren == kNone || s[paren] != ')' || paren == close + 2) continue;
    visit(s.substr(i + 2, close - i - 2));
    i = paren;
  }
}

void addForm(std::vector<FormCount>& forms, string_view form, std::size_t count) {
  for (FormCount& f : forms) {
    if (f.form == form) {
      f.count += count;
      return;
    }
  }
  forms.push_back({string(form), count});
}

// Whole words of the plain text that strip to the unmarked keyword but are written with marks.
std::vector<FormCount> unmarkedKeywordForms(const string& plain, const SoughtTerms& terms) {
  std::vector<FormCount> forms;
  const string& sought = terms.foldedKeyword;
  const text::FoldedText folded = text::foldVietnameseMarksMapped(plain);
  const string& f = folded.text;
  for (std::size_t at = f.find(sought); at != kNone; at = f.find(sought, at + 1)) {
    const std::size_t end = at + sought.size();
    if (alnumEndsBefore(f, at) || (end < f.size() && isAlnumAt(f, end))) continue;
    const string_view form = string_view(plain).substr(folded.source[at], folded.source[end] - folded.source[at]);
    if (form != terms.keyword) addForm(forms, form, 1);
    at = end - 1;
  }
  return forms;
}

// Whole-word occurrences of a word-bounded needle.
std::size_t wholeWordOccurrences(string_view haystack, string_view needle) {
  std::size_t n = 0;
  for (std::size_t at = haystack.find(needle); at != kNone; at = haystack.find(needle, at + 1)) {
    const std::size_t end = at + needle.size();
    if (alnumEndsBefore(haystack, at) || (end < haystack.size() && isAlnumAt(haystack, end))) continue;
    ++n;
    at = end - 1;
  }
  return n;
}

}  // namespace

std::size_t SubheadingStretches::longest() const {
  return hasSubheading ? std::max({beforeFirst, longestBetween, afterLast}) : beforeFirst;
}

SoughtTerms soughtTerms(const SeoInput& input) {
  SoughtTerms terms;
  terms.keyword = prepared(input.focusKeyword);
  terms.typedKeyword = toLower(utf8::trim(utf8::WellFormed(input.focusKeyword).view()));
  terms.foldedKeyword = text::foldVietnameseMarks(terms.keyword);
  terms.keywordUnmarked = !terms.keyword.empty() && terms.foldedKeyword == terms.keyword;
  terms.related.reserve(input.lsiKeywords.size());
  for (const string& lsi : input.lsiKeywords) terms.related.push_back(prepared(lsi));
  return terms;
}

void BodyFigures::append(const BodyFigures& next) {
  words += next.words;
  keywordOccurrences += next.keywordOccurrences;
  forEachWord(next.leadingWords, [this](string_view w) {
    if (leadingCount == kLeadingWords) return false;
    if (leadingCount > 0) leadingWords.push_back(' ');
    leadingWords.append(w);
    return ++leadingCount < kLeadingWords;
  });
  if (relatedFound.size() < next.relatedFound.size()) relatedFound.resize(next.relatedFound.size(), false);
  for (std::size_t i = 0; i < next.relatedFound.size(); ++i) {
    relatedFound[i] = relatedFound[i] || next.relatedFound[i];
  }
  h1Lines += next.h1Lines;
  h2LinesWithKeyword += next.h2LinesWithKeyword;
  mentionsFaq = mentionsFaq || next.mentionsFaq;

  keywordAsTyped += next.keywordAsTyped;
  for (const FormCount& f : next.unmarkedKeywordForms) addForm(unmarkedKeywordForms, f.form, f.count);
  sentences += next.sentences;
  longSentences += next.longSentences;
  paragraphs += next.paragraphs;
  longParagraphs += next.longParagraphs;
  longestParagraph = std::max(longestParagraph, next.longestParagraph);
  const SubheadingStretches& n = next.stretches;
  SubheadingStretches& s = stretches;
  if (!n.hasSubheading) {
    (s.hasSubheading ? s.afterLast : s.beforeFirst) += n.beforeFirst;
  } else if (!s.hasSubheading) {
    s = {true, s.beforeFirst + n.beforeFirst, n.longestBetween, n.afterLast};
  } else {
    s.longestBetween = std::max({s.longestBetween, s.afterLast + n.beforeFirst, n.longestBetween});
    s.afterLast = n.afterLast;
  }
  images += next.images;
  imagesWithoutAlt += next.imagesWithoutAlt;
  imagesWithKeyword += next.imagesWithKeyword;
}

BodyFigures measureBody(string_view markdown, const SoughtTerms& terms) {
  const utf8::WellFormed wellFormed(markdown);
  const string normalized = text::normalizeVietnamese(wellFormed.view());
  const string_view content(normalized);
  const string& keyword = terms.keyword;
  BodyFigures body;

  // Lower-casing maps character by character, keeping every mark and white space where it
  // is, except for the final form of capital sigma, which looks at its neighbours. Without
  // one, the plain text of the lower-cased content is the lower-cased plain text, and one
  // pass of the case map serves both.
  const string contentLower = toLower(content);
  const bool contextFree = content.find("\xCE\xA3") == kNone;  // U+03A3
  const string plainLower = contextFree ? plainText(contentLower) : toLower(plainText(content));

  // Lower-casing a word on its own gives what it gives inside the text: white space ends
  // the context a final sigma looks at.
  forEachWord(plainLower, [&](string_view w) {
    if (body.leadingCount > 0) body.leadingWords.push_back(' ');
    body.leadingWords.append(w);
    return ++body.leadingCount < kLeadingWords;
  });
  body.words = utf8::wordCount(plainLower);
  body.keywordOccurrences = keyword.empty() ? 0 : occurrences(plainLower, keyword);

  body.relatedFound.reserve(terms.related.size());
  for (const string& lsi : terms.related) body.relatedFound.push_back(contains(plainLower, lsi));

  // Neither LF nor the text around it takes part in a case context, so each line of the
  // lower-cased content is that line lower-cased.
  ProseShape prose(body);
  forEachLine(contentLower, [&](string_view line) {
    const string_view t = utf8::trim(line);
    if (startsWith(t, "# ")) ++body.h1Lines;
    if (startsWith(t, "## ") && contains(line, keyword)) ++body.h2LinesWithKeyword;
    prose.line(line);
  });
  prose.endParagraph();
  body.mentionsFaq = mentionsFaq(contentLower);

  forEachImage(contentLower, [&](string_view alt) {
    ++body.images;
    if (utf8::trim(alt).empty()) ++body.imagesWithoutAlt;
    if (!keyword.empty() && contains(alt, keyword)) ++body.imagesWithKeyword;
  });

  // The spelling as typed, against the text as it was written.
  if (keyword.empty()) {
    body.keywordAsTyped = 0;
  } else if (normalized == wellFormed.view()) {
    body.keywordAsTyped =
        terms.typedKeyword == keyword ? body.keywordOccurrences : occurrences(plainLower, terms.typedKeyword);
  } else {
    const string rawLower = toLower(wellFormed.view());
    const string rawPlain = contextFree ? plainText(rawLower) : toLower(plainText(wellFormed.view()));
    body.keywordAsTyped = occurrences(rawPlain, terms.typedKeyword);
  }

  // A count of whole words first: the mapped fold only when a marked spelling is there.
  if (terms.keywordUnmarked && wholeWordOccurrences(text::foldVietnameseMarks(plainLower), terms.foldedKeyword) >
                                   wholeWordOccurrences(plainLower, keyword)) {
    body.unmarkedKeywordForms = unmarkedKeywordForms(plainLower, terms);
  }
  return body;
}

SeoFigures measure(const SeoInput& input, SoughtTerms terms, BodyFigures body) {
  SeoFigures figures;
  figures.terms = std::move(terms);
  figures.keywordWords = utf8::wordCount(figures.terms.keyword);
  figures.title = fieldFigures(input.title, figures.terms.keyword);
  figures.meta = fieldFigures(input.metaDescription, figures.terms.keyword);
  figures.body = std::move(body);
  return figures;
}

SeoFigures measure(const SeoInput& input) {
  SoughtTerms terms = soughtTerms(input);
  BodyFigures body = measureBody(input.content, terms);
  return measure(input, std::move(terms), std::move(body));
}

}  // namespace vellora::seo
