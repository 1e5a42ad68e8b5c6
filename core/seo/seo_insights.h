// The insights beside the nine checks: what the score does not weigh but a writer should
// know (a keyword typed without its marks, long sentences, a title the results page cuts).
// They earn no points; the 100 points stay the checks'.
//
// A table of rules {id, group, judge}, each judging the article's figures and its search
// preview against kInsightThresholds. Every insight carries the figures it judged, by name,
// with a `state` naming which of its messages applies: the page words the message from those
// in the interface language, and `message` holds the Vietnamese wording for everyone else.
// Pure; thread-safe.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "seo/seo_figures.h"
#include "seo/seo_report.h"
#include "seo/serp_preview.h"

namespace vellora::seo {

struct InsightRule {
  const char* id;
  const char* group;
  SeoInsight (*judge)(const SeoFigures&, const SerpPreview&);
};

extern const std::array<InsightRule, 8> kSeoInsights;

// Every row of kSeoInsights, in table order.
std::vector<SeoInsight> judgeInsights(const SeoFigures& figures, const SerpPreview& serp);

}  // namespace vellora::seo
