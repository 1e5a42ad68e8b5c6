// vellora-cli's channel commands, run as a child process: the parse commands print the
// record as JSON exactly (no added newline), and the prompt kinds print the builder's text.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <tuple>

#include "cli/run_cli.h"
#include "text/json.h"

namespace vellora {
namespace {

using testing::runCli;

// The parse commands accept whatever the model replied. A reply that cannot be read as a record
// still exits 0 with a fallback record, so no case here expects an error.
TEST(RepurposeCli, ParseCommandsPrintTheRecordAsJson) {
  struct Case {
    std::string command, reply, expected;
  };
  // In the first reply the text around the fenced JSON is dropped, missing members get defaults,
  // and the scene keeps its own member order. "a\nb" holds no JSON, so it becomes a single scene:
  // the hook joins the lines as "a b" while the voiceover keeps the line break. "\xC3(" is broken
  // UTF-8, and its stray byte is replaced so that the output stays valid JSON. An empty
  // subjectLines list is kept, and the button text differs between a partly filled record and the
  // full fallback.
  const std::vector<Case> cases = {
      {"parse-video",
       "Trước\n```json\n{\"title\": \"T\", \"scenes\": [{\"voiceover\": \"V\", \"sceneNumber\": 1}]}\n```",
       R"({"title":"T","hook":"","targetDuration":"60s","scenes":[{"voiceover":"V","sceneNumber":1}],"callToAction":"","hashtags":[]})"},
      {"parse-video", "a\nb",
       R"({"title":"Kịch bản Video Phân Cảnh","hook":"a b","targetDuration":"60s","scenes":[{"sceneNumber":1,"timeRange":"0:00 - 0:60","visualCue":"Diễn giả chia sẻ kết hợp chèn hình ảnh minh họa","voiceover":"a\nb"}],"callToAction":"Theo dõi để cập nhật thêm các kiến thức mới nhất!","hashtags":["#AIContent","#Vellora","#SEO"]})"},
      {"parse-social", R"({"platform": "linkedin", "body": "B"})",
       R"({"platform":"linkedin","hook":"","body":"B","callToAction":"","hashtags":[]})"},
      {"parse-social", "\xC3(",
       R"({"platform":"facebook","hook":"Khám phá giải pháp mới cùng Vellora 🚀","body":"�(","callToAction":"Bạn nghĩ sao về điều này? Hãy để lại bình luận bên dưới nhé!","hashtags":["#Vellora","#AIWriting","#SEO"]})"},
      {"parse-newsletter", R"({"subjectLines": [], "body": "B"})",
       R"({"subjectLines":[],"previewText":"","greeting":"Chào bạn,","body":"B","callToAction":{"buttonText":"Đọc chi tiết","targetUrlHint":"#"},"signOff":"Chúc bạn một ngày làm việc hiệu quả!"})"},
      {"parse-newsletter", "",
       R"({"subjectLines":["Bản tin kiến thức SEO & AI hữu ích"],"previewText":"Khám phá ngay bài phân tích mới nhất...","greeting":"Chào bạn,","body":"","callToAction":{"buttonText":"Đọc bài viết chi tiết","targetUrlHint":"#"},"signOff":"Trân trọng, Đội ngũ phát triển."})"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.command + ": " + c.reply);
    const auto result = runCli({c.command}, c.reply);
    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(result.out, c.expected);
    EXPECT_EQ(result.err, "");
  }
}

// Even empty input is accepted by these commands, so the extra argument is the one thing that can
// cause the refusal.
TEST(RepurposeCli, ParseCommandsRefuseArguments) {
  for (const std::string command : {"parse-video", "parse-social", "parse-newsletter"}) {
    SCOPED_TRACE(command);
    const auto result = runCli({command, "extra"}, "{}");
    EXPECT_EQ(result.exitCode, 2);
    EXPECT_EQ(result.out, "");
    EXPECT_NE(result.err, "");
  }
}

// Reads in binary so that line ends reach the comparison unchanged. A file that cannot be opened
// gives an empty string, which then fails against any prompt that was printed.
std::string promptFixture(const std::string& name) {
  std::ifstream in(std::string(VELLORA_SOURCE_DIR) + "/tests/core/repurpose/prompts/" + name + ".txt",
                   std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// The article text holds quotes and a literal {{focusKeyword}}. A builder that escaped the text,
// or filled placeholders inside text it had already inserted, would print something different from
// one that does neither.
TEST(RepurposeCli, PromptKindsPrintTheFilledPrompt) {
  const Json article = {
      {"originalContent", "# Cà phê rang xay\n\nBài viết có \"ngoặc kép\" và {{focusKeyword}} giữ nguyên.\n"},
      {"focusKeyword", "cà phê \"nguyên chất\""}};
  // Works on a copy, because update changes the object in place and the options of one kind would
  // otherwise leak into the next.
  const auto with = [&](const Json& extra) {
    Json input = article;
    input.update(extra);
    return input.dump();
  };
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"rewrite", with({{"tone", "conversational"}, {"language", "en"}})},
      {"video", with({{"durationSeconds", 90}})},
      {"social", with({{"platform", "linkedin"}})},
      {"newsletter", with(Json::object())},
  };
  for (const auto& [kind, input] : cases) {
    SCOPED_TRACE(kind);
    const auto result = runCli({"prompt", kind}, input);
    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(result.out, promptFixture(kind));
  }
}

// Each bare input must give the same prompt as one that spells the defaults out: 60 seconds,
// facebook, the expert tone and Vietnamese. A null member counts as a missing one.
TEST(RepurposeCli, PromptKindsFillMissingOrNullMembersWithDefaults) {
  const std::vector<std::tuple<std::string, std::string, std::string>> cases = {
      {"video", "{}", R"({"durationSeconds": 60, "originalContent": null})"},
      {"social", R"({"platform": null})", R"({"platform": "facebook"})"},
      {"rewrite", "{}", R"({"tone": "expert", "language": "vi"})"},
  };
  for (const auto& [kind, bare, explicitDefaults] : cases) {
    SCOPED_TRACE(kind + " " + bare);
    const auto implicit = runCli({"prompt", kind}, bare);
    // Without this check two failing runs would both print nothing and compare as equal.
    EXPECT_EQ(implicit.exitCode, 0) << implicit.err;
    EXPECT_EQ(implicit.out, runCli({"prompt", kind}, explicitDefaults).out);
  }
}

// Null falls back to a default, but a wrong type does not: "60" as text is not converted to a
// number. Unknown tones, negative durations and input that is no JSON object are refused as well,
// and standard output stays empty so that no half-built prompt can be taken for a result.
TEST(RepurposeCli, PromptKindsRefuseBadInputWithExitTwo) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"rewrite", R"({"tone": "sarcastic"})"},
      {"rewrite", R"({"language": 1})"},
      {"video", R"({"durationSeconds": "60"})"},
      {"video", R"({"durationSeconds": -1})"},
      {"social", R"({"platform": ["linkedin"]})"},
      {"newsletter", R"({"originalContent": 5})"},
      {"newsletter", "[]"},
      {"newsletter", "không phải JSON"},
  };
  for (const auto& [kind, input] : cases) {
    SCOPED_TRACE(kind + " " + input);
    const auto result = runCli({"prompt", kind}, input);
    EXPECT_EQ(result.exitCode, 2);
    EXPECT_EQ(result.out, "");
    EXPECT_NE(result.err, "");
  }
}

}  // namespace
}  // namespace vellora
