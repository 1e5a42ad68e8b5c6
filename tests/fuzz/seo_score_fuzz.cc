// ScoreArticleSeo on any five fields (the input cut at NUL bytes: title, meta description,
// keyword, content, then one related keyword per further piece): never fails, always nine
// checks, points within their weights, and a total that is their sum.
#include <cstdint>
#include <string_view>

#include "seo/seo_score.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view in(reinterpret_cast<const char*>(data), size);
  std::vector<std::string> fields;
  while (true) {
    const std::size_t cut = in.find('\0');
    fields.emplace_back(in.substr(0, cut));
    if (cut == std::string_view::npos) break;
    in.remove_prefix(cut + 1);
  }
  fields.resize(fields.size() < 4 ? 4 : fields.size());
  vellora::seo::SeoInput input{.title = fields[0],
                               .metaDescription = fields[1],
                               .focusKeyword = fields[2],
                               .lsiKeywords = {fields.begin() + 4, fields.end()},
                               .content = fields[3]};
  const vellora::seo::SeoReport report = vellora::seo::ScoreArticleSeo(input);
  int total = 0;
  for (const auto& check : report.checklist) {
    if (check.points < 0 || check.points > check.weight) __builtin_trap();
    total += check.points;
  }
  if (report.checklist.size() != 9 || total != report.totalScore || total > 100) __builtin_trap();
  return 0;
}
