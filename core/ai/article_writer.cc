/*
 * Turns an outline into one Markdown document by asking the model for an opening and then for each
 * section, one request at a time. Small helpers pick titles and keywords with fallbacks and clean
 * each reply; the texts are held in memory, joined by assembleArticle and stored by a single
 * conditional update. That update compares against the content read just after the checkpoint, so
 * edits made during the run win. A stop is looked for before each request, before storing and
 * after a failure.
 */
#include "ai/article_writer.h"

#include "ai/section_prompts.h"
#include "text/user_error.h"
#include "text/utf16.h"

namespace vellora::ai {

namespace {

class AiWritingFlag {
 public:
  explicit AiWritingFlag(const std::function<void(bool)>& set) : set_(set) {
    if (set_) set_(true);
  }
  ~AiWritingFlag() {
    if (set_) set_(false);
  }
  AiWritingFlag(const AiWritingFlag&) = delete;
  AiWritingFlag& operator=(const AiWritingFlag&) = delete;

 private:
  // A reference, not a copy: the function must outlive the flag. In writeArticle it belongs to the
  // caller's action, which does.
  const std::function<void(bool)>& set_;
};

std::string documentTitle(const project::Article& article) {
  if (!article.title.empty()) return article.title;
  if (!article.focusKeyword.empty()) return article.focusKeyword;
  return "Bài viết chưa có tiêu đề";
}

std::string sectionKeyword(const project::Article& article) {
  if (!article.focusKeyword.empty()) return article.focusKeyword;
  if (!article.lsiKeywords.empty() && !article.lsiKeywords.front().empty()) return article.lsiKeywords.front();
  return "Chủ đề bài viết";
}

std::string sectionTitle(const project::OutlineItem& item) { return text::trim(withoutHeadingMarks(item.heading)); }

// The reply as it goes into the document: trimmed, its own heading line dropped, not blank.
std::string cleanedReply(const std::string& reply) {
  // The blank check runs last, so a reply with nothing left once its heading is dropped fails the
  // run instead of leaving an empty section.
  std::string text = stripLeadingHeading(text::trim(reply));
  requireAiText(text);
  return text;
}

}  // namespace

// Requires article.outline to be set; it is dereferenced unchecked.
std::string assembleArticle(const project::Article& article, const std::string& opening,
                            const std::vector<std::string>& sections) {
  std::string doc = "# " + documentTitle(article) + "\n\n" + opening + "\n\n";
  const auto& items = article.outline->outline;
  // Stops at the shorter list. Level 3 becomes "###"; any other level becomes "##".
  for (std::size_t i = 0; i < items.size() && i < sections.size(); ++i) {
    doc += (items[i].level == 3 ? "### " : "## ") + sectionTitle(items[i]) + "\n\n" + sections[i] + "\n\n";
  }
  const auto& faq = article.outline->faq;
  if (!faq.empty()) {
    doc += "## Câu Hỏi Thường Gặp (FAQ)\n\n";
    for (const auto& entry : faq) {
      doc += "### " + withoutHeadingMarks(entry.question) + "\n\n" + text::trim(entry.answer) + "\n\n";
    }
  }
  return doc;
}

WriterResult writeArticle(const project::Article& article, const GeminiClient& client, GeminiRequestOptions options,
                          const WriterAction& action) {
  // Raised before the checks below, so early returns and exceptions lower it too.
  const AiWritingFlag flag(action.setAiWriting);
  if (options.apiKey.empty()) return {WriterOutcome::kNeedsApiKey, std::nullopt};
  // Thrown outside the try, so this message goes out without the failure prefix.
  if (!article.outline || article.outline->outline.empty()) throw UserError(kWriterNeedsOutlineMessage);
  options.jsonMode = false;

  const auto stopped = [&action] { return action.stopRequested && action.stopRequested(); };
  const WriterResult stop{WriterOutcome::kStopped, std::nullopt};
  try {
    action.checkpoint();
    // The list may hold newer content than the caller's copy, so the later comparison uses the
    // list's version when the article is there.
    const std::optional<project::Article> atStart = action.findArticle(article.id);
    const std::string startingContent = atStart ? atStart->content : article.content;

    const auto& items = article.outline->outline;
    const int total = static_cast<int>(items.size()) + 1;
    const auto starting = [&action, total](int section) {
      if (action.sectionStarted) action.sectionStarted(section, total);
    };

    if (stopped()) return stop;
    starting(1);
    const std::string opening = cleanedReply(client.generateText(buildIntroPrompt(documentTitle(article)), options));
    std::vector<std::string> sections;
    for (const auto& item : items) {
      if (stopped()) return stop;
      // With 4 items total is 5: the first item finds no finished sections and reports 0 + 2 = 2,
      // the last reports 3 + 2 = 5.
      starting(static_cast<int>(sections.size()) + 2);
      const SectionRequest request{sectionKeyword(article), sectionTitle(item), item.keyPoints, article.tone, 300};
      sections.push_back(cleanedReply(client.generateText(buildSectionPrompt(request), options)));
    }
    if (stopped()) return stop;
    const std::string document = assembleArticle(article, opening, sections);

    auto updated = action.updateArticleIfUnchanged(startingContent, {{"content", document}});
    // Caught just below, so it gets the prefix, or becomes kStopped if a stop was asked for.
    if (!updated) throw UserError(kWriterContentChangedMessage);
    return {WriterOutcome::kWritten, std::move(updated)};
  } catch (const UserError& e) {
    // A stop may end the request in flight: that is the stop, not a failure.
    if (stopped()) return stop;
    throw UserError(kWriterFailurePrefix + std::string(e.what()), e.details());
  }
}

}  // namespace vellora::ai
