// writeArticle: the workspace action that turns an article's outline into the whole Markdown
// article (H1, opening, one AI-written section per outline item, the outline's FAQ) and
// stores it in one update, only if nobody changed the content meanwhile.
//
// Requests run strictly one after another and the first failure ends the run; what was
// written so far is dropped. A stop asked for while a request runs ends the run once that
// request is answered (or abandoned: a failure after a stop counts as the stop), likewise
// storing nothing. Blocks on the network; run it off the GUI
// thread. The question before overwriting existing content is the caller's; everything else is
// checked here.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "ai/gemini_client.h"
#include "project/article.h"
#include "text/json.h"

namespace vellora::ai {

inline constexpr const char* kWriterNeedsOutlineMessage = "Vui lòng tạo Dàn ý trước khi yêu cầu AI viết bài.";
inline constexpr const char* kWriterFailurePrefix = "Lỗi quá trình AI viết bài: ";
inline constexpr const char* kWriterContentChangedMessage = "Bài đã thay đổi trong lúc AI viết. Đã giữ nội dung mới.";

struct WriterAction {
  // Saves the whole current state as a checkpoint; throws UserError with the save's message.
  std::function<void()> checkpoint;
  // The article with this id in the current list, or nullopt when it is gone.
  std::function<std::optional<project::Article>(const std::string& id)> findArticle;
  // Merges a partial record into the article the run started on and stamps updatedAt, only if
  // its content is still `expectedContent` (checked and merged in one step); nullopt when the
  // content changed or the article is gone.
  std::function<std::optional<project::Article>(const std::string& expectedContent, const Json& partial)>
      updateArticleIfUnchanged;
  // The AI-writing flag: true for the whole run, false again however it ends.
  std::function<void(bool writing)> setAiWriting;
  // Optional. Called as each request starts: `section` from 1 (the opening) to `total` (the
  // opening and one per outline item).
  std::function<void(int section, int total)> sectionStarted;
  // Optional. Asked before each request and before the result is stored: true ends the run.
  std::function<bool()> stopRequested;
};

enum class WriterOutcome {
  kWritten,      // article: the updated record
  kNeedsApiKey,  // no key: the caller opens the Settings on the Gemini tab
  kStopped,      // stopRequested said so: nothing was stored
};

struct WriterResult {
  WriterOutcome outcome = WriterOutcome::kWritten;
  std::optional<project::Article> article;
};

// The Markdown document for an article, given the cleaned opening and section texts (one per
// outline item, in order). Exposed for the tests of the document's shape.
std::string assembleArticle(const project::Article& article, const std::string& opening,
                            const std::vector<std::string>& sections);

// `options` as every caller fills them from the live settings (apiKey = currentApiKey); JSON
// mode is switched off here. Throws UserError(kWriterNeedsOutlineMessage) when the outline has
// no items, and UserError(kWriterFailurePrefix + message) for every failure after that.
WriterResult writeArticle(const project::Article& article, const GeminiClient& client, GeminiRequestOptions options,
                          const WriterAction& action);

}  // namespace vellora::ai
