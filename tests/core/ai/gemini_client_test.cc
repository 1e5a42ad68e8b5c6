/*
 * Checks how GeminiClient picks, rotates and reports API keys, and how it words its results and
 * failures. The client tests make real HTTP requests to a FakeGemini on the local machine, which
 * answers by key and records what arrives, so a test can compare the keys tried with the text,
 * error and rotation notices the caller got. A server's replies have to be set before the call
 * that needs them, since a key without one is answered with 401. The failover rules sit in one
 * parameterised table run through call(), while later tests pin the request body, listener order,
 * model listing and key test. The quota classifier and the settings helpers are pure functions,
 * tested without a server.
 */
#include "ai/gemini_client.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "ai/key_pool.h"
#include "fake_gemini.h"
#include "text/failure_sentences.h"
#include "text/json.h"
#include "text/user_error.h"

namespace vellora::ai {
namespace {

using ::testing::ElementsAre;
using testing::FakeGemini;
using ::testing::HasSubstr;
using ::testing::Not;
using testing::Reply;
using testing::textReply;

// Error bodies echo the key they were sent with, as some gateways do.
Reply quota(const std::string& key) {
  // The raw string is closed around the key so that the key lands inside the message. The same
  // body with the key replaced by [ẩn] is what the details are expected to hold, see
  // kQuotaBodyShown.
  return {429,
          R"({"error":{"code":429,"message":"Quota exceeded for key )" + key + R"(","status":"RESOURCE_EXHAUSTED"}})"};
}
// The status is 200, yet the client gets no usable response: the fake promises 64 bytes of body
// and closes the connection before sending them.
const Reply kDead{200, "", true};
// Valid JSON with a success status but an empty parts array, so the failure lies in the content
// and not in the transport or the status.
const Reply kNoText{200, R"({"candidates":[{"content":{"parts":[]}}]})", false};

// Keeps only the parts of a KeyRotation that a table row spells out. The defaulted comparison is
// what lets EXPECT_EQ compare whole vectors of rotations.
struct Rotation {
  int previousIndex;
  int nextIndex;
  std::string reason;
  bool operator==(const Rotation&) const = default;
};
// GoogleTest finds this by argument-dependent lookup, so it must stay in the same namespace as
// Rotation. A mismatch then prints as "1->2 Quota Exceeded" instead of raw bytes.
void PrintTo(const Rotation& r, std::ostream* os) { *os << r.previousIndex << "->" << r.nextIndex << " " << r.reason; }

// One generateText call against the fake server, with everything it told the outside.
struct CallRecord {
  // Stays empty when the call throws, so comparing both text and error tells success from failure.
  std::string text;
  std::string error;  // empty on success
  // Filled from the same UserError as the error, and empty on success.
  std::string details;
  std::vector<Rotation> broadcasts;
  std::vector<std::pair<int, std::string>> callbacks;  // (nextIndex, nextKey)
  std::vector<std::string> logLines;
};

// Takes the options by value because it replaces onKeyRotate with its own recorder; a listener set
// by the test would be lost. The hooks hold references to the local record, which works because
// the client that calls them lives only inside this function. Only UserError is turned into a
// record: another exception type would escape and fail the test.
CallRecord call(FakeGemini& server, GeminiRequestOptions options, const std::string& prompt = "viết gì đó") {
  CallRecord record;
  GeminiClientHooks hooks;
  hooks.diagnosticLog = [&](const std::string& line) { record.logLines.push_back(line); };
  hooks.keyRotated = [&](const KeyRotation& r) {
    record.broadcasts.push_back({r.previousIndex, r.nextIndex, r.reason});
  };
  // The client announces a rotation in two ways, through the hook given at construction and
  // through this per-call callback. They are recorded separately so a test can check that they
  // agree.
  options.onKeyRotate = [&](int next, const std::string& key, const std::string&) {
    record.callbacks.emplace_back(next, key);
  };
  const GeminiClient client(net::makeCurlHttpClient(), server.url(), hooks);
  try {
    record.text = client.generateText(prompt, options);
  } catch (const UserError& e) {
    record.error = e.what();
    record.details = e.details();
  }
  return record;
}

// Three distinct values, so the order recorded by the server shows which pool entry was asked at
// each step.
const std::string kA = "AIzaKeyA-1111", kB = "AIzaKeyB-2222", kC = "AIzaKeyC-3333";

struct FailoverCase {
  // Becomes part of the generated test name, so it has to be unique in the table and made of
  // letters, digits and underscores.
  const char* name;
  // The pool as handed to the client, blank entries included.
  std::vector<std::string> keys;
  // Counts from zero over the entries left once blank ones are dropped: with {"  ", kA, "", kB}
  // and index 1 the call starts at kB. An index past the end starts at the first key.
  int activeKeyIndex;
  // A key left out here gets the fake's 401, so a row lists just the keys it expects to be asked,
  // or adds one whose reply "never" would give away a wrong extra attempt.
  std::vector<std::pair<std::string, Reply>> behaviour;
  std::vector<std::string> expectedTried;
  std::vector<Rotation> expectedRotations;
  std::string expectedText;          // when the call succeeds
  std::string expectedError;         // exact, when the call fails; "*" means any transport message
  // Rows that omit it expect empty details, which holds for successes and for failures where the
  // API sent no error status.
  std::string expectedDetails = {};  // what the API said, as it said it
};

// Has no state of its own; it exists to tie the parameter type to the test below.
class Failover : public ::testing::TestWithParam<FailoverCase> {};

// Runs one table row: scripts the server, makes a single call, then compares the keys asked, the
// two kinds of rotation notice and the final outcome.
TEST_P(Failover, TriesKeysInPoolOrderAndReportsEachRotation) {
  const FailoverCase& c = GetParam();
  FakeGemini server;
  for (const auto& [key, reply] : c.behaviour) server.on(key, reply);
  GeminiRequestOptions options;
  options.apiKeys = c.keys;
  options.activeKeyIndex = c.activeKeyIndex;

  const CallRecord record = call(server, options);

  EXPECT_EQ(server.keysTried(), c.expectedTried);
  EXPECT_EQ(record.broadcasts, c.expectedRotations);
  // Has to be an ASSERT, because the loop below indexes expectedRotations by the callback count
  // and would read past its end if the sizes differed.
  ASSERT_EQ(record.callbacks.size(), c.expectedRotations.size());
  for (std::size_t i = 0; i < record.callbacks.size(); ++i) {
    // The expected index is used directly on the row's own keys, while the client counts without
    // blanks. A row that expects rotations therefore must not contain blank keys, or the two
    // numberings drift apart.
    const int next = c.expectedRotations[i].nextIndex;
    EXPECT_EQ(record.callbacks[i], std::make_pair(next, c.keys[next]));
  }
  EXPECT_EQ(record.text, c.expectedText);
  // Transport wording varies with the library and platform, so such a row only requires some
  // message that isn't phrased as an API status error. Its details go unchecked.
  if (c.expectedError == "*") {
    EXPECT_FALSE(record.error.empty());
    EXPECT_THAT(record.error, Not(HasSubstr("Gemini API Error")));
  } else {
    EXPECT_EQ(record.error, c.expectedError);
    EXPECT_EQ(record.details, c.expectedDetails);
  }
}

// What quota() returns once the key has been hidden; it must be kept in step with that body.
const std::string kQuotaBodyShown =
    R"({"error":{"code":429,"message":"Quota exceeded for key [ẩn]","status":"RESOURCE_EXHAUSTED"}})";
const std::string kQuotaSentence(text::failureSentence(text::FailureKind::kQuota));

// A quota reply moves to the next key, wrapping at the end. Another failure ends the call unless a
// quota reply came earlier in it; then it moves on too, with the reason "Quota or Network
// Failover". Each key gets one attempt: starting at index 1 of three, the order is 1, 2, 0, which
// makes two rotations, and the call fails rather than return to 1. When the last key fails for
// another reason, that reason is the error shown, not the quota sentence.
INSTANTIATE_TEST_SUITE_P(
    GeminiClient, Failover,
    ::testing::Values(FailoverCase{"every_key_out_of_quota_wraps_around_from_the_start_index",
                                   {kA, kB, kC},
                                   1,
                                   {{kA, quota(kA)}, {kB, quota(kB)}, {kC, quota(kC)}},
                                   {kB, kC, kA},
                                   {{1, 2, "Quota Exceeded"}, {2, 0, "Quota Exceeded"}},
                                   "",
                                   kQuotaSentence,
                                   "Gemini API Error (429): " + kQuotaBodyShown},
                      FailoverCase{"a_single_key_out_of_quota_fails_without_rotation",
                                   {kA},
                                   0,
                                   {{kA, quota(kA)}},
                                   {kA},
                                   {},
                                   "",
                                   kQuotaSentence,
                                   "Gemini API Error (429): " + kQuotaBodyShown},
                      FailoverCase{"a_start_index_past_the_pool_starts_at_the_first_key",
                                   {kA, kB, kC},
                                   7,
                                   {{kA, textReply("xin chào")}},
                                   {kA},
                                   {},
                                   "xin chào",
                                   ""},
                      FailoverCase{"blank_entries_are_dropped_before_indexing",
                                   {"  ", kA, "", kB},
                                   1,
                                   {{kB, textReply("B")}},
                                   {kB},
                                   {},
                                   "B",
                                   ""},
                      FailoverCase{"quota_named_in_capitals_under_another_status_fails_over",
                                   {kA, kB},
                                   0,
                                   {{kA, {400, R"({"status":"RESOURCE_EXHAUSTED"})"}}, {kB, textReply("ok")}},
                                   {kA, kB},
                                   {{0, 1, "Quota Exceeded"}},
                                   "ok",
                                   ""},
                      FailoverCase{
                          "an_api_not_enabled_refusal_that_mentions_quota_ends_the_call",
                          {kA, kB},
                          0,
                          {{kA, {403, "Generative Language API has not been used in project 1; quota n/a"}},
                           {kB, textReply("never")}},
                          {kA},
                          {},
                          "",
                          std::string(text::failureSentence(text::FailureKind::kKeyRefused)),
                          "Gemini API Error (403): Generative Language API has not been used in project 1; quota n/a"},
                      FailoverCase{"a_plain_error_status_ends_the_call",
                                   {kA, kB},
                                   0,
                                   {{kA, {500, "boom"}}},
                                   {kA},
                                   {},
                                   "",
                                   std::string(text::failureSentence(text::FailureKind::kServerBusy)),
                                   "Gemini API Error (500): boom"},
                      FailoverCase{"no_response_before_any_quota_reply_ends_the_call",
                                   {kA, kB},
                                   0,
                                   {{kA, kDead}, {kB, textReply("never")}},
                                   {kA},
                                   {},
                                   "",
                                   "*"},
                      FailoverCase{"no_response_after_a_quota_reply_moves_on",
                                   {kA, kB, kC},
                                   0,
                                   {{kA, quota(kA)}, {kB, kDead}, {kC, textReply("từ key 3")}},
                                   {kA, kB, kC},
                                   {{0, 1, "Quota Exceeded"}, {1, 2, "Quota or Network Failover"}},
                                   "từ key 3",
                                   ""},
                      FailoverCase{"a_reply_without_text_after_a_quota_reply_moves_on",
                                   {kA, kB, kC},
                                   2,
                                   {{kC, quota(kC)}, {kA, kNoText}, {kB, textReply("B")}},
                                   {kC, kA, kB},
                                   {{2, 0, "Quota Exceeded"}, {0, 1, "Quota or Network Failover"}},
                                   "B",
                                   ""},
                      FailoverCase{"the_last_key_failing_after_quota_ends_with_its_own_message",
                                   {kA, kB},
                                   0,
                                   {{kA, quota(kA)}, {kB, kNoText}},
                                   {kA, kB},
                                   {{0, 1, "Quota Exceeded"}},
                                   "",
                                   "Không nhận được nội dung phản hồi từ Gemini API."},
                      FailoverCase{"a_reply_without_text_on_the_only_attempt",
                                   {kA},
                                   0,
                                   {{kA, kNoText}},
                                   {kA},
                                   {},
                                   "",
                                   "Không nhận được nội dung phản hồi từ Gemini API."},
                      FailoverCase{"a_success_body_that_is_not_json",
                                   {kA, kB},
                                   0,
                                   {{kA, {200, "<html>", false}}},
                                   {kA},
                                   {},
                                   "",
                                   "Phản hồi của Gemini API không phải JSON hợp lệ."}),
    [](const auto& info) { return std::string(info.param.name); });

// Both sources of a key are blank here, so the single key can't stand in for the pool and the call
// has to fail locally.
TEST(GeminiClient, APoolOfBlankKeysFailsBeforeAnyRequest) {
  FakeGemini server;
  GeminiRequestOptions options;
  // The last entry holds a tab and a no-break space, so blankness has to cover Unicode spaces as
  // well as ASCII ones.
  options.apiKeys = {" ", "", "\t\u00a0"};
  options.apiKey = "  ";
  const CallRecord record = call(server, options);
  EXPECT_EQ(record.error, "Vui lòng cài đặt ít nhất một Google Gemini API Key trong phần Cài Đặt.");
  EXPECT_TRUE(server.requests().empty());
}

// The padded key must reach the server trimmed: the fake looks keys up by exact value and would
// answer 401 to one with spaces.
TEST(GeminiClient, TheSingleKeyStandsInForAnEmptyPool) {
  FakeGemini server;
  server.on(kA, textReply("một"));
  GeminiRequestOptions options;
  options.apiKey = "  " + kA + " ";
  EXPECT_EQ(call(server, options).text, "một");
  EXPECT_THAT(server.keysTried(), ElementsAre(kA));
}

// The reply's outer spaces and newline must come back untouched, since trimming is not this call's
// job. The key must not appear in the path; the fake reads it from the x-goog-api-key header.
TEST(GeminiClient, SendsThePromptAsTheOnlyPartWithTheFixedSettings) {
  FakeGemini server;
  server.on(kA, textReply("  trả lời có khoảng trắng \n"));
  GeminiRequestOptions options;
  options.apiKeys = {kA};
  options.jsonMode = true;
  const CallRecord record = call(server, options, "Lập dàn ý");
  EXPECT_EQ(record.text, "  trả lời có khoảng trắng \n");

  ASSERT_EQ(server.requests().size(), 1u);
  const auto request = server.requests()[0];
  EXPECT_EQ(request.path, "/v1beta/models/gemini-2.5-pro:generateContent");
  EXPECT_THAT(request.path, Not(HasSubstr(kA)));
  // Comparing parsed values makes member order irrelevant but still fails on an extra or absent
  // member.
  EXPECT_EQ(Json::parse(request.body), Json::parse(R"({"contents":[{"parts":[{"text":"Lập dàn ý"}]}],)"
                                                   R"("generationConfig":{"temperature":0.7,"maxOutputTokens":8192,)"
                                                   R"("responseMimeType":"application/json"}})"));

  // Without JSON mode the responseMimeType member must be absent altogether. The server keeps
  // recording across calls, so this second request is at index 1.
  options.jsonMode = false;
  options.model = "gemini-2.0-flash";
  call(server, options);
  const auto plain = server.requests()[1];
  EXPECT_EQ(plain.path, "/v1beta/models/gemini-2.0-flash:generateContent");
  EXPECT_FALSE(Json::parse(plain.body)["generationConfig"].contains("responseMimeType"));
}

// Looks at the target as sent, because the recorded path is already decoded and would hide the
// escaping. Left raw, the slashes would change the route, "?" would start a query and "#" would
// start a fragment. Dots need no escape once the slashes are encoded, so ".." stays as it is.
TEST(GeminiClient, AModelIdCannotLeaveItsPathSegment) {
  FakeGemini server;
  server.on(kA, textReply("x"));
  GeminiRequestOptions options;
  options.apiKeys = {kA};
  options.model = "../../v1/files?x=#";
  call(server, options);
  ASSERT_EQ(server.requests().size(), 1u);
  EXPECT_EQ(server.requests()[0].target, "/v1beta/models/..%2F..%2Fv1%2Ffiles%3Fx%3D%23:generateContent");
}

// Log lines number keys from 1 while callbacks and hooks use indexes from 0, so the move from
// index 0 to 1 reads as #1 to #2. The second line has the connection wording because kB drops the
// connection, and it moves on only because kA had already reported quota. Exact matching also
// proves that no key text gets into the log.
TEST(GeminiClient, WritesOneWarningLinePerRotationWithKeyNumbersOnly) {
  FakeGemini server;
  server.on(kA, quota(kA));
  server.on(kB, kDead);
  server.on(kC, textReply("ok"));
  GeminiRequestOptions options;
  options.apiKeys = {kA, kB, kC};
  const CallRecord record = call(server, options);
  EXPECT_THAT(record.logLines,
              ElementsAre("[Gemini Auto Failover] Key #1 hết hạn ngạch (429/Quota). Tự động chuyển sang Key #2...",
                          "[Gemini Auto Failover] Lỗi kết nối key #2. Tự động chuyển sang Key #3..."));
}

// One listener throws a std::exception type and the other a plain int, so catching std::exception
// alone would not be enough to keep the call going.
TEST(GeminiClient, ThrowingListenersDoNotStopTheFailover) {
  FakeGemini server;
  server.on(kA, quota(kA));
  server.on(kB, textReply("vẫn chạy"));
  GeminiClientHooks hooks;
  hooks.diagnosticLog = [](const std::string&) {};
  hooks.keyRotated = [](const KeyRotation&) { throw std::runtime_error("listener"); };
  // The extra slash checks that the base URL is normalised: a doubled slash would miss the fake's
  // route and the call would fail.
  const GeminiClient client(net::makeCurlHttpClient(), server.url() + "/", hooks);
  GeminiRequestOptions options;
  options.apiKeys = {kA, kB};
  options.onKeyRotate = [](int, const std::string&, const std::string&) { throw 42; };
  EXPECT_EQ(client.generateText("p", options), "vẫn chạy");
}

// A caller that saves the active key on rotation relies on this order: the per-call callback comes
// first, then the hook, and only then the request with the new key.
TEST(GeminiClient, TheRotationIsToldBeforeTheNextKeyIsTried) {
  FakeGemini server;
  server.on(kA, quota(kA));
  server.on(kB, textReply("ok"));
  std::vector<std::string> order;
  // Runs on the server thread before the reply goes out, so the entry for a request is in place
  // before the client can react to its answer.
  server.onRequest([&](const testing::RecordedRequest& r) { order.push_back("request " + r.apiKey); });
  GeminiClientHooks hooks;
  hooks.diagnosticLog = [](const std::string&) {};
  hooks.keyRotated = [&](const KeyRotation& r) { order.push_back("broadcast " + r.nextKey); };
  GeminiRequestOptions options;
  options.apiKeys = {kA, kB};
  options.onKeyRotate = [&](int, const std::string& key, const std::string&) { order.push_back("callback " + key); };
  GeminiClient(net::makeCurlHttpClient(), server.url(), hooks).generateText("p", options);
  EXPECT_THAT(order, ElementsAre("request " + kA, "callback " + kB, "broadcast " + kB, "request " + kB));
}

// Status 429 is enough even with no text; under another status the text decides, in either letter
// case. The two 403 rows about an unused API mark the boundary: a mere mention of a quota page is
// not a quota error, but the capitalised one that says "quota exceeded" is.
TEST(IsQuotaError, ClassifiesStatusAndText) {
  struct Case {
    long status;
    const char* text;
    bool quota;
  };
  const Case cases[] = {
      {429, "", true},
      {400, "RESOURCE_EXHAUSTED", true},
      {400, "Quota Exceeded for metric", true},
      {400, "rate_limit_exceeded", true},
      {403, "You are OUT OF QUOTA", true},
      {403, "daily quota reached", true},
      {403, "Generative Language API has not been used in project 12 (quota page)", false},
      {403, "GENERATIVE LANGUAGE API HAS NOT BEEN USED; quota exceeded", true},
      {500, "internal", false},
      {0, "", false},
  };
  for (const auto& c : cases) EXPECT_EQ(isQuotaError(c.status, c.text), c.quota) << c.status << " " << c.text;
}

// An explicit active key wins over the list. Otherwise the entry at the index is used, and an
// empty entry or an index outside the list, negative included, falls back to the first one. An
// empty list gives an empty string, not an error.
TEST(KeyPoolSettings, CurrentApiKeyAndResolvedModel) {
  EXPECT_EQ(currentApiKey("active", {"a", "b"}, 1), "active");
  EXPECT_EQ(currentApiKey("", {"a", "b"}, 1), "b");
  EXPECT_EQ(currentApiKey("", {"a", ""}, 1), "a");
  EXPECT_EQ(currentApiKey("", {"a", "b"}, 5), "a");
  EXPECT_EQ(currentApiKey("", {"a", "b"}, -1), "a");
  EXPECT_EQ(currentApiKey("", {}, 0), "");

  // The second argument counts only when the first is "custom"; if it is then empty, the default
  // model is used.
  EXPECT_EQ(resolveModelId("custom", ""), "gemini-2.5-pro");
  EXPECT_EQ(resolveModelId("custom", "gemini-exp-1206"), "gemini-exp-1206");
  EXPECT_EQ(resolveModelId("gemini-1.5-pro", "ignored"), "gemini-1.5-pro");
}

TEST(RequireAiText, RefusesTextOfWhiteSpaceOnly) {
  // The last sample is made of a no-break space, an ideographic space and a byte order mark, which
  // an ASCII-only whitespace test would let through as content.
  for (const char* blank : {"", "  \n\t", "\u00a0\u3000\ufeff"}) {
    EXPECT_THROW(requireAiText(blank), UserError) << blank;
  }
  EXPECT_NO_THROW(requireAiText(" a "));
  try {
    requireAiText(" ");
  } catch (const UserError& e) {
    EXPECT_STREQ(e.what(), "AI chưa trả về nội dung. Vui lòng thử lại.");
  }
}

// Of five entries three survive: the embedding model lacks generateContent and the last has no
// name. The "models/" prefix is cut from ids, while "tunedModels/other" keeps its own.
TEST(ListModels, KeepsGenerativeModelsInOrderWithTheirLabels) {
  FakeGemini server;
  server.onList({200, R"({"models":[
      {"name":"models/gemini-2.5-flash-pro-x","displayName":"Both","supportedGenerationMethods":["generateContent"]},
      {"name":"models/embedding-001","supportedGenerationMethods":["embedContent"]},
      {"name":"models/gemini-1.5-pro","displayName":"Gemini 1.5 Pro","description":"Sâu.",
       "supportedGenerationMethods":["countTokens","generateContent"]},
      {"name":"tunedModels/other","supportedGenerationMethods":["generateContent"]},
      {"displayName":"no name","supportedGenerationMethods":["generateContent"]}
    ],"nextPageToken":"p2"})"});
  const GeminiClient client(net::makeCurlHttpClient(), server.url());
  const auto models = client.listModels(kA);
  ASSERT_EQ(models.size(), 3u);
  EXPECT_EQ(models[0].id, "gemini-2.5-flash-pro-x");
  EXPECT_EQ(models[0].name, "Both (gemini-2.5-flash-pro-x)");
  // The id contains both "flash" and "pro", so this fixes which one wins. An id with neither gets
  // the "Gemini" badge, as models[2] shows.
  EXPECT_EQ(models[0].badge, "Flash");
  EXPECT_EQ(models[0].description, "Mã mô hình chính thức: gemini-2.5-flash-pro-x");
  EXPECT_EQ(models[1].badge, "Pro");
  EXPECT_EQ(models[1].description, "Sâu.");
  EXPECT_EQ(models[2].id, "tunedModels/other");
  EXPECT_EQ(models[2].name, "tunedModels/other");
  EXPECT_EQ(models[2].badge, "Gemini");
  // The reply carries a nextPageToken, yet a single request is expected: the listing stops at the
  // first page.
  ASSERT_EQ(server.requests().size(), 1u);
  EXPECT_EQ(server.requests()[0].path, "/v1beta/models");
  EXPECT_EQ(server.requests()[0].apiKey, kA);
}

TEST(ListModels, ARefusalCarriesTheRedactedBody) {
  FakeGemini server;
  server.onList({403, "bad key " + kA});
  const GeminiClient client(net::makeCurlHttpClient(), server.url());
  try {
    client.listModels(kA);
    // Reached only if no exception came; without it a listing that wrongly succeeded would pass
    // unnoticed.
    FAIL();
  } catch (const UserError& e) {
    EXPECT_EQ(e.what(), "Không thể lấy danh sách model (403): " +
                            std::string(text::failureSentence(text::FailureKind::kKeyRefused)));
    EXPECT_EQ(e.details(), "Gemini API Error (403): bad key [ẩn]");
  }
  // A success reply without a models member counts as an empty list, not as an error.
  server.onList({200, R"({"nextPageToken":"x"})"});
  EXPECT_TRUE(client.listModels(kA).empty());
}

// Every outcome comes back as a result value, including a failed connection, so callers don't need
// a try block for these cases.
TEST(TestApiKey, ReportsEachOutcome) {
  FakeGemini server;
  // A key test is judged by the status: this body would make generateText fail as invalid JSON,
  // but here it still counts as success.
  server.on(kA, {200, "not even json"});
  server.on(kB, {400, kB + std::string(200, 'x')});
  const GeminiClient client(net::makeCurlHttpClient(), server.url());

  const auto good = client.testApiKey(kA, "gemini-1.5-flash");
  EXPECT_TRUE(good.success);
  EXPECT_EQ(good.message, "Hoạt động tốt! API đã phản hồi thành công.");
  EXPECT_EQ(server.requests()[0].path, "/v1beta/models/gemini-1.5-flash:generateContent");
  EXPECT_EQ(Json::parse(server.requests()[0].body),
            Json::parse(R"({"contents":[{"parts":[{"text":"Respond with OK"}]}]})"));

  const auto refused = client.testApiKey(kB, "gemini-1.5-flash");
  EXPECT_FALSE(refused.success);
  // One line, whatever the reply: all of it in the details, its key hidden.
  EXPECT_EQ(refused.message, "Lỗi (400): " + std::string(text::failureSentence(text::FailureKind::kRefused)));
  // The 200 trailing characters show that a long body is kept whole in the details, with just the
  // key replaced.
  EXPECT_EQ(refused.details, "Gemini API Error (400): [ẩn]" + std::string(200, 'x'));

  const GeminiClient offline(net::makeCurlHttpClient(),
                             "http://127.0.0.1:" + std::to_string(vellora::testing::closedPort()));
  const auto unreachable = offline.testApiKey(kA, "gemini-1.5-flash");
  EXPECT_FALSE(unreachable.success);
  EXPECT_EQ(unreachable.message,
            "Không thể kết nối: " + std::string(text::failureSentence(text::FailureKind::kNoConnection)));
  // The transport's own wording is not fixed, so it is only required to be present.
  EXPECT_THAT(unreachable.details, Not(::testing::IsEmpty()));
}

}  // namespace
}  // namespace vellora::ai
