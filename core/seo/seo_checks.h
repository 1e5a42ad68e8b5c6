// The nine on-page checks as a table: each row is {id, title, weight, group, judge}, and the
// judge reads only the article's figures (seo_figures.h). A new check is one more row.
//
// The weights add up to 100; the titles and feedback sentences are Vietnamese in both
// interface languages. Pure; thread-safe.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "seo/seo_figures.h"
#include "seo/seo_report.h"

namespace vellora::seo {

struct CheckVerdict {
  bool passed = false;
  int partialPoints = 0;  // the points given when not passed
  std::string feedback;
};

struct CheckRule {
  const char* id;
  const char* title;
  int weight;
  const char* group;  // "onpage", "content" or "density"
  CheckVerdict (*judge)(const SeoFigures&);
};

// In checklist order.
extern const std::array<CheckRule, 9> kSeoChecks;

// The keyword's share of the body's words in per cent, rounded to two decimals (halves up).
double keywordDensity(const SeoFigures& figures);

// Every row of kSeoChecks judged on the figures, in table order.
std::vector<SeoCheck> judgeChecks(const SeoFigures& figures);

}  // namespace vellora::seo
