// ScoreArticleSeo: how well one article is optimised for its focus keyword, as a score out of
// 100 and nine checks with their points and a Vietnamese feedback sentence each, with the
// body's word count the checks read; beside them the insights, which earn no points, and the
// search-result preview.
//
// A pure function of five fields of the article; it never fails. Texts are compared after
// normalising (NFC, one tone placement for oa, oe and uy) and the Unicode default
// lower-casing, "contains" is a plain substring test, lengths are UTF-16 code units of the
// untrimmed field in NFC. Linear in the length of the content; thread-safe.
//
// The work is in steps: measure (seo_figures.h) counts what the checks look at, the table of
// checks (seo_checks.h) and the table of insights (seo_insights.h) judge those figures, and
// the preview (serp_preview.h) measures the title and description in pixels.
#pragma once

#include <string>
#include <vector>

#include "seo/seo_report.h"

namespace vellora::seo {

struct SeoInput {
  std::string title = {};
  std::string metaDescription = {};
  std::string focusKeyword = {};
  std::vector<std::string> lsiKeywords = {};
  std::string content = {};  // the stored Markdown
  bool operator==(const SeoInput&) const = default;
};

// The whole report, the preview measured in Liberation Sans (figure-less without the font).
SeoReport ScoreArticleSeo(const SeoInput& input);

// The score, the checklist and the word count alone, for lists that show no more: the report
// without insights and preview.
SeoReport ScoreArticleChecks(const SeoInput& input);

// The whole report from an article's figures (seo_figures.h) and its preview: what
// ScoreArticleSeo makes of them, for callers that keep the figures (piecewise_score.h).
struct SeoFigures;
SeoReport judgeArticle(const SeoFigures& figures, SerpPreview serp);

}  // namespace vellora::seo
