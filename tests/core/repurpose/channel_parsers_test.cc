// The three structured parsers, each over a table of reply forms: what a real model sends
// (fenced, with prose around it), what it sends when it goes wrong (cut off, wrong types,
// prose, nothing), and the defaults and fallback records those must give.
#include <gtest/gtest.h>

#include <functional>

#include "repurpose/email_newsletter.h"
#include "repurpose/social_post.h"
#include "repurpose/video_script.h"

namespace vellora::repurpose {
namespace {

// The expected record is JSON text that is parsed before comparing, so its spacing and line breaks
// do not matter.
struct ParseCase {
  std::string name;
  std::string reply;
  std::string expected;  // the record as JSON
};

// Runs one parser over its whole table. A mismatch is reported under the case's name with the
// parsed record printed, and the remaining cases still run.
void expectRecords(const std::vector<ParseCase>& cases, const std::function<Json(std::string_view)>& parse) {
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(parse(c.reply), Json::parse(c.expected)) << parse(c.reply).dump(2);
  }
}

// What a reply that is valid JSON but has nothing usable must give. Its title differs from the one
// in videoFallback, so a failing case shows which of the two ways the parser went.
constexpr const char* kVideoDefaults =
    R"({"title": "Kịch bản Video Ngắn", "hook": "", "targetDuration": "60s", "scenes": [],
        "callToAction": "", "hashtags": []})";

// The record for a reply that cannot be read as JSON. Only the hook and the voiceover come from
// the reply; the rest is fixed text. dump() throws on ill-formed UTF-8, so callers must pass the
// repaired text.
std::string videoFallback(const std::string& hook, const std::string& voiceover) {
  Json scene = {{"sceneNumber", 1},
                {"timeRange", "0:00 - 0:60"},
                {"visualCue", "Diễn giả chia sẻ kết hợp chèn hình ảnh minh họa"},
                {"voiceover", voiceover}};
  // The scene list is made with Json::array because braces around a single Json value can be taken
  // as that value instead of a list of one.
  return Json{{"title", "Kịch bản Video Phân Cảnh"},
              {"hook", hook},
              {"targetDuration", "60s"},
              {"scenes", Json::array({scene})},
              {"callToAction", "Theo dõi để cập nhật thêm các kiến thức mới nhất!"},
              {"hashtags", {"#AIContent", "#Vellora", "#SEO"}}}
      .dump();
}

// There are three outcomes: an object keeps its usable members, other valid JSON such as a list or
// a bare text gives the defaults, and anything unreadable gives the fallback. The literal null
// goes with the unreadable replies, not with the defaults.
TEST(ParseVideoScript, ReadsEachReplyForm) {
  // The line breaks show how the two texts differ: the hook turns them into spaces, the voiceover
  // keeps them.
  const std::string prose = "Xin chào!\nĐây là kịch bản\nkhông có JSON.";
  // The expected cuts count the emoji as two units, as UTF-16 does. The hook stops at 100: 98
  // letters and a space make 99, the emoji would make 101, so it is dropped whole. The voiceover
  // stops at 500: 98 + 1 + 2 leaves room for 399 of the 600 letters.
  const std::string longProse = std::string(98, 'a') + "\n😀" + std::string(600, 'b');
  // Numbers and booleans are read as text, so 42 becomes "42" and a duration of 90 becomes "90"
  // with no unit added. Objects, lists and nulls do not turn into text: a member falls to its
  // default, and a hashtag entry is left out. Scene objects are kept as they come, unknown members
  // included.
  expectRecords(
      {
          {"fenced with prose around it",
           "Kịch bản của bạn:\n```json\n{\"title\": \"T\", \"hook\": \"H\", \"targetDuration\": "
           "\"30 giây\", \"scenes\": [{\"voiceover\": \"V\", \"sceneNumber\": 1, \"extra\": "
           "true}], \"callToAction\": \"C\", \"hashtags\": [\"#a\", \"#b\"]}\n```\nHết.",
           R"({"title": "T", "hook": "H", "targetDuration": "30 giây",
               "scenes": [{"voiceover": "V", "sceneNumber": 1, "extra": true}],
               "callToAction": "C", "hashtags": ["#a", "#b"]})"},
          {"empty title and empty scenes", R"({"title": "", "scenes": []})", kVideoDefaults},
          {"nulls everywhere",
           R"({"title": null, "hook": null, "targetDuration": null, "scenes": null, "callToAction": null, "hashtags": null})",
           kVideoDefaults},
          {"text members are not trimmed", R"({"title": "  T  ", "hook": "\n"})",
           R"({"title": "  T  ", "hook": "\n", "targetDuration": "60s", "scenes": [],
               "callToAction": "", "hashtags": []})"},
          {"wrong types", R"({"title": 42, "hook": {"x": 1}, "targetDuration": 90, "scenes": {"voiceover": "V"},
                             "callToAction": ["C"], "hashtags": ["#a", 7, null, {"t": 1}, true]})",
           R"({"title": "42", "hook": "", "targetDuration": "90", "scenes": [],
               "callToAction": "", "hashtags": ["#a", "7", "true"]})"},
          {"scene entries that are not objects are left out",
           R"({"scenes": [null, "cảnh", 3, {"visualCue": "Cận cảnh"}]})",
           R"({"title": "Kịch bản Video Ngắn", "hook": "", "targetDuration": "60s",
               "scenes": [{"visualCue": "Cận cảnh"}], "callToAction": "", "hashtags": []})"},
          {"a list instead of an object", "[1, 2]", kVideoDefaults},
          {"a bare text", R"("kịch bản")", kVideoDefaults},
          {"plain prose", prose, videoFallback("Xin chào! Đây là kịch bản không có JSON.", prose)},
          {"the JSON literal null", "null", videoFallback("null", "null")},
          {"cut off inside the scenes", R"({"title": "T", "scenes": [{"voiceover": "Xin)",
           videoFallback(R"({"title": "T", "scenes": [{"voiceover": "Xin)",
                         R"({"title": "T", "scenes": [{"voiceover": "Xin)")},
          {"empty reply", "", videoFallback("", "")},
          {"cuts never split a character", longProse,
           videoFallback(std::string(98, 'a') + " ", std::string(98, 'a') + "\n😀" + std::string(399, 'b'))},
          {"ill-formed bytes read as replacement characters", "ab\xff",
           videoFallback("ab\xEF\xBF\xBD", "ab\xEF\xBF\xBD")},
      },
      [](std::string_view reply) { return toJson(parseVideoScript(reply)); });
}

// The limit is tested from both sides: 50 extra levels inside a scene must still parse, while
// 200000 must end in the fallback record without exhausting the stack.
TEST(ParseVideoScript, AReplyNestedDeeperThanAnyRecordReadsAsNotJson) {
  // Builds balanced, valid JSON, so depth alone can be the reason for refusing it.
  const auto nested = [](int levels) {
    return "{\"scenes\": [{\"voiceover\": \"V\", \"x\": " + std::string(levels, '[') + std::string(levels, ']') + "}]}";
  };
  const VideoScript kept = parseVideoScript(nested(50));
  // Ends the test here if the list is empty, since the next line indexes its first entry.
  ASSERT_EQ(kept.scenes.size(), 1u);
  EXPECT_EQ(kept.scenes[0]["voiceover"], "V");

  const std::string deep = nested(200000);
  const VideoScript fallback = parseVideoScript(deep);
  EXPECT_EQ(fallback.title, "Kịch bản Video Phân Cảnh");
  // The reply is plain ASCII, so bytes and counted characters agree and substr gives the same
  // 500-character cut as the parser.
  EXPECT_EQ(fallback.scenes[0]["voiceover"], deep.substr(0, 500));
  // The fallback holds the nested reply as a string and not as nested values, so writing it out
  // does not go deep.
  EXPECT_NO_THROW(toJson(fallback).dump());
}

// The choice is made scene by scene: a voiceover that is not empty, else the visual cue, else
// nothing. In the second case the first scene has only the cue A, the second has an empty
// voiceover and gives B, and the third speaks C and ignores D, hence "ABC".
TEST(ParseVideoScript, SpokenTextTakesVoiceoverElseVisualCuePerScene) {
  struct Case {
    std::string name, reply, spoken;
  };
  const std::vector<Case> cases = {
      {"voiceovers joined with no separator", R"({"scenes": [{"voiceover": "Một "}, {"voiceover": "hai"}]})",
       "Một hai"},
      {"visual cue where the voiceover is missing or empty",
       R"({"scenes": [{"visualCue": "A"}, {"voiceover": "", "visualCue": "B"}, {"voiceover": "C", "visualCue": "D"}]})",
       "ABC"},
      {"scenes with neither", R"({"scenes": [{"sceneNumber": 1}, {"voiceover": null}]})", ""},
      {"no scenes", R"({"title": "T", "scenes": []})", ""},
      {"the fallback speaks the reply", "chỉ văn xuôi", "chỉ văn xuôi"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // For prose the scenes come from the fallback record, and only its voiceover is spoken; its
    // fixed cue, hook and call to action stay out.
    EXPECT_EQ(videoScriptSpokenText(parseVideoScript(c.reply)), c.spoken);
  }
}

// Given for valid JSON without usable members. The hook and body stay empty here, unlike in the
// fallback, so filler text does not pass for the model's own.
constexpr const char* kSocialDefaults =
    R"({"platform": "facebook", "hook": "", "body": "", "callToAction": "", "hashtags": []})";

// Only the body comes from the reply, spaces and line breaks included; the hook, call to action
// and hashtags are fixed texts.
std::string socialFallback(const std::string& body) {
  return Json{{"platform", "facebook"},
              {"hook", "Khám phá giải pháp mới cùng Vellora 🚀"},
              {"body", body},
              {"callToAction", "Bạn nghĩ sao về điều này? Hãy để lại bình luận bên dưới nhé!"},
              {"hashtags", {"#Vellora", "#AIWriting", "#SEO"}}}
      .dump();
}

TEST(ParseSocialPost, ReadsEachReplyForm) {
  // Null and an empty string both lead to the default. Hashtags must come as a list: the text "#a
  // #b" is not split and gives none. In "} lạ {" the last closing brace precedes the first opening
  // one, so there is no object to cut out and the whole reply becomes the body.
  expectRecords(
      {
          {"fenced with prose around it",
           "Bài đăng:\n```json\n{\"platform\": \"linkedin\", \"hook\": \"H\", \"body\": \"B\\n• x\", "
           "\"callToAction\": \"C\", \"hashtags\": [\"#a\"]}\n```\nThế thôi.",
           R"({"platform": "linkedin", "hook": "H", "body": "B\n• x", "callToAction": "C", "hashtags": ["#a"]})"},
          {"empty members take the defaults",
           R"({"platform": "", "hook": "", "body": "", "callToAction": null, "hashtags": "#a #b"})", kSocialDefaults},
          {"an empty hashtag list stays empty", R"({"body": "B", "hashtags": []})",
           R"({"platform": "facebook", "hook": "", "body": "B", "callToAction": "", "hashtags": []})"},
          {"a number instead of an object", "12", kSocialDefaults},
          {"prose keeps the whole reply untrimmed", "  Chỉ là văn xuôi.\n", socialFallback("  Chỉ là văn xuôi.\n")},
          {"a closing brace before the only opening one", "} lạ {", socialFallback("} lạ {")},
          {"cut off in the body", "```json\n{\"body\": \"Mở đầu", socialFallback("```json\n{\"body\": \"Mở đầu")},
          {"empty reply", "", socialFallback("")},
      },
      [](std::string_view reply) { return toJson(parseSocialPost(reply)); });
}

// The subject, button text and sign-off all differ from those in kNewsletterDefaults, so the two
// records cannot be confused in a failing case.
std::string newsletterFallback(const std::string& body) {
  return Json{{"subjectLines", {"Bản tin kiến thức SEO & AI hữu ích"}},
              {"previewText", "Khám phá ngay bài phân tích mới nhất..."},
              {"greeting", "Chào bạn,"},
              {"body", body},
              {"callToAction", {{"buttonText", "Đọc bài viết chi tiết"}, {"targetUrlHint", "#"}}},
              {"signOff", "Trân trọng, Đội ngũ phát triển."}}
      .dump();
}

// Unlike in the social defaults, an empty greeting or sign-off is replaced by fixed text, and a
// missing subject list gets one ready-made line.
constexpr const char* kNewsletterDefaults =
    R"({"subjectLines": ["Bản tin đặc biệt từ Vellora"], "previewText": "", "greeting": "Chào bạn,",
        "body": "", "callToAction": {"buttonText": "Đọc chi tiết", "targetUrlHint": "#"},
        "signOff": "Chúc bạn một ngày làm việc hiệu quả!"})";

TEST(ParseNewsletter, ReadsEachReplyForm) {
  // The call to action has two rules: missing or null, it takes the default button; present in any
  // other form, it is used as it stands, so an empty object member or a bare text leaves
  // "buttonText" and "targetUrlHint" empty. Subject lines follow a similar split: an empty list
  // stays empty, while the text "S" is no list and takes the default line.
  expectRecords(
      {
          {"fenced with prose around it",
           "Email:\n```json\n{\"subjectLines\": [\"S1\", \"S2\", \"S3\"], \"previewText\": \"P\", "
           "\"greeting\": \"Hi,\", \"body\": \"B\", \"callToAction\": {\"targetUrlHint\": \"/x\", "
           "\"buttonText\": \"Go\"}, \"signOff\": \"Bye\"}\n```\nxong",
           R"({"subjectLines": ["S1", "S2", "S3"], "previewText": "P", "greeting": "Hi,", "body": "B",
               "callToAction": {"buttonText": "Go", "targetUrlHint": "/x"}, "signOff": "Bye"})"},
          {"missing members take the defaults", "{}", kNewsletterDefaults},
          {"null call to action takes the default button", R"({"callToAction": null})", kNewsletterDefaults},
          {"an empty subject list stays empty", R"({"subjectLines": [], "body": "B"})",
           R"({"subjectLines": [], "previewText": "", "greeting": "Chào bạn,", "body": "B",
               "callToAction": {"buttonText": "Đọc chi tiết", "targetUrlHint": "#"},
               "signOff": "Chúc bạn một ngày làm việc hiệu quả!"})"},
          {"a call to action is taken as it comes, missing members empty",
           R"({"subjectLines": "S", "callToAction": {"buttonText": ""}, "greeting": "", "signOff": ""})",
           R"({"subjectLines": ["Bản tin đặc biệt từ Vellora"], "previewText": "", "greeting": "Chào bạn,",
               "body": "", "callToAction": {"buttonText": "", "targetUrlHint": ""},
               "signOff": "Chúc bạn một ngày làm việc hiệu quả!"})"},
          {"a call to action that is not an object has empty members",
           R"({"callToAction": "Đọc ngay", "subjectLines": ["S", 2, ["x"]]})",
           R"({"subjectLines": ["S", "2"], "previewText": "", "greeting": "Chào bạn,", "body": "",
               "callToAction": {"buttonText": "", "targetUrlHint": ""},
               "signOff": "Chúc bạn một ngày làm việc hiệu quả!"})"},
          {"a list instead of an object", R"(["S1"])", kNewsletterDefaults},
          {"prose keeps the whole reply untrimmed", "\nThư gửi bạn ", newsletterFallback("\nThư gửi bạn ")},
          {"trailing comma is not strict JSON", R"({"body": "B",})", newsletterFallback(R"({"body": "B",})")},
          {"the JSON literal null in a fence", "```json\nnull\n```", newsletterFallback("```json\nnull\n```")},
          {"empty reply", "", newsletterFallback("")},
      },
      [](std::string_view reply) { return toJson(parseNewsletter(reply)); });
}

}  // namespace
}  // namespace vellora::repurpose
