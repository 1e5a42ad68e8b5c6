// generateOutline: the workspace action that asks the model for an article's outline and
// stores it, with the search intent taken from it. The suggested title and meta description
// fill only a field the writer has not typed into (blank, or still the previous run's
// suggestion); the stored outline keeps every suggestion for the writer to take by hand.
//
// Blocks on the network; run it off the GUI thread. The article is changed only through the
// action (bound to the article the action started on): at most once to take over a focus
// keyword before the request, then once with the whole result.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "ai/gemini_client.h"
#include "project/article.h"
#include "text/json.h"

namespace vellora::ai {

inline constexpr const char* kOutlineNeedsKeywordMessage =
    "Vui lòng nhập Từ khóa chính (Focus Keyword) hoặc ít nhất 1 từ khóa mục tiêu ở cột bên trái trước khi tạo "
    "dàn ý.";
inline constexpr const char* kOutlineFailurePrefix = "Lỗi tạo dàn ý AI: ";

struct OutlineAction {
  // Merges a partial record into the article and stamps updatedAt; nullopt when the article
  // is gone. Throws UserError when the store refuses the change.
  std::function<std::optional<project::Article>(const Json& partial)> updateArticle;
  // Stores the result likewise: merges the partial `resultFor` makes of the article as it is
  // at that moment (the writer may have typed while the model answered).
  std::function<std::optional<project::Article>(const std::function<Json(const project::Article& now)>& resultFor)>
      storeResult;
};

enum class OutlineOutcome {
  kDone,         // the outline is stored (article: the updated record, if it still exists)
  kNeedsApiKey,  // no key: the caller offers to open the Settings
};

struct OutlineResult {
  OutlineOutcome outcome = OutlineOutcome::kDone;
  std::optional<project::Article> article;
};

// The keyword to write about: the focus keyword, else the first related keyword, else the
// title unless it is the placeholder "Chưa đặt tiêu đề"; all trimmed. Empty when none.
std::string chooseOutlineKeyword(const project::Article& article);

// `options` as every caller fills them from the live settings (apiKey = currentApiKey);
// jsonMode is set here. Throws UserError(kOutlineNeedsKeywordMessage) when there is no
// keyword, and UserError(kOutlineFailurePrefix + message) when the request or the update fails.
OutlineResult generateOutline(const project::Article& article, const GeminiClient& client, GeminiRequestOptions options,
                              const OutlineAction& action);

}  // namespace vellora::ai
