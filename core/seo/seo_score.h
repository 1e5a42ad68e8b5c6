// ScoreArticleSeo: how well one article is optimised for its focus keyword, as a score out of
// 100 and nine checks with their points and a Vietnamese feedback sentence each, with the
// body's word count the checks read.
//
// A pure function of five fields of the article; it never fails. Texts are compared after the
// Unicode default lower-casing, "contains" is a plain substring test, lengths are UTF-16 code
// units of the untrimmed field. Linear in the length of the content; thread-safe.
//
// The work is in two steps: measure (seo_figures.h) counts what the checks look at, and the
// table of checks (seo_checks.h) judges those figures.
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

SeoReport ScoreArticleSeo(const SeoInput& input);

}  // namespace vellora::seo
