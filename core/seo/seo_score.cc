#include "seo/seo_score.h"

#include "seo/seo_checks.h"
#include "seo/seo_figures.h"

namespace vellora::seo {

SeoReport ScoreArticleSeo(const SeoInput& input) {
  const SeoFigures figures = measure(input);
  SeoReport report;
  report.checklist = judgeChecks(figures);
  report.wordCount = figures.body.words;
  for (const SeoCheck& c : report.checklist) report.totalScore += c.points;
  return report;
}

}  // namespace vellora::seo
