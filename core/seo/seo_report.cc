/*
 * Turns a scored report into the JSON described in the header. Checks and insights are pushed in
 * their stored order, which the arrays keep; an insight's figures are already JSON and go in
 * unchanged, and the preview goes through its own toJson.
 */
#include "seo/seo_report.h"

namespace vellora::seo {

Json toJson(const SeoReport& report) {
  Json checklist = Json::array();
  for (const SeoCheck& c : report.checklist) {
    checklist.push_back(Json{{"id", c.id},
                             {"title", c.title},
                             {"passed", c.passed},
                             {"weight", c.weight},
                             {"points", c.points},
                             {"feedback", c.feedback},
                             {"group", c.group}});
  }
  Json insights = Json::array();
  for (const SeoInsight& i : report.insights) {
    insights.push_back(
        Json{{"id", i.id}, {"passed", i.passed}, {"message", i.message}, {"figures", i.figures}, {"group", i.group}});
  }
  return Json{{"totalScore", report.totalScore},
              {"checklist", std::move(checklist)},
              {"wordCount", report.wordCount},
              {"insights", std::move(insights)},
              {"serp", toJson(report.serp)}};
}

}  // namespace vellora::seo
