// Where each insight beside the nine checks draws its line, in one table (docs/seo-insights.md
// lists the same rows). A Vietnamese "word" of the score is a syllable, so lengths of text are
// counted in syllables: pieces between white space that hold a letter or a digit.
#pragma once

#include <cstddef>

namespace vellora::seo {

struct InsightThresholds {
  // SENTENCE_LENGTH: a sentence runs long past this many syllables, and passing allows at most
  // this share of the sentences to.
  std::size_t longSentenceSyllables = 40;
  double longSentenceShare = 0.25;
  // PARAGRAPH_LENGTH: no paragraph runs past this many syllables.
  std::size_t longParagraphSyllables = 150;
  // SUBHEADING_DISTRIBUTION: no stretch of text without a subheading runs past this.
  std::size_t subheadingStretchSyllables = 300;
  // SERP_TITLE_WIDTH and SERP_DESCRIPTION_WIDTH: a search result's lines in Arial's metrics.
  double titleFontPx = 20;
  double titleLimitPx = 580;
  double descriptionFontPx = 14;
  double descriptionLimitPx = 920;        // desktop
  double mobileDescriptionLimitPx = 680;  // mobile
};

inline constexpr InsightThresholds kInsightThresholds{};

}  // namespace vellora::seo
