// Gemini calls against servers that never finish their reply, and keys that cannot be sent.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "ai/gemini_client.h"
#include "fake_gemini.h"
#include "support/hostile_server.h"
#include "support/short_timeout_http_client.h"
#include "text/failure_sentences.h"
#include "text/user_error.h"

namespace vellora::ai {
namespace {

using vellora::testing::HostileServer;
using vellora::testing::ShortTimeoutHttpClient;
using Mode = HostileServer::Mode;

constexpr const char* kKey = "AIzaHOSTILE-0001";

GeminiClientHooks quietHooks() {
  GeminiClientHooks hooks;
  // Only the log hook is replaced here, with a lambda that drops each line. The remaining hooks
  // keep the values GeminiClientHooks gives them.
  hooks.diagnosticLog = [](const std::string&) {};
  return hooks;
}

// Each of the three calls, as the message the user sees.
std::vector<std::pair<const char*, std::function<std::string(const GeminiClient&)>>> everyCall() {
  // The order is part of the contract: EveryCallEndsWithinItsLimitsWithItsFailureText looks up the
  // expected limits and message prefix by the same index, so a new call needs an entry at the same
  // place in both of its arrays.
  return {
      {"generate",
       [](const GeminiClient& client) {
         GeminiRequestOptions options;
         options.apiKeys = {kKey};
         try {
           return client.generateText("Viết", options);
         } catch (const UserError& e) {
           return std::string(e.what());
         }
       }},
      {"list models",
       [](const GeminiClient& client) {
         try {
           (void)client.listModels(kKey);
           // A call that succeeds gives a text that matches no expected failure, so the comparison
           // in the test fails instead of passing by accident.
           return std::string("listed");
         } catch (const UserError& e) {
           return std::string(e.what());
         }
       }},
      {"key test", [](const GeminiClient& client) { return client.testApiKey(kKey, "").message; }},
  };
}

TEST(GeminiHostileServers, EveryCallEndsWithinItsLimitsWithItsFailureText) {
  struct Server {
    const char* what;
    Mode mode;
    // Selects the expected sentence: true means the call ends on its time limit, false means it
    // ends because the body outgrew its byte limit.
    bool timesOut;
  };
  const Server servers[] = {
      {"silent", Mode::kSilent, true},
      {"drip-feeding", Mode::kDripFeed, true},
      {"gzip bomb", Mode::kGzipBomb, false},
      {"endless body", Mode::kEndless, false},
  };
  // Both arrays run parallel to everyCall(). At index 2, the key test, the failure is wrapped in a
  // connection prefix, while the two throwing calls give the bare sentence.
  const net::HttpLimits asked[] = {kGeminiGenerateLimits, kGeminiListModelsLimits, kGeminiKeyTestLimits};
  const char* prefixes[] = {"", "", "Không thể kết nối: "};
  for (const auto& server : servers) {
    HostileServer hostile(server.mode);
    const auto calls = everyCall();
    for (std::size_t i = 0; i < calls.size(); ++i) {
      SCOPED_TRACE(std::string(server.what) + ", " + calls[i].first);
      // Each call gets a fresh transport, so its record of asked limits holds this call alone.
      const auto http = std::make_shared<ShortTimeoutHttpClient>();
      const GeminiClient client(http, hostile.url(""), quietHooks());
      // The size message is built from the limit of the call under test, so a call that used
      // another call's byte limit would show a different text.
      const std::string failure = server.timesOut ? std::string(text::failureSentence(text::FailureKind::kTimedOut))
                                                  : net::bodyTooLargeMessage(asked[i].maxBodyBytes);
      EXPECT_EQ(calls[i].second(client), prefixes[i] + failure);
      // One entry means the client did not retry after the failure. The check is fatal because the
      // next lines read element 0.
      ASSERT_EQ(http->asked.size(), 1u);
      EXPECT_EQ(http->asked[0].total, asked[i].total);
      EXPECT_EQ(http->asked[0].maxBodyBytes, asked[i].maxBodyBytes);
    }
  }
  EXPECT_GE(kGeminiGenerateLimits.total, std::chrono::minutes(2));  // writing takes minutes
}

TEST(GeminiClient, AKeyWithAControlCharacterIsNeverSent) {
  testing::FakeGemini server;
  const GeminiClient client(net::makeCurlHttpClient(), server.url(), quietHooks());
  // In the third key the hex escape ends before the x, which is no hex digit, so the key holds the
  // single byte 1 between "AIza" and "x".
  for (const std::string key : {"AIza\r\nX-Evil: 1", "AIza\nx", "AIza\x01x"}) {
    SCOPED_TRACE(key);
    GeminiRequestOptions options;
    options.apiKeys = {key};
    const std::string sentence =
        "Gemini API Key chứa ký tự điều khiển (như xuống dòng), không thể gửi. Hãy nhập lại key.";
    try {
      (void)client.generateText("Viết", options);
      ADD_FAILURE() << "sent";
    } catch (const UserError& e) {
      EXPECT_EQ(e.what(), sentence);
    }
    EXPECT_THROW((void)client.listModels(key), UserError);
    // testApiKey() reports the refusal in its result instead of throwing, so it is checked by
    // message.
    EXPECT_EQ(client.testApiKey(key, "").message, sentence);
  }
  // Checked after three calls for each of three keys: the refusal has to come before a connection
  // is used, as the server would have recorded a request.
  EXPECT_TRUE(server.requests().empty());
}

}  // namespace
}  // namespace vellora::ai
