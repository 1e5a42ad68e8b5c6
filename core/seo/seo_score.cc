/*
 * Puts a report together from figures measured once: checks first, with their points summed, then
 * the preview and the insights. The checks-only path stops before the preview, so it shapes no
 * text.
 */
#include "seo/seo_score.h"

#include "seo/seo_checks.h"
#include "seo/seo_figures.h"
#include "seo/seo_insights.h"
#include "seo/serp_preview.h"

namespace vellora::seo {

namespace {

SeoReport checksOf(const SeoFigures& figures) {
  SeoReport report;
  report.checklist = judgeChecks(figures);
  report.wordCount = figures.body.words;
  for (const SeoCheck& c : report.checklist) report.totalScore += c.points;
  return report;
}

}  // namespace

SeoReport ScoreArticleSeo(const SeoInput& input) {
  return judgeArticle(measure(input), previewSerp(input.title, input.metaDescription, SerpFont::liberationSans()));
}

SeoReport judgeArticle(const SeoFigures& figures, SerpPreview serp) {
  SeoReport report = checksOf(figures);
  report.serp = std::move(serp);
  // Reads report.serp, because serp itself has been moved from.
  report.insights = judgeInsights(figures, report.serp);
  return report;
}

SeoReport ScoreArticleChecks(const SeoInput& input) { return checksOf(measure(input)); }

}  // namespace vellora::seo
