/*
 * Drives writeArticle against a fake Gemini server and a one-article library, then checks the
 * requests sent, the content stored and the events reported. WriterRun joins the pieces: a test
 * queues replies and sets its hooks, calls run(), and reads the outcome from the same object. The
 * library is created inside run(), so hooks may touch it only while a request is being served. The
 * text is stored once at the end, and only if the article still has the content it had at the
 * start, which the stop, edit and failure tests rely on.
 */
#include "ai/article_writer.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>

#include "ai/section_prompts.h"
#include "article_fixture.h"
#include "fake_gemini.h"
#include "text/failure_sentences.h"
#include "text/user_error.h"

namespace vellora::ai {
namespace {

using testing::ArticleFixture;
using ::testing::ElementsAre;
using testing::FakeGemini;
using ::testing::HasSubstr;
using testing::makeArticle;
using testing::textReply;

project::Article outlinedArticle() {
  project::Article a = makeArticle();
  project::ArticleOutline o;
  // The items differ in the ways the writer has to handle: a heading that already carries "## ", a
  // level 3 item without points, and a plain one. The first FAQ entry also has a marked question
  // and an answer with spaces around it.
  o.outline = {{"## Chọn hạt", 2, {"arabica", "robusta"}, Json::object()},
               {"Rang mộc", 3, {}, Json::object()},
               {"Pha phin", 2, {"nước 92 độ"}, Json::object()}};
  o.faq = {{"## Uống lúc nào?", "  Buổi sáng. ", Json::object()}, {"Bao nhiêu là đủ?", "Hai tách.", Json::object()}};
  a.outline = o;
  return a;
}

// Use a new one for each case, since events, the stop flag and the recorded requests build up and
// are never reset.
struct WriterRun {
  FakeGemini server;
  std::optional<ArticleFixture> library;
  std::vector<std::string> events;  // checkpoint, flag changes and sections started, in order
  bool failCheckpoint = false;
  // Atomic so that a request hook may set it from another thread while the writer asks for it.
  std::atomic<bool> stop = false;
  WriterResult result;
  std::string error;

  void run(const project::Article& article, std::string apiKey = "AIza-writer") {
    // Built in place because the library holds a mutex and so cannot be copied or moved.
    library.emplace(article);
    const GeminiClient client(net::makeCurlHttpClient(), server.url(), {[](const std::string&) {}, {}, nullptr, {}});
    GeminiRequestOptions options;
    options.apiKey = apiKey;
    options.apiKeys = {apiKey};
    // The writer needs prose, so it has to turn this off for its own requests. The first test
    // checks that no request asks for a response type.
    options.jsonMode = true;
    WriterAction action;
    action.checkpoint = [this] {
      events.push_back("checkpoint");
      if (failCheckpoint) throw UserError("Không thể lưu dữ liệu.");
    };
    action.findArticle = [this](const std::string& id) { return library->find(id); };
    // The expected content goes along with the change, so the library can refuse it when the user
    // has edited or deleted the article meanwhile.
    action.updateArticleIfUnchanged = [this](const std::string& expected, const Json& partial) {
      return library->updateIfContentIs(expected, partial);
    };
    action.setAiWriting = [this](bool on) { events.push_back(on ? "writing" : "idle"); };
    action.sectionStarted = [this](int section, int total) {
      events.push_back(std::to_string(section) + "/" + std::to_string(total));
    };
    action.stopRequested = [this] { return stop.load(); };
    // Only errors meant for the user are kept as text. Any other exception leaves run() and fails
    // the test.
    try {
      result = writeArticle(article, client, options, action);
    } catch (const UserError& e) {
      error = e.what();
    }
  }
  std::vector<std::string> prompts() const {
    std::vector<std::string> out;
    for (const auto& r : server.requests()) out.push_back(Json::parse(r.body)["contents"][0]["parts"][0]["text"]);
    return out;
  }
};

// Three outline items and the opening make four requests. The FAQ costs none, because its answers
// are already in the outline.
TEST(WriteArticle, OneRequestPerItemAfterTheOpeningAndTheFaqFromTheOutline) {
  WriterRun r;
  r.server.queue({textReply("  Mở đầu hấp dẫn.  "), textReply("## Tiêu đề của AI\n\nHạt tốt."), textReply("Rang vừa."),
                  textReply("Pha chậm.\n")});
  r.run(outlinedArticle());

  ASSERT_EQ(r.error, "");
  EXPECT_EQ(r.server.requests().size(), 4u);
  // Replies are trimmed and joined with blank lines. The heading the model put on its own section
  // is replaced by the outline's, and the outline's own marks are removed before the level is
  // applied: "## Chọn hạt" at level 2 does not get its marks twice, and level 3 gives "### Rang
  // mộc".
  EXPECT_EQ(r.library->article().content,
            "# Cà phê sạch\n\nMở đầu hấp dẫn.\n\n"
            "## Chọn hạt\n\nHạt tốt.\n\n"
            "### Rang mộc\n\nRang vừa.\n\n"
            "## Pha phin\n\nPha chậm.\n\n"
            "## Câu Hỏi Thường Gặp (FAQ)\n\n"
            "### Uống lúc nào?\n\nBuổi sáng.\n\n"
            "### Bao nhiêu là đủ?\n\nHai tách.\n\n");
  EXPECT_EQ(r.library->updates().size(), 1u);
  EXPECT_EQ(r.result.outcome, WriterOutcome::kWritten);
  // The checkpoint comes before the first request, so the old text can be restored. The count
  // includes the opening, which makes the last section 4/4, and the writing flag is cleared last.
  EXPECT_THAT(r.events, ElementsAre("writing", "checkpoint", "1/4", "2/4", "3/4", "4/4", "idle"));

  const auto prompts = r.prompts();
  EXPECT_EQ(prompts[0], buildIntroPrompt("Cà phê sạch"));
  EXPECT_EQ(prompts[1], buildSectionPrompt({"cà phê", "Chọn hạt", {"arabica", "robusta"}, "Thân thiện", 300}));
  // The second item has no points of its own, so its prompt carries this general phrase instead of
  // an empty list.
  EXPECT_THAT(prompts[2], HasSubstr("\"Phân tích đa chiều, cung cấp giá trị thực\""));
  for (const auto& request : r.server.requests()) {
    EXPECT_FALSE(Json::parse(request.body)["generationConfig"].contains("responseMimeType"));
  }
}

// The placeholder title has to appear both in the stored heading and in the opening prompt. With
// no focus keyword, the related keyword "trà" takes its place in the section prompts.
TEST(WriteArticle, WithoutTitleOrFocusKeywordUsesThePlaceholderAndTheRelatedKeyword) {
  WriterRun r;
  r.server.queue({textReply("a"), textReply("b"), textReply("c"), textReply("d")});
  project::Article article = outlinedArticle();
  article.title = "";
  article.focusKeyword = "";
  article.lsiKeywords = {"trà"};
  r.run(article);
  ASSERT_EQ(r.error, "");
  EXPECT_EQ(r.library->article().content.rfind("# Bài viết chưa có tiêu đề\n\n", 0), 0u);
  EXPECT_EQ(r.prompts()[0], buildIntroPrompt("Bài viết chưa có tiêu đề"));
  EXPECT_THAT(r.prompts()[1], HasSubstr("về từ khóa \"trà\""));
}

TEST(WriteArticle, KeepsWhatTheUserDidWhileTheSectionsWereWritten) {
  struct Case {
    const char* name;
    bool deleteArticle;
  };
  for (const Case c : {Case{"typed in the editor", false}, Case{"deleted the article", true}}) {
    WriterRun r;
    r.server.queue({textReply("a"), textReply("b"), textReply("c"), textReply("d")});
    int seen = 0;
    r.server.onRequest([&](const testing::RecordedRequest&) {
      // The third of four requests is in the middle of the run: the writer has already read the
      // old content and has not stored anything yet.
      if (++seen != 3) return;
      if (c.deleteArticle) {
        r.library->remove();
      } else {
        r.library->typeContent("Người dùng gõ");
      }
    });
    project::Article article = outlinedArticle();
    article.content = "Bản cũ";
    r.run(article);
    EXPECT_EQ(r.error, "Lỗi quá trình AI viết bài: Bài đã thay đổi trong lúc AI viết. Đã giữ nội dung mới.") << c.name;
    // The library records an update only after its content check has passed, so an empty list
    // means the change was refused and not applied and then overwritten.
    EXPECT_TRUE(r.library->updates().empty()) << c.name;
    // A deleted article has no content to read, and article() must not be called on it.
    if (!c.deleteArticle) {
      EXPECT_EQ(r.library->article().content, "Người dùng gõ");
    }
    EXPECT_EQ(r.events.back(), "idle") << c.name;
  }
}

TEST(WriteArticle, AStopEndsTheRunAfterTheRequestInFlightAndStoresNothing) {
  // Covers a stop during the opening, during the first section and during the last one. In the
  // last case all the text has arrived by the time the writer notices, and it must still be thrown
  // away.
  for (const std::size_t stopDuring : {1u, 2u, 4u}) {
    SCOPED_TRACE("stopped while request " + std::to_string(stopDuring) + " ran");
    WriterRun r;
    r.server.queue({textReply("a"), textReply("b"), textReply("c"), textReply("d")});
    std::size_t seen = 0;
    r.server.onRequest([&](const testing::RecordedRequest&) {
      if (++seen == stopDuring) r.stop = true;
    });
    project::Article article = outlinedArticle();
    article.content = "Bản cũ";
    r.run(article);
    EXPECT_EQ(r.error, "");
    EXPECT_EQ(r.result.outcome, WriterOutcome::kStopped);
    EXPECT_EQ(r.server.requests().size(), stopDuring) << "the request in flight is the last one";
    EXPECT_TRUE(r.library->updates().empty());
    EXPECT_EQ(r.library->article().content, "Bản cũ");
    EXPECT_EQ(r.events.back(), "idle");
  }
}

TEST(WriteArticle, ARequestThatFailsAfterAStopIsTheStopNotAFailure) {
  // As when a close abandons the request in flight: its failure must not read as an error.
  WriterRun r;
  r.server.queue({textReply("a"), {500, "abandoned"}});
  r.server.onRequest([&](const testing::RecordedRequest&) {
    // The stop is set while the second request is being served, so it is already in place when
    // that request's 500 reply reaches the writer.
    if (r.server.requests().size() == 2) r.stop = true;
  });
  project::Article article = outlinedArticle();
  article.content = "Bản cũ";
  r.run(article);
  EXPECT_EQ(r.error, "");
  EXPECT_EQ(r.result.outcome, WriterOutcome::kStopped);
  EXPECT_EQ(r.library->article().content, "Bản cũ");
}

TEST(WriteArticle, StopsAtTheFirstFailureAndLeavesTheContent) {
  struct Case {
    const char* name;
    std::vector<testing::Reply> replies;
    bool failCheckpoint;
    std::size_t requests;
    std::string error;
  };
  // A reply of nothing but white space counts as a failure, not as an empty section. The request
  // counts show where each run ends: after the second, after the third, and before the first when
  // the checkpoint fails, since nothing may be written without one.
  const Case cases[] = {
      {"blank section",
       {textReply("a"), textReply(" \n ")},
       false,
       2,
       "Lỗi quá trình AI viết bài: AI chưa trả về nội dung. Vui lòng thử lại."},
      {"refused request",
       {textReply("a"), textReply("b"), {400, "bad"}},
       false,
       3,
       "Lỗi quá trình AI viết bài: " + std::string(text::failureSentence(text::FailureKind::kRefused))},
      {"checkpoint fails", {}, true, 0, "Lỗi quá trình AI viết bài: Không thể lưu dữ liệu."},
  };
  for (const auto& c : cases) {
    WriterRun r;
    r.server.queue(c.replies);
    r.failCheckpoint = c.failCheckpoint;
    project::Article article = outlinedArticle();
    article.content = "Giữ nguyên";
    r.run(article);
    EXPECT_EQ(r.error, c.error) << c.name;
    EXPECT_EQ(r.server.requests().size(), c.requests) << c.name;
    // Sections finished before the failure are not stored either, so the user keeps the old text
    // and not half of a new one.
    EXPECT_EQ(r.library->article().content, "Giữ nguyên") << c.name;
    EXPECT_EQ(r.events.back(), "idle") << c.name;
  }
}

TEST(WriteArticle, RefusesBeforeAnyCheckpointWithoutKeyOrOutline) {
  WriterRun noKey;
  // The key list then holds one empty string, which must not pass for a key.
  noKey.run(outlinedArticle(), "");
  // A missing key is reported as an outcome so that the caller can ask for one, while a missing
  // outline is an error with a sentence. In both runs the flag goes on and off again with no
  // checkpoint between.
  EXPECT_EQ(noKey.result.outcome, WriterOutcome::kNeedsApiKey);
  EXPECT_EQ(noKey.error, "");
  EXPECT_THAT(noKey.events, ElementsAre("writing", "idle"));

  WriterRun noOutline;
  project::Article article = outlinedArticle();
  // Only the items are removed and the FAQ stays, so an outline with nothing but questions is not
  // enough to write from.
  article.outline->outline.clear();
  noOutline.run(article);
  EXPECT_EQ(noOutline.error, "Vui lòng tạo Dàn ý trước khi yêu cầu AI viết bài.");
  EXPECT_THAT(noOutline.events, ElementsAre("writing", "idle"));
  EXPECT_TRUE(noOutline.server.requests().empty());
}

}  // namespace
}  // namespace vellora::ai
