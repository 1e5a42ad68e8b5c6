/*
 * Runs one outline request from keyword choice to stored result. The keyword is settled and, if
 * borrowed, saved first; then the prompt is built, the model's reply parsed and the partial record
 * handed to storeResult. That record is computed inside the callback from the article as it then
 * stands, so text typed during the request decides which suggestions are applied.
 */
#include "ai/outline_generator.h"

#include <algorithm>
#include <vector>

#include "ai/outline_prompt.h"
#include "ai/outline_reply_parser.h"
#include "text/user_error.h"
#include "text/utf16.h"

namespace vellora::ai {
namespace {

std::string fallbackTitle(const std::string& keyword) { return "Hướng Dẫn Toàn Diện Về " + keyword; }

// A field the writer has not typed into: blank, or still what an earlier run put there.
bool untouched(const std::string& field, const std::vector<std::string>& earlierSuggestions) {
  if (text::trim(field).empty()) return true;
  // The comparison is exact and untrimmed, so a suggestion with one character changed counts as
  // the writer's own text.
  return std::find(earlierSuggestions.begin(), earlierSuggestions.end(), field) != earlierSuggestions.end();
}

Json resultFor(const project::Article& now, const project::ArticleOutline& outline, const std::string& keyword) {
  Json partial = {
      {"focusKeyword", keyword},
      {"outline", outline},
      {"searchIntent",
       outline.searchIntent.empty() ? "Ý định tìm kiếm thông tin chi tiết về " + keyword : outline.searchIntent},
  };
  // The fallback title contains the keyword, and the writer may have changed the keyword since the
  // last run, so both forms are recognised as suggestions.
  std::vector<std::string> earlierTitles = {fallbackTitle(keyword), fallbackTitle(text::trim(now.focusKeyword))};
  std::vector<std::string> earlierMeta;
  // This is still the previous run's outline, because the new one is merged only after this
  // function returns.
  if (now.outline) {
    earlierTitles.insert(earlierTitles.end(), now.outline->titles.begin(), now.outline->titles.end());
    earlierMeta.push_back(now.outline->metaDescription);
  }
  if (untouched(now.title, earlierTitles)) {
    partial["title"] = outline.titles.empty() ? fallbackTitle(keyword) : outline.titles.front();
  }
  if (untouched(now.metaDescription, earlierMeta)) partial["metaDescription"] = outline.metaDescription;
  return partial;
}

}  // namespace

std::string chooseOutlineKeyword(const project::Article& article) {
  std::string keyword = text::trim(article.focusKeyword);
  if (keyword.empty() && !article.lsiKeywords.empty()) keyword = text::trim(article.lsiKeywords.front());
  if (keyword.empty()) {
    std::string title = text::trim(article.title);
    // A title that merely contains the placeholder is refused too.
    if (title.find("Chưa đặt tiêu đề") == std::string::npos) keyword = std::move(title);
  }
  return keyword;
}

OutlineResult generateOutline(const project::Article& article, const GeminiClient& client, GeminiRequestOptions options,
                              const OutlineAction& action) {
  const std::string keyword = chooseOutlineKeyword(article);
  if (keyword.empty()) throw UserError(kOutlineNeedsKeywordMessage);
  // A keyword taken from elsewhere is kept even when the request later fails.
  if (text::trim(article.focusKeyword).empty()) action.updateArticle({{"focusKeyword", keyword}});
  // Tested after the keyword is saved, so a borrowed keyword is kept even when no key is set.
  if (options.apiKey.empty()) return {OutlineOutcome::kNeedsApiKey, std::nullopt};

  const std::string prompt = buildOutlinePrompt(
      keyword, article.lsiKeywords, article.tone.empty() ? "Chuyên gia phân tích sâu sắc" : article.tone,
      article.targetAudience.empty() ? "Độc giả tìm kiếm thông tin" : article.targetAudience);
  options.jsonMode = true;
  // Storing is inside the try as well, so a refused store gets the same prefix as a failed
  // request; a refusal of the earlier keyword update passes through without it.
  try {
    const project::ArticleOutline outline = parseOutlineReply(client.generateText(prompt, options));
    return {OutlineOutcome::kDone,
            action.storeResult([&](const project::Article& now) { return resultFor(now, outline, keyword); })};
  } catch (const UserError& e) {
    throw UserError(kOutlineFailurePrefix + std::string(e.what()), e.details());
  }
}

}  // namespace vellora::ai
