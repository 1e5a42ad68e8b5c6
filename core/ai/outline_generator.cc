/*
 * Runs one outline request from article to stored result. generateOutline picks a keyword, stores
 * it if the article had none, stops when there is no key, then builds the prompt, has the reply
 * parsed and sends the outline and the fields derived from it in a single update. The order
 * matters: the keyword is settled before the key check, so it survives a run that ends there.
 */
#include "ai/outline_generator.h"

#include "ai/outline_prompt.h"
#include "ai/outline_reply_parser.h"
#include "text/user_error.h"
#include "text/utf16.h"

namespace vellora::ai {

std::string chooseOutlineKeyword(const project::Article& article) {
  std::string keyword = text::trim(article.focusKeyword);
  // Only the first related keyword is tried: with {" ", "seo"} it trims to nothing and the title
  // is next.
  if (keyword.empty() && !article.lsiKeywords.empty()) keyword = text::trim(article.lsiKeywords.front());
  if (keyword.empty()) {
    std::string title = text::trim(article.title);
    if (title.find("Chưa đặt tiêu đề") == std::string::npos) keyword = std::move(title);
  }
  return keyword;
}

OutlineResult generateOutline(const project::Article& article, const GeminiClient& client,
                              GeminiRequestOptions options, const OutlineAction& action) {
  const std::string keyword = chooseOutlineKeyword(article);
  if (keyword.empty()) throw UserError(kOutlineNeedsKeywordMessage);
  // A keyword taken from elsewhere is kept even when the request later fails.
  if (text::trim(article.focusKeyword).empty()) action.updateArticle({{"focusKeyword", keyword}});
  if (options.apiKey.empty()) return {OutlineOutcome::kNeedsApiKey, std::nullopt};

  const std::string prompt =
      buildOutlinePrompt(keyword, article.lsiKeywords, article.tone.empty() ? "Chuyên gia phân tích sâu sắc" : article.tone,
                         article.targetAudience.empty() ? "Độc giả tìm kiếm thông tin" : article.targetAudience);
  options.jsonMode = true;
  // The update sits inside the try as well, so a refused change gets the same prefix as a failed
  // request. Exceptions other than UserError pass through unchanged.
  try {
    const project::ArticleOutline outline = parseOutlineReply(client.generateText(prompt, options));
    const Json partial = {
        {"focusKeyword", keyword},
        {"outline", outline},
        {"title", outline.titles.empty() ? "Hướng Dẫn Toàn Diện Về " + keyword : outline.titles.front()},
        {"metaDescription", outline.metaDescription},
        {"searchIntent",
         outline.searchIntent.empty() ? "Ý định tìm kiếm thông tin chi tiết về " + keyword : outline.searchIntent},
    };
    return {OutlineOutcome::kDone, action.updateArticle(partial)};
  } catch (const UserError& e) {
    throw UserError(kOutlineFailurePrefix + std::string(e.what()));
  }
}

}  // namespace vellora::ai
