/*
 * Runs generateOutline() from end to end against a fake Gemini server and an in-memory article
 * store. OutlineRun joins the two: run() puts the article into the store, makes the request, and
 * keeps either the result or the error text. The tests then compare the stored article, the number
 * of updates and the request the server saw. Timing matters in several of them, because a missing
 * keyword is stored before the request, while the title and description are decided against the
 * article as it stands when the reply arrives.
 */
#include "ai/outline_generator.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "article_fixture.h"
#include "fake_gemini.h"
#include "text/failure_sentences.h"
#include "text/user_error.h"

namespace vellora::ai {
namespace {

using testing::ArticleFixture;
using testing::FakeGemini;
using ::testing::HasSubstr;
using testing::makeArticle;
using testing::textReply;

// Holds one run and what it leaves behind. The tests set up the server's replies first, then call
// run(), then read the members.
struct OutlineRun {
  FakeGemini server;
  // Empty until run() receives the article. Server callbacks may still use it, since they fire
  // during the request, after it has been filled.
  std::optional<ArticleFixture> library;
  OutlineResult result;
  std::string error;

  void run(project::Article article, std::string apiKey = "AIza-outline") {
    library.emplace(article);
    const GeminiClient client(net::makeCurlHttpClient(), server.url(), {[](const std::string&) {}, {}, nullptr, {}});
    GeminiRequestOptions options;
    options.apiKey = apiKey;
    options.apiKeys = {apiKey};
    // The first callback applies a ready-made change. The second is given a function and calls it
    // with the article as it is at that moment, which is how edits made during the request are
    // taken into account.
    OutlineAction action{[this](const Json& partial) { return library->update(partial); },
                         [this](const auto& resultFor) { return library->update(resultFor(library->article())); }};
    try {
      result = generateOutline(article, client, options, action);
    } catch (const UserError& e) {
      error = e.what();
    }
  }
};

// The reply is wrapped in a Markdown fence, so a successful run also shows that the fence is
// removed before parsing.
constexpr const char* kOutlineReply =
    "```json\n{\"searchIntent\":\"Mua\",\"titles\":[\"Tiêu đề AI\",\"Khác\"],"
    "\"metaDescription\":\"Mô tả AI\",\"outline\":[{\"heading\":\"## A\",\"level\":2,"
    "\"keyPoints\":[\"x\"]}],\"faq\":[]}\n```";

TEST(GenerateOutline, StoresTheParsedOutlineAndIntentInOneUpdate) {
  OutlineRun r;
  r.server.queue({textReply(kOutlineReply)});
  project::Article article = makeArticle();
  // With the tone left blank, the prompt has to carry the default tone checked at the end of this
  // test.
  article.tone = "";
  r.run(article);

  ASSERT_EQ(r.error, "");
  // The intent and the outline arrive together, so the store is never left with one and not the
  // other. The count is fatal because the checks below describe that single update.
  ASSERT_EQ(r.library->updates().size(), 1u);
  const project::Article stored = r.library->article();
  EXPECT_EQ(stored.searchIntent, "Mua");
  ASSERT_TRUE(stored.outline);
  EXPECT_EQ(stored.outline->outline.at(0).heading, "## A");
  EXPECT_EQ(stored.outline->titles, (std::vector<std::string>{"Tiêu đề AI", "Khác"}));
  // The returned article is the stored one, not a copy put together separately.
  EXPECT_EQ(r.result.article, stored);

  const auto request = r.server.requests().at(0);
  const Json body = Json::parse(request.body);
  EXPECT_EQ(body["generationConfig"]["responseMimeType"], "application/json");
  const std::string prompt = body["contents"][0]["parts"][0]["text"];
  EXPECT_THAT(prompt, HasSubstr("(Tone): \"Chuyên gia phân tích sâu sắc\""));
  EXPECT_THAT(prompt, HasSubstr("mục tiêu: \"Độc giả tìm kiếm thông tin\""));
}

// A title or description may be overwritten when it is blank or when it came from an earlier run.
// Text the user typed has to survive.
TEST(GenerateOutline, FillsOnlyTheTitleAndMetaTheWriterHasNotTyped) {
  project::ArticleOutline earlier;
  earlier.titles = {"Tiêu đề lần trước"};
  earlier.metaDescription = "Mô tả lần trước";
  struct Case {
    const char* name;
    std::string title, meta;  // as they are when the reply arrives
    std::string storedTitle, storedMeta;
  };
  // Title and description are judged separately: in the last case the title is replaced while the
  // typed description stays. That title is not among the earlier suggestions, so it has to be
  // recognised as the fallback built from the keyword.
  const Case cases[] = {
      {"typed: both kept", "Tiêu đề tôi gõ", "Mô tả tôi gõ", "Tiêu đề tôi gõ", "Mô tả tôi gõ"},
      {"blank: both filled", "  ", "", "Tiêu đề AI", "Mô tả AI"},
      {"the earlier run's suggestions: replaced", "Tiêu đề lần trước", "Mô tả lần trước", "Tiêu đề AI", "Mô tả AI"},
      {"the earlier fallback title: replaced", "Hướng Dẫn Toàn Diện Về cà phê", "Mô tả tôi gõ", "Tiêu đề AI",
       "Mô tả tôi gõ"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    OutlineRun r;
    r.server.queue({textReply(kOutlineReply)});
    project::Article article = makeArticle();
    article.outline = earlier;
    // Typed while the model answered: what counts is the article when the reply is stored.
    r.server.onRequest([&](const testing::RecordedRequest&) {
      // Changes the article in the middle of the request, after run() has passed its own copy to
      // generateOutline(). Deciding from that older copy would overwrite what was typed here.
      r.library->update({{"title", c.title}, {"metaDescription", c.meta}});
    });
    r.run(article);
    ASSERT_EQ(r.error, "");
    EXPECT_EQ(r.library->article().title, c.storedTitle);
    EXPECT_EQ(r.library->article().metaDescription, c.storedMeta);
  }
}

// Prose is not an error: the run succeeds, stores an empty outline, and builds the title and
// intent from the keyword. The description has no fallback and stays empty.
TEST(GenerateOutline, AReplyOfProseFallsBackToTheKeywordTitleAndIntent) {
  OutlineRun r;
  r.server.queue({textReply("Tôi không hiểu yêu cầu.")});
  project::Article untitled = makeArticle();
  untitled.title = "";
  r.run(untitled);
  ASSERT_EQ(r.error, "");
  const project::Article stored = r.library->article();
  EXPECT_EQ(stored.title, "Hướng Dẫn Toàn Diện Về cà phê");
  EXPECT_EQ(stored.searchIntent, "Ý định tìm kiếm thông tin chi tiết về cà phê");
  EXPECT_EQ(stored.metaDescription, "");
  EXPECT_EQ(stored.outline, project::ArticleOutline{});
}

TEST(GenerateOutline, TakesOverTheFirstRelatedKeywordBeforeTheRequest) {
  OutlineRun r;
  std::string focusWhenAsked;
  // Reads the store while the request is in flight, which is the only way to see that the keyword
  // was saved before the answer and not along with it.
  r.server.onRequest([&](const testing::RecordedRequest&) { focusWhenAsked = r.library->article().focusKeyword; });
  r.server.queue({{500, "boom"}});
  project::Article article = makeArticle();
  // A keyword of spaces counts as missing. The first related keyword is taken, trimmed to "trà
  // xanh", and it wins over the title, which is also present.
  article.focusKeyword = "  ";
  article.lsiKeywords = {"  trà xanh ", "trà đen"};
  r.run(article);
  EXPECT_EQ(focusWhenAsked, "trà xanh");
  EXPECT_EQ(r.error, "Lỗi tạo dàn ý AI: " + std::string(text::failureSentence(text::FailureKind::kServerBusy)));
  // Only the keyword moved; the failure left everything else alone.
  EXPECT_EQ(r.library->updates().size(), 1u);
  EXPECT_EQ(r.library->article().title, "Cà phê sạch");
}

// Both refusals come before any request. A missing keyword is reported as an error, while a
// missing key is reported through the outcome, with no error text.
TEST(GenerateOutline, RefusesWithoutAUsableKeywordOrKey) {
  struct Case {
    const char* name;
    std::string focusKeyword;
    std::string title;
    std::string apiKey;
    std::string expectedError;
    bool needsKey;
    std::string storedKeyword;
  };
  // The keyword is settled before the key is checked, so in the third case the trimmed title "Trà
  // sữa" stays stored although the run then stops. In the second case nothing usable is found, and
  // the stored single space is left untouched.
  const Case cases[] = {
      {"placeholder title", "", "Bài viết mới (Chưa đặt tiêu đề)", "k", kOutlineNeedsKeywordMessage, false, ""},
      {"blank title", " ", "  ", "k", kOutlineNeedsKeywordMessage, false, " "},
      {"title taken over, then no key", "", "  Trà sữa ", "", "", true, "Trà sữa"},
  };
  for (const auto& c : cases) {
    OutlineRun r;
    project::Article article = makeArticle();
    article.focusKeyword = c.focusKeyword;
    article.title = c.title;
    r.run(article, c.apiKey);
    EXPECT_EQ(r.error, c.expectedError) << c.name;
    EXPECT_EQ(r.result.outcome == OutlineOutcome::kNeedsApiKey, c.needsKey) << c.name;
    EXPECT_EQ(r.library->article().focusKeyword, c.storedKeyword) << c.name;
    EXPECT_TRUE(r.server.requests().empty()) << c.name;
  }
}

}  // namespace
}  // namespace vellora::ai
