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
  return Json{{"totalScore", report.totalScore}, {"checklist", std::move(checklist)}, {"wordCount", report.wordCount}};
}

}  // namespace vellora::seo
