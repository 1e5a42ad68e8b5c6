// The result of scoring one article: a score out of 100 and the nine on-page checks, always
// in the same order, with the display group each belongs to; beside them the insights, which
// earn no points, and the search-result preview.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "seo/serp_preview.h"
#include "text/json.h"

namespace vellora::seo {

struct SeoCheck {
  std::string id;     // "TITLE_KEYWORD", ...
  std::string title;  // the criterion as shown to the user
  bool passed = false;
  int weight = 0;        // the most points the check can give
  int points = 0;        // weight when passed, else the partial value
  std::string feedback;  // a sentence on the current state
  std::string group;     // "onpage", "content" or "density"
};

struct SeoInsight {
  std::string id;  // "KEYWORD_WITHOUT_MARKS", ...
  bool passed = false;
  std::string message;  // Vietnamese
  Json figures;         // {"state": which message applies, and the figures it names}
  std::string group;    // the section it shows in: "onpage", "content", "readability" or "density"
};

struct SeoReport {
  int totalScore = 0;  // the sum of the checks' points
  std::vector<SeoCheck> checklist;
  // The body's words as the checks count them: the one word count every screen shows.
  std::size_t wordCount = 0;
  std::vector<SeoInsight> insights;
  SerpPreview serp;
};

// {"totalScore", "checklist": [{"id", "title", "passed", "weight", "points", "feedback",
// "group"}], "wordCount", "insights": [{"id", "passed", "message", "figures", "group"}],
// "serp": (see serp_preview.h)}
Json toJson(const SeoReport& report);

}  // namespace vellora::seo
