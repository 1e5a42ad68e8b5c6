#include "seo/seo_score.h"

#include "seo/seo_checks.h"
#include "seo/seo_figures.h"

namespace vellora::seo {

SeoReport ScoreArticleSeo(const SeoInput& input) {
  SeoReport report;
  report.checklist = judgeChecks(measure(input));
  for (const SeoCheck& c : report.checklist) report.totalScore += c.points;
  return report;
}

}  // namespace vellora::seo
