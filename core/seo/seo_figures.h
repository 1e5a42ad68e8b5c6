// measure: what the score's checks look at in one article, counted once, before any check
// judges it (seo_checks.h).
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

// The keyword and the related keywords as the body is searched for them: trimmed and
// lower-cased.
struct SoughtTerms {
  std::string keyword;
  std::vector<std::string> related;
};
SoughtTerms soughtTerms(const SeoInput& input);

struct BodyFigures {
  std::size_t words = 0;               // pieces between white space in the plain text
  std::size_t keywordOccurrences = 0;  // non-overlapping; an empty keyword counts once
  std::string leadingWords;            // the first kLeadingWords words, joined by single spaces
  std::size_t leadingCount = 0;        // how many words leadingWords holds
  std::vector<bool> relatedFound;      // per related keyword, in list order
  std::size_t h1Lines = 0;             // lines starting with "# "
  std::size_t h2LinesWithKeyword = 0;  // lines starting with "## " that hold the keyword
  bool mentionsFaq = false;

  // These figures followed by those of the next piece of the body. Empty figures (the
  // default) are where a body's sum starts.
  void append(const BodyFigures& next);
  bool operator==(const BodyFigures&) const = default;
};

// The figures of a body (stored Markdown), or of one piece of it.
BodyFigures measureBody(std::string_view markdown, const SoughtTerms& terms);

struct FieldFigures {
  std::size_t length = 0;   // UTF-16 code units of the untrimmed field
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

}  // namespace vellora::seo
