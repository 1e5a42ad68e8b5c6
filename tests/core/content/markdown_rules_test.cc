// Each hand-written scanner against the regular expression it stands for, run by ICU's
// backtracking engine on many generated texts over the characters that matter to it.
#include "content/markdown_rules.h"

#include <gtest/gtest.h>
#include <unicode/regex.h>

#include <functional>
#include <memory>
#include <random>

#include "text/utf16.h"

namespace vellora::content::rules {
namespace {

// The white-space set, line-terminator-free `.`, spelled out for ICU.
const std::u16string kWs =
    u"[\\t\\n\\u000B\\f\\r \\u00A0\\u1680\\u2000-\\u200A\\u2028\\u2029\\u202F\\u205F\\u3000\\uFEFF]";
// ICU's own dot also stops at U+000B, U+000C and U+0085, so the narrower set of four is written
// out as a class.
const std::u16string kDot = u"[^\\n\\r\\u2028\\u2029]";
// A range of code points, not a test of letter case: the small letter đ (U+0111) lies inside it,
// while ỹ (U+1EF9) falls just past its end.
const std::u16string kCapital = u"[A-Z\\u00C0-\\u1EF8]";

// Copies the text, so the view may go away afterwards.
icu::UnicodeString us(std::u16string_view s) { return icu::UnicodeString(s.data(), static_cast<int32_t>(s.size())); }

// The length is passed because getBuffer promises no terminating zero.
std::u16string fromUs(const icu::UnicodeString& u) {
  return std::u16string(u.getBuffer(), static_cast<std::size_t>(u.length()));
}

// Holds one compiled pattern for many rounds and makes a matcher for each call. A matcher refers
// to its input without copying it, which is why both methods keep the converted text in a named
// local that outlives the matcher.
class Oracle {
 public:
  // Uses EXPECT because a fatal assertion returns from the function and cannot stand in a
  // constructor.
  explicit Oracle(const std::u16string& pattern) {
    UErrorCode status = U_ZERO_ERROR;
    pattern_.reset(icu::RegexPattern::compile(us(pattern), 0, status));
    EXPECT_TRUE(U_SUCCESS(status)) << text::toUtf8(pattern);
  }
  // Replaces the matches from left to right, each search resuming where the last match ended. A
  // scanner must therefore consume the same characters as the pattern, not merely find the same
  // places.
  std::u16string replaceAll(std::u16string_view input, std::u16string_view replacement) const {
    UErrorCode status = U_ZERO_ERROR;
    const icu::UnicodeString in = us(input);
    std::unique_ptr<icu::RegexMatcher> m(pattern_->matcher(in, status));
    return fromUs(m->replaceAll(us(replacement), status));
  }
  // Groups 1 and 2 of a whole-text match.
  std::optional<std::pair<std::u16string, std::u16string>> groups(std::u16string_view input) const {
    UErrorCode status = U_ZERO_ERROR;
    const icu::UnicodeString in = us(input);
    std::unique_ptr<icu::RegexMatcher> m(pattern_->matcher(in, status));
    // find would accept a match anywhere in the text; it is the \A and \z in the callers' patterns
    // that make it a whole-text match.
    if (!m->find(status)) return std::nullopt;
    // Asking ICU for a group the pattern lacks sets an error status, so a pattern with one group
    // gets an empty second part.
    const std::u16string second = m->groupCount() >= 2 ? fromUs(m->group(2, status)) : u"";
    return std::make_pair(fromUs(m->group(1, status)), second);
  }

 private:
  std::unique_ptr<icu::RegexPattern> pattern_;
};

// Texts over an alphabet with every character class the patterns tell apart.
class TextGenerator {
 public:
  // Characters are drawn by position, so one written twice comes up twice as often. All of them
  // fit in one UTF-16 unit, so drawing unit by unit cannot leave half a surrogate pair. Ỹ sits on
  // the upper edge of the capital range.
  explicit TextGenerator(std::u16string alphabet = u"#   \n\n\t\raaAxYỸ.?!2025**\u2028\u1680\u00A0\u3000")
      : alphabet_(std::move(alphabet)) {}
  std::u16string next(std::size_t maxLength) {
    std::uniform_int_distribution<std::size_t> len(0, maxLength);
    std::uniform_int_distribution<std::size_t> pick(0, alphabet_.size() - 1);
    std::u16string s(len(rng_), u' ');
    for (auto& c : s) c = alphabet_[pick(rng_)];
    return s;
  }

 private:
  std::u16string alphabet_;
  // The fixed seed makes a failing text come up again on the next run. Each new generator starts
  // the same sequence from its beginning.
  std::mt19937 rng_{20251219};
};

constexpr int kRounds = 4000;

TEST(MarkdownRules, DetachAndSeparateMatchTheirPatterns) {
  // Puts a blank line before a heading marker that follows other text: "a ## b" becomes "a\n\n##
  // b", and the white space between them is dropped.
  const Oracle detach(u"([^\\n#])" + kWs + u"*(#{1,6}" + kWs + u"+)");
  // Turns "# A\nb" into "# A\n\nb", but leaves the text alone when the next line starts with a
  // hash. The white space after the hashes may itself be a line feed, so "#\na\nb" becomes
  // "#\na\n\nb"; a scanner that works strictly line by line would miss that.
  const Oracle separate(u"(\\A|\\n)(#{1,6}" + kWs + u"+[^\\n]+)\\n([^\\n#])");
  TextGenerator gen;
  for (int round = 0; round < kRounds; ++round) {
    const std::u16string s = gen.next(30);
    const std::string u8 = text::toUtf8(s);
    std::string storage;
    ASSERT_EQ(detachHeadings(u8, storage), text::toUtf8(detach.replaceAll(s, u"$1\n\n$2"))) << u8;
    ASSERT_EQ(separateHeadingLines(u8, storage), text::toUtf8(separate.replaceAll(s, u"$1$2\n\n$3"))) << u8;
  }
}

// Takes the generator by value, so each call starts from the seed whatever ran before. A failed
// ASSERT returns from this helper only, and the calls after it in the test still run.
void expectSplitsLike(const Oracle& oracle,
                      const std::function<std::optional<HeadingSplit>(std::u16string_view)>& split,
                      std::size_t maxLength, TextGenerator gen = TextGenerator()) {
  bool matched = false;
  bool unmatched = false;
  for (int round = 0; round < kRounds; ++round) {
    const std::u16string s = gen.next(maxLength);
    const auto expected = oracle.groups(s);
    const auto actual = split(s);
    ASSERT_EQ(actual.has_value(), expected.has_value()) << text::toUtf8(s);
    (actual ? matched : unmatched) = true;
    if (actual) {
      ASSERT_EQ(std::u16string(actual->head), expected->first) << text::toUtf8(s);
      ASSERT_EQ(std::u16string(actual->rest), expected->second) << text::toUtf8(s);
    }
  }
  // The generated texts must reach both outcomes, or the comparison proves little.
  EXPECT_TRUE(matched && unmatched);
}

TEST(MarkdownRules, HeadingSplitsMatchTheirPatterns) {
  // What all three splits share: white space, then a rest that starts in the capital range and
  // runs to the end of the text without a line terminator.
  const std::u16string tail = kWs + u"+(" + kCapital + kDot + u"*)\\z";
  // The lazy start takes the earliest split that fits: "A. B. C" gives "A." and "B. C". The mark
  // or year stays in the head, and the white space between the parts belongs to neither.
  expectSplitsLike(Oracle(u"\\A(" + kDot + u"*?(?:202[0-9]|[.?!]))" + tail), splitAfterSentence, 30);
  // Here a full stop or exclamation mark is no split point.
  expectSplitsLike(Oracle(u"\\A(" + kDot + u"*?(?:\\?|202[0-9]))" + tail), splitAfterQuestion, 30);
  // The start is greedy, so the longest one of at most 70 characters wins. Its negated class
  // admits line breaks, which the rest does not. Lengths up to 110 leave room for texts that run
  // past the limit of 70.
  expectSplitsLike(Oracle(u"\\A([^.?!]{20,70}[.?!]?)" + tail), splitAfterPhrase, 110,
                   TextGenerator(u"aaaaaaaaxxxxAỸ      \n\r\u2028\u1680\u1680.?!"));
}

TEST(MarkdownRules, NumberedItemMatchesItsPatternOnTrimmedLines) {
  const Oracle numbered(u"\\A[0-9]+\\." + kWs + u"+(" + kDot + u"+)\\z");
  TextGenerator gen;
  for (int round = 0; round < kRounds; ++round) {
    const std::u16string line = u"12." + std::u16string(text::trim(gen.next(12)));
    const std::u16string_view trimmed = text::trim(line);
    const auto expected = numbered.groups(trimmed);
    const std::string u8 = text::toUtf8(trimmed);
    const auto actual = numberedItemText(u8);
    ASSERT_EQ(actual.has_value(), expected.has_value()) << u8;
    if (actual) {
      ASSERT_EQ(std::string(*actual), text::toUtf8(expected->first)) << u8;
    }
  }
}

TEST(MarkdownRules, InlineConversionMatchesItsPatterns) {
  const Oracle bold(u"\\*\\*([^*]+)\\*\\*");
  // The look-around keeps a star that touches another star from opening or closing an emphasis.
  const Oracle em(u"(?<!\\*)\\*([^*]+)\\*(?!\\*)");
  TextGenerator gen;
  for (int round = 0; round < kRounds; ++round) {
    const std::u16string s = gen.next(20);
    std::u16string escaped;
    for (char16_t c : s) escaped += c == u'&' ? u"&amp;" : std::u16string(1, c);
    std::string actual = "x";  // appends after what is there
    std::string scratch;
    appendInlineHtml(actual, text::toUtf8(s), scratch);
    // Bold must be replaced before emphasis. With "***a***" bold takes the inner pairs and leaves
    // one star on each side of the strong element, which emphasis then wraps. The alphabet has no
    // square brackets, so no link can arise, which these two patterns would not cover.
    ASSERT_EQ(actual,
              "x" + text::toUtf8(em.replaceAll(bold.replaceAll(escaped, u"<strong>$1</strong>"), u"<em>$1</em>")))
        << text::toUtf8(s);
  }
}

// The apostrophe passes through as it is. The ampersands of the written entities must not be
// escaped again, or &lt; would end as &amp;lt;.
TEST(MarkdownRules, InlineConversionEscapesTheFourCharacters) {
  std::string out;
  std::string scratch;
  appendInlineHtml(out, "a < b & \"c\" 'd' > e", scratch);
  EXPECT_EQ(out, "a &lt; b &amp; &quot;c&quot; 'd' &gt; e");
}

}  // namespace
}  // namespace vellora::content::rules
