// The per-kind runs and the panel's article run against a fake Gemini server on 127.0.0.1.
#include "repurpose/channel_generators.h"

#include <gtest/gtest.h>

#include <functional>
#include <mutex>

#include "repurpose/article_repurposing.h"
#include "repurpose/repurpose_prompts.h"
#include "support/local_server.h"
#include "text/failure_sentences.h"
#include "text/user_error.h"

namespace vellora::repurpose {
namespace {

constexpr const char* kEmptyAiText = "AI chưa trả về nội dung. Vui lòng thử lại.";

// The handler runs on the server's thread while the test body runs on its own, so the scripted
// reply and the recorded requests share one mutex. Tests script a reply with answer(), make a run,
// then look at requests().
class FakeGemini : public ::testing::Test {
 protected:
  void SetUp() override {
    // The pattern takes any model name; the recorded path lets a test check which one was asked
    // for.
    server_.http.Post(R"(/v1beta/models/([^/]+):generateContent)",
                      [this](const httplib::Request& request, httplib::Response& response) {
                        // Held for the whole handler, so the status and reply used together come
                        // from the same answer() call.
                        std::lock_guard lock(mutex_);
                        requests_.push_back(Json::parse(request.body));
                        paths_.push_back(request.path);
                        // For a failure reply_ is the raw HTTP body, not model text, so tests can
                        // write the error JSON the client will see.
                        if (status_ != 200) {
                          response.status = status_;
                          response.set_content(reply_, "application/json");
                          return;
                        }
                        // On success reply_ becomes the text of the first part of the first
                        // candidate. JSON inside it therefore travels as an escaped string, which
                        // the run has to parse a second time.
                        const Json body = {{"candidates", {{{"content", {{"parts", {{{"text", reply_}}}}}}}}}};
                        response.set_content(body.dump(), "application/json");
                      });
    server_.start();
    client_ = std::make_unique<ai::GeminiClient>(net::makeCurlHttpClient(), server_.url());
    options_.apiKeys = {"key-one"};
    options_.model = "gemini-2.5-flash";
    options_.jsonMode = true;  // the runs must turn it off
  }

  // The reply stays in force for later requests until the next call. Leaving out the status sets
  // it back to 200.
  void answer(std::string reply, int status = 200) {
    std::lock_guard lock(mutex_);
    reply_ = std::move(reply);
    status_ = status;
  }

  // Returns a copy made under the lock, so the test can go through it while the server is still
  // running.
  std::vector<Json> requests() {
    std::lock_guard lock(mutex_);
    return requests_;
  }

  static std::string promptOf(const Json& request) {
    return request["contents"][0]["parts"][0]["text"].get<std::string>();
  }

  testing::LocalServer server_;
  std::unique_ptr<ai::GeminiClient> client_;
  ai::GeminiRequestOptions options_;
  std::mutex mutex_;
  std::vector<Json> requests_;
  std::vector<std::string> paths_;
  std::string reply_;
  int status_ = 200;
};

// One request serves all four kinds. Its 30 seconds and "linkedin" shape the prompt only: in the
// table below, replies that name no duration or platform still give "60s" and "facebook".
RepurposeRequest sampleRequest() {
  RepurposeRequest request;
  request.originalContent = "# Trà xanh\n\nTrà xanh tốt cho sức khỏe.";
  request.focusKeyword = "trà xanh";
  request.durationSeconds = 30;
  request.platform = "linkedin";
  return request;
}

// One table row per kind: the prompt builder, the generator that must send exactly that prompt,
// and the replies to try on it. The run returns Json so that plain text and records can be
// compared alike.
struct KindRun {
  std::string name;
  std::function<std::string(const RepurposeRequest&)> build;
  std::function<Json(const ai::GeminiClient&, const RepurposeRequest&, const ai::GeminiRequestOptions&)> run;
  std::string goodReply;
  std::string expectedResult;  // JSON of what the run returns for goodReply
  std::string emptyReply;      // a reply whose kept text is blank
};

// The good replies take different ways through the parsers: untouched text with its final newline,
// fenced JSON with members missing, prose that ends in a fallback record, and an object with an
// empty list that must stay empty.
std::vector<KindRun> kindRuns() {
  return {
      {"rewrite", buildRewritePrompt,
       [](const auto& c, const auto& r, const auto& o) { return Json(generateRewrite(c, r, o)); }, "# Trà xanh mới\n",
       R"("# Trà xanh mới\n")", " \n\t"},
      {"video", buildVideoScriptPrompt,
       [](const auto& c, const auto& r, const auto& o) { return toJson(generateVideoScript(c, r, o)); },
       "```json\n{\"title\": \"T\", \"scenes\": [{\"visualCue\": \"Cận cảnh\"}]}\n```",
       R"({"title": "T", "hook": "", "targetDuration": "60s", "scenes": [{"visualCue": "Cận cảnh"}],
           "callToAction": "", "hashtags": []})",
       R"({"title": "", "scenes": []})"},
      {"social", buildSocialPostPrompt,
       [](const auto& c, const auto& r, const auto& o) { return toJson(generateSocialPost(c, r, o)); },
       "không phải JSON",
       R"({"platform": "facebook", "hook": "Khám phá giải pháp mới cùng Vellora 🚀", "body": "không phải JSON",
           "callToAction": "Bạn nghĩ sao về điều này? Hãy để lại bình luận bên dưới nhé!",
           "hashtags": ["#Vellora", "#AIWriting", "#SEO"]})",
       R"({"hook": "H", "body": "  "})"},
      {"newsletter", buildNewsletterPrompt,
       [](const auto& c, const auto& r, const auto& o) { return toJson(generateNewsletter(c, r, o)); },
       R"({"body": "B", "subjectLines": []})",
       R"({"subjectLines": [], "previewText": "", "greeting": "Chào bạn,", "body": "B",
           "callToAction": {"buttonText": "Đọc chi tiết", "targetUrlHint": "#"},
           "signOff": "Chúc bạn một ngày làm việc hiệu quả!"})",
       R"({"greeting": "Chào bạn,", "body": ""})"},
  };
}

TEST_F(FakeGemini, EachKindSendsItsPromptAsPlainTextAndParsesTheReply) {
  for (const auto& kind : kindRuns()) {
    SCOPED_TRACE(kind.name);
    // The fixture keeps the requests of all kinds in the loop, so the count is taken first; before
    // + 1 then proves a single request with no retry.
    const std::size_t before = requests().size();
    answer(kind.goodReply);
    EXPECT_EQ(kind.run(*client_, sampleRequest(), options_), Json::parse(kind.expectedResult));
    const auto sent = requests();
    ASSERT_EQ(sent.size(), before + 1);
    EXPECT_EQ(promptOf(sent.back()), kind.build(sampleRequest()));
    // Comparing the whole object shows that no JSON-mode setting was sent, although options_ has
    // jsonMode switched on.
    EXPECT_EQ(sent.back()["generationConfig"], Json::parse(R"({"temperature": 0.7, "maxOutputTokens": 8192})"));
    EXPECT_FALSE(sent.back().contains("systemInstruction"));
  }
  EXPECT_EQ(paths_.front(), "/v1beta/models/gemini-2.5-flash:generateContent");
}

// Only the text that matters to a kind decides. The social reply has the hook "H" and the
// newsletter a greeting, yet both are refused for a blank body; the video reply is refused because
// it has no scenes, even though the parser would give it a default title.
TEST_F(FakeGemini, EachKindRefusesAReplyWhoseKeptTextIsBlank) {
  for (const auto& kind : kindRuns()) {
    SCOPED_TRACE(kind.name);
    answer(kind.emptyReply);
    try {
      kind.run(*client_, sampleRequest(), options_);
      ADD_FAILURE() << "no failure";
    } catch (const UserError& e) {
      EXPECT_STREQ(e.what(), kEmptyAiText);
    }
  }
}

// A generator called directly adds no words of its own: the sentence is the client's, and the
// details keep the status and body. The prefixes tested further down come from repurposeArticle.
TEST_F(FakeGemini, TheClientsFailurePassesThroughUnchanged) {
  answer(R"({"error": "bad request"})", 400);
  try {
    generateSocialPost(*client_, sampleRequest(), options_);
    ADD_FAILURE() << "no failure";
  } catch (const UserError& e) {
    EXPECT_EQ(e.what(), text::failureSentence(text::FailureKind::kRefused));
    EXPECT_EQ(e.details(), R"(Gemini API Error (400): {"error": "bad request"})");
  }
}

project::Article articleWith(std::string content, std::string focusKeyword, std::string title) {
  project::Article article;
  article.id = "a1";
  article.content = std::move(content);
  article.focusKeyword = std::move(focusKeyword);
  article.title = std::move(title);
  return article;
}

// The content is a space, a newline and U+3000, an ideographic space, so a check that knows only
// ASCII white space would let it through.
TEST_F(FakeGemini, ArticleRunsRefuseAnArticleWithoutContentBeforeAnyRequest) {
  const std::vector<std::pair<RepurposeKind, std::string>> cases = {
      {RepurposeKind::Rewrite,
       "Bài viết chưa có nội dung để AI biến tấu. Vui lòng cho AI viết hoặc soạn thảo nội dung trước."},
      {RepurposeKind::VideoScript, "Bài viết chưa có nội dung để chuyển hóa thành kịch bản video."},
      {RepurposeKind::SocialPost, "Bài viết chưa có nội dung để tạo bài đăng mạng xã hội."},
      {RepurposeKind::Newsletter, "Bài viết chưa có nội dung để tạo email newsletter."},
  };
  for (const auto& [kind, message] : cases) {
    SCOPED_TRACE(message);
    try {
      repurposeArticle(*client_, kind, articleWith(" \n\u3000", "k", "t"), RepurposeRequest{}, options_);
      ADD_FAILURE() << "no failure";
    } catch (const UserError& e) {
      EXPECT_EQ(e.what(), message);
    }
  }
  // Checked after all four kinds: the refusals came before the client was used, so they cost no
  // request.
  EXPECT_TRUE(requests().empty());
}

TEST_F(FakeGemini, ArticleRunsPrefixTheirFailuresWithTheKindsWords) {
  const std::vector<std::pair<RepurposeKind, std::string>> cases = {
      {RepurposeKind::Rewrite, "Lỗi tạo nội dung mới: "},
      {RepurposeKind::VideoScript, "Lỗi tạo kịch bản video: "},
      {RepurposeKind::SocialPost, "Lỗi tạo bài đăng: "},
      {RepurposeKind::Newsletter, "Lỗi tạo email: "},
  };
  // A blank reply is blank whether taken whole or as a fallback record's text.
  answer("  ");
  for (const auto& [kind, prefix] : cases) {
    SCOPED_TRACE(prefix);
    try {
      repurposeArticle(*client_, kind, articleWith("# A", "k", "t"), RepurposeRequest{}, options_);
      ADD_FAILURE() << "no failure";
    } catch (const UserError& e) {
      // The prefix stands in front of the same sentence the generators throw on their own, so the
      // user sees both the task and the cause.
      EXPECT_EQ(e.what(), prefix + kEmptyAiText);
    }
  }
}

// The keyword falls back in order: the article's focus keyword, then its title, then the word
// "SEO". With no keyword and the title "Tiêu đề" the prompt is built for "Tiêu đề"; with both
// empty, for "SEO".
TEST_F(FakeGemini, ArticleRunsTakeTheKeywordFromTheArticleOrItsTitleOrSeo) {
  struct Case {
    std::string focusKeyword, title, sentKeyword;
  };
  const std::vector<Case> cases = {{"trà", "Tiêu đề", "trà"}, {"", "Tiêu đề", "Tiêu đề"}, {"", "", "SEO"}};
  answer(R"({"body": "B"})");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.sentKeyword);
    repurposeArticle(*client_, RepurposeKind::Newsletter, articleWith("# A", c.focusKeyword, c.title),
                     RepurposeRequest{}, options_);
    RepurposeRequest expected;
    expected.originalContent = "# A";
    expected.focusKeyword = c.sentKeyword;
    // The expected request sets only content and keyword, so comparing whole prompts also shows
    // that the other fields were left at their defaults.
    EXPECT_EQ(promptOf(requests().back()), buildNewsletterPrompt(expected));
  }
}

// The tone chosen by the caller goes through, but the language does not: "en" is asked for, while
// the expected prompt is built with the language left at its default.
TEST_F(FakeGemini, ArticleRewriteKeepsTheToneAndAsksForVietnamese) {
  answer("# Mới");
  RepurposeRequest choices;
  choices.tone = "comparison";
  choices.language = "en";
  const Json result =
      repurposeArticle(*client_, RepurposeKind::Rewrite, articleWith("# A", "k", ""), choices, options_);
  // The article run wraps the rewrite in an object with a "markdown" member, where generateRewrite
  // returns the bare text.
  EXPECT_EQ(result, Json({{"markdown", "# Mới"}}));
  RepurposeRequest expected;
  expected.originalContent = "# A";
  expected.focusKeyword = "k";
  expected.tone = "comparison";
  EXPECT_EQ(promptOf(requests().back()), buildRewritePrompt(expected));
}

// The fake repeats the whole key inside its error body, so the key would show in the details if
// the reply were passed on as it came.
TEST_F(FakeGemini, AnArticleRunsFailureNeverShowsTheKey) {
  const std::string key = "AIzaRecognisable-Key_0123456789";
  options_.apiKeys = {key};
  answer(R"({"error": "API key )" + key + R"( not valid"})", 400);
  try {
    repurposeArticle(*client_, RepurposeKind::VideoScript, articleWith("# A", "k", ""), RepurposeRequest{}, options_);
    ADD_FAILURE() << "no failure";
  } catch (const UserError& e) {
    // A 400 that names the key is the key refused; the details keep the reply, the key hidden.
    EXPECT_EQ(std::string(e.what()),
              "Lỗi tạo kịch bản video: " + std::string(text::failureSentence(text::FailureKind::kKeyRefused)));
    EXPECT_EQ(e.details(), R"(Gemini API Error (400): {"error": "API key [ẩn] not valid"})");
  }
}

// An unknown or empty name gives no value instead of some default kind, so the caller has to
// handle it.
TEST(RepurposeKindFromName, KnowsTheFourKindsOnly) {
  EXPECT_EQ(repurposeKindFromName("rewrite"), RepurposeKind::Rewrite);
  EXPECT_EQ(repurposeKindFromName("video"), RepurposeKind::VideoScript);
  EXPECT_EQ(repurposeKindFromName("social"), RepurposeKind::SocialPost);
  EXPECT_EQ(repurposeKindFromName("newsletter"), RepurposeKind::Newsletter);
  EXPECT_EQ(repurposeKindFromName("tiktok"), std::nullopt);
  EXPECT_EQ(repurposeKindFromName(""), std::nullopt);
}

}  // namespace
}  // namespace vellora::repurpose
