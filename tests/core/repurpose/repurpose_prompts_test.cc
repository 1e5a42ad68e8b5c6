/*
 * Checks the text that four prompt builders make from a request. One test compares whole prompts
 * with stored text files; the others search a built prompt for the fragment that one field
 * controls, which pins defaults and edge cases without a stored file for each. Apart from the
 * white-space test, requests start from the same fixture and then set the fields under test.
 */
#include "repurpose/repurpose_prompts.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <sstream>

namespace vellora::repurpose {
namespace {

// Binary mode keeps line endings as stored, so the comparison is exact. A file that can't be
// opened gives an empty string, which shows up as a mismatch with the built prompt, not as a read
// error.
std::string readPromptFixture(const std::string& name) {
  std::ifstream in(std::string(VELLORA_SOURCE_DIR) + "/tests/core/repurpose/prompts/" + name + ".txt",
                   std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// The article and keyword carry quotes and a placeholder-like "{{focusKeyword}}": they must go
// into the prompt exactly as they are.
RepurposeRequest fixtureRequest() {
  RepurposeRequest request;
  request.originalContent = "# Cà phê rang xay\n\nBài viết có \"ngoặc kép\" và {{focusKeyword}} giữ nguyên.\n";
  request.focusKeyword = "cà phê \"nguyên chất\"";
  return request;
}

// The request is passed by value, so a case can set its own fields without touching the others.
// The fixture name is both the file's stem and the trace label.
struct WholePromptCase {
  std::string fixture;
  std::function<std::string(RepurposeRequest)> build;
};

TEST(RepurposePrompts, FillTheirTemplatesWithValuesUnchanged) {
  const std::vector<WholePromptCase> cases = {
      {"rewrite",
       [](RepurposeRequest r) {
         r.tone = "conversational";
         r.language = "en";
         return buildRewritePrompt(r);
       }},
      {"video",
       [](RepurposeRequest r) {
         r.durationSeconds = 90;
         return buildVideoScriptPrompt(r);
       }},
      {"social",
       [](RepurposeRequest r) {
         r.platform = "linkedin";
         return buildSocialPostPrompt(r);
       }},
      {"newsletter", [](RepurposeRequest r) { return buildNewsletterPrompt(r); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.fixture);
    EXPECT_EQ(c.build(fixtureRequest()), readPromptFixture(c.fixture));
  }
}

TEST(RepurposePrompts, RewriteWritesTheStyleLineOfEachToneAndTheLanguage) {
  struct Case {
    std::string tone, language, styleLine, languageLine;
  };
  // An empty tone falls back to the expert line and an empty language to Vietnamese. The language
  // match is case-sensitive: "VI" gets English, as "fr" does.
  const std::vector<Case> cases = {
      {"expert", "vi", "Góc nhìn chuyên gia uy tín, lập luận chặt chẽ, dẫn chứng xác thực và phân tích chiều sâu.",
       "Tiếng Việt chuẩn mực"},
      {"comparison", "", "Khách quan so sánh đa chiều, phân tích ưu nhược điểm rõ ràng, công tâm.",
       "Tiếng Việt chuẩn mực"},
      {"action_driven", "fr", "Trực diện, đánh trúng tâm lý, nhấn mạnh lợi ích và thôi thúc độc giả hành động ngay.",
       "English"},
      {"", "VI", "Góc nhìn chuyên gia uy tín, lập luận chặt chẽ, dẫn chứng xác thực và phân tích chiều sâu.",
       "English"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.tone + "/" + c.language);
    RepurposeRequest request = fixtureRequest();
    request.tone = c.tone;
    request.language = c.language;
    const std::string prompt = buildRewritePrompt(request);
    // Searching on into the next numbered heading proves that nothing follows the style text on
    // its line.
    EXPECT_NE(prompt.find("3. PHONG CÁCH DIỄN ĐẠT: " + c.styleLine + "\n4."), std::string::npos);
    EXPECT_NE(prompt.find("5. NGÔN NGỮ: " + c.languageLine + "\n\n"), std::string::npos);
  }
}

TEST(RepurposePrompts, ZeroSecondsIsASixtySecondVideo) {
  RepurposeRequest zero = fixtureRequest();
  zero.durationSeconds = 0;
  RepurposeRequest sixty = fixtureRequest();
  sixty.durationSeconds = 60;
  EXPECT_EQ(buildVideoScriptPrompt(zero), buildVideoScriptPrompt(sixty));
  const std::string prompt = buildVideoScriptPrompt(sixty);
  EXPECT_NE(prompt.find("thời lượng khoảng 60 giây."), std::string::npos);
  EXPECT_NE(prompt.find("\"targetDuration\": \"60 giây\","), std::string::npos);
}

TEST(RepurposePrompts, SocialPlatformIsUpperCasedInTheLeadAndKeptInTheSchema) {
  struct Case {
    std::string platform, lead, schema;
  };
  // An empty platform reads as facebook in both places. The "đẹp" case needs Unicode upper-casing;
  // an ASCII one would leave "đẹ" small.
  const std::vector<Case> cases = {
      {"", "(FACEBOOK)", "\"platform\": \"facebook\","},
      {"linkedin", "(LINKEDIN)", "\"platform\": \"linkedin\","},
      {"zalo-đẹp", "(ZALO-ĐẸP)", "\"platform\": \"zalo-đẹp\","},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.platform);
    RepurposeRequest request = fixtureRequest();
    request.platform = c.platform;
    const std::string prompt = buildSocialPostPrompt(request);
    EXPECT_NE(prompt.find("BÀI ĐĂNG MẠNG XÃ HỘI " + c.lead + " thu hút"), std::string::npos);
    EXPECT_NE(prompt.find(c.schema), std::string::npos);
  }
}

TEST(RepurposePrompts, ArticleWhiteSpaceAtItsEdgesStaysInsideTheQuotes) {
  RepurposeRequest request;
  request.originalContent = "\n  nội dung  \n";
  // One line break on each side belongs to the template and one to the article, so trimming the
  // article would break this match.
  EXPECT_NE(buildNewsletterPrompt(request).find("\"\"\"\n\n  nội dung  \n\n\"\"\""), std::string::npos);
}

}  // namespace
}  // namespace vellora::repurpose
