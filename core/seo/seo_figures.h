// measure: what the score's checks and the insights look at in one article, counted once,
// before any check judges it (seo_checks.h, seo_insights.h).
//
// Every text is read as normalizeVietnamese gives it (text/vietnamese_text.h) and lower-cased,
// so a keyword is found whichever tone placement or composition either side was typed in.
// For text that is NFC with the tone on the rhyme's first vowel, that reading is the text.
//
// The body's figures are built so that a body can be measured in pieces: for a body cut just
// after a blank line ("\n\n"), measureBody of the whole equals measureBody of the first part
// with measureBody of the second appended. Counts add up, flags combine, the leading words run
// on. That holds unless something the score reads runs across the cut: a link whose brackets
// span a blank line, or a keyword that itself holds a blank line.
//
// Pure functions; thread-safe.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "seo/seo_score.h"

namespace vellora::seo {

// How many words of the body's start the FIRST_100_WORDS check reads.
inline constexpr std::size_t kLeadingWords = 100;

// The keyword and the related keywords as the body is searched for them: trimmed,
// normalised and lower-cased.
struct SoughtTerms {
  std::string keyword;
  std::vector<std::string> related;
  std::string typedKeyword;      // trimmed and lower-cased only: the spelling the writer typed
  std::string foldedKeyword;     // the keyword without marks (foldVietnameseMarks)
  bool keywordUnmarked = false;  // not empty, and without a single mark
  bool operator==(const SoughtTerms&) const = default;
};
SoughtTerms soughtTerms(const SeoInput& input);

// A spelling of the keyword found in the body, and how often.
struct FormCount {
  std::string form;
  std::size_t count = 0;
  bool operator==(const FormCount&) const = default;
};

// The stretches of text between subheadings ("## ", "### "), in syllables.
struct SubheadingStretches {
  bool hasSubheading = false;
  std::size_t beforeFirst = 0;  // the whole body's text when there is no subheading
  std::size_t longestBetween = 0;
  std::size_t afterLast = 0;
  std::size_t longest() const;
  bool operator==(const SubheadingStretches&) const = default;
};

struct BodyFigures {
  std::size_t words = 0;               // pieces between white space in the plain text
  std::size_t keywordOccurrences = 0;  // non-overlapping; 0 for an empty keyword
  std::string leadingWords;            // the first kLeadingWords words, joined by single spaces
  std::size_t leadingCount = 0;        // how many words leadingWords holds
  std::vector<bool> relatedFound;      // per related keyword, in list order
  std::size_t h1Lines = 0;             // lines starting with "# "
  std::size_t h2LinesWithKeyword = 0;  // lines starting with "## " that hold the keyword
  bool mentionsFaq = false;

  // For the insights.
  std::size_t keywordAsTyped = 0;               // occurrences spelt exactly as typed, before normalising
  std::vector<FormCount> unmarkedKeywordForms;  // marked words that strip to an unmarked keyword
  std::size_t sentences = 0;
  std::size_t longSentences = 0;   // past kInsightThresholds.longSentenceSyllables
  std::size_t paragraphs = 0;      // paragraphs, list items and quotations
  std::size_t longParagraphs = 0;  // past kInsightThresholds.longParagraphSyllables
  std::size_t longestParagraph = 0;
  SubheadingStretches stretches;
  std::size_t images = 0;  // Markdown images, ![alt](address)
  std::size_t imagesWithoutAlt = 0;
  std::size_t imagesWithKeyword = 0;  // a non-empty keyword in the alt text

  // These figures followed by those of the next piece of the body. Empty figures (the
  // default) are where a body's sum starts.
  void append(const BodyFigures& next);
  bool operator==(const BodyFigures&) const = default;
};

// The figures of a body (stored Markdown), or of one piece of it.
BodyFigures measureBody(std::string_view markdown, const SoughtTerms& terms);

struct FieldFigures {
  std::size_t length = 0;   // UTF-16 code units of the untrimmed field, in NFC
  bool hasKeyword = false;  // a non-empty keyword is in the trimmed, lower-cased field
  bool operator==(const FieldFigures&) const = default;
};

struct SeoFigures {
  SoughtTerms terms;
  std::size_t keywordWords = 0;  // pieces between white space in the keyword
  FieldFigures title;
  FieldFigures meta;
  BodyFigures body;
};

SeoFigures measure(const SeoInput& input);
// The same around a body measured elsewhere (by pieces): `terms` are soughtTerms(input), `body`
// the figures of input.content, which is not read.
SeoFigures measure(const SeoInput& input, SoughtTerms terms, BodyFigures body);

}  // namespace vellora::seo
