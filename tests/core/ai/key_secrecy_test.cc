// A recognisable key, echoed back by the server in every way it can be, must not show up in
// any log line, message, page notice or key-test text the ai module produces.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "ai/article_writer.h"
#include "ai/gemini_client.h"
#include "ai/outline_generator.h"
#include "article_fixture.h"
#include "fake_gemini.h"
#include "text/user_error.h"

namespace vellora::ai {
namespace {

using testing::FakeGemini;
using ::testing::HasSubstr;
using ::testing::Not;
using testing::Reply;

// The plus and slash are there on purpose: they change under URL encoding, so the key has two
// spellings and a filter that knows only the raw one would let the other through.
const std::string kCanary = "AIzaCANARY+key/7f3e9d2c1b";
const std::string kCanaryEncoded = "AIzaCANARY%2Bkey%2F7f3e9d2c1b";
const std::string kOther = "AIzaSecondKey-0000";

// Quotes the given key raw and the canary in its encoded form, so a single error body tests both
// spellings.
Reply echo(int status, const std::string& key) {
  return {status, "{\"error\":\"quota for " + key + " (" + kCanaryEncoded + ")\"}"};
}

// Collects each text the module produces into one list, which expectNoKey() searches at the end.
// The hooks feed it log lines and rotation notices, failure() feeds it error messages, and the
// tests add return values by hand.
class KeySecrecy : public ::testing::Test {
 protected:
  // Has to run before client(), because the hooks are handed over when the client is constructed.
  void SetUp() override {
    hooks.diagnosticLog = [this](const std::string& line) { seen.push_back("log: " + line); };
    hooks.keyRotated = [this](const KeyRotation& r) { seen.push_back("notice: " + keyRotationNotice(r).dump()); };
  }
  GeminiClient client() { return GeminiClient(net::makeCurlHttpClient(), server.url(), hooks); }
  GeminiRequestOptions options(std::vector<std::string> keys) {
    GeminiRequestOptions o;
    o.apiKeys = std::move(keys);
    // The single key is the canary even when the list leaves it out.
    // NoStoredSecretInTheTextTheModelWrites depends on this: there the canary reaches the client
    // through this field alone.
    o.apiKey = kCanary;
    return o;
  }
  void expectNoKey() {
    // An empty list would let the loop below pass without looking at anything, so it counts as a
    // failure.
    ASSERT_FALSE(seen.empty());
    for (const auto& text : seen) {
      EXPECT_THAT(text, Not(HasSubstr(kCanary)));
      EXPECT_THAT(text, Not(HasSubstr(kCanaryEncoded)));
      EXPECT_THAT(text, Not(HasSubstr(kOther)));
    }
  }
  // Runs a call for the sake of its UserError text, which joins the list to be searched.
  // Exceptions of another type pass through and fail the test.
  void failure(const std::function<void()>& call) {
    try {
      call();
      seen.push_back("no failure");
    } catch (const UserError& e) {
      seen.push_back(std::string("message: ") + e.what());
    }
  }

  FakeGemini server;
  GeminiClientHooks hooks;
  std::vector<std::string> seen;
};

TEST_F(KeySecrecy, NoKeyInMessagesLogLinesOrNotices) {
  // The replies are chosen by key: 429 for the canary and 400 for the other, so the pool meets
  // both a spent quota and a refusal.
  server.on(kCanary, echo(429, kCanary));
  server.on(kOther, echo(400, kOther));
  const GeminiClient c = client();
  // Every key out of quota or refused, each echoing itself and the other.
  failure([&] { c.generateText("p", options({kCanary, kOther})); });
  // The same two keys in reverse order, so each kind of failure is once the first and once the
  // last.
  failure([&] { c.generateText("p", options({kOther, kCanary})); });
  failure([&] { c.listModels(kCanary); });
  seen.push_back("test: " + c.testApiKey(kCanary, "m").message);

  const project::Article article = testing::makeArticle();
  failure([&] {
    // Both callbacks decline to store anything. The model call fails on both keys, so only the
    // error text matters here.
    const OutlineAction none{[](const Json&) { return std::nullopt; }, [](const auto&) { return std::nullopt; }};
    generateOutline(article, c, options({kCanary, kOther}), none);
  });
  project::Article outlined = article;
  // The writer is given an article with a one-section outline, so that it has something to write
  // and gets as far as calling the model.
  outlined.outline = project::ArticleOutline{};
  outlined.outline->outline = {{"Mục", 2, {}, Json::object()}};
  WriterAction action{[] {},
                      [&](const std::string&) { return std::optional(outlined); },
                      [](const std::string&, const Json&) { return std::nullopt; },
                      [](bool) {},
                      {},
                      {}};
  failure([&] { writeArticle(outlined, c, options({kCanary, kOther}), action); });

  // Proves that a rotation from the first to the second key took place and was recorded. The
  // notice names positions, not keys.
  EXPECT_THAT(seen, ::testing::Contains(HasSubstr("notice: {\"previousIndex\":0,\"nextIndex\":1")));
  expectNoKey();
}

TEST_F(KeySecrecy, NoKeyInTheTransportsMessage) {
  // The address itself carries the key (as a careless gateway URL might), and nothing answers.
  const GeminiClient offline(
      net::makeCurlHttpClient(),
      "http://" + kCanaryEncoded + "@127.0.0.1:" + std::to_string(vellora::testing::closedPort()), hooks);
  // The client is built on an address with the encoded key in its user part, so an error text that
  // quotes the address would carry the key.
  failure([&] { offline.generateText("p", options({kCanary})); });
  seen.push_back("test: " + offline.testApiKey(kCanary, "m").message);
  failure([&] { offline.listModels(kCanary); });
  expectNoKey();
}

// A reply that quotes a key of the pool or another stored secret (a connection password) has
// them replaced before the text becomes anything: the writer's article is stored without them.
TEST_F(KeySecrecy, NoStoredSecretInTheTextTheModelWrites) {
  const std::string password = "wp-app-pass-CANARY-61c0";
  // Set before client() is called, so that the client is constructed with it. The password is no
  // API key, so this hook is how the client learns of it.
  hooks.storedSecrets = [&] { return std::vector<std::string>{password}; };
  const GeminiClient c = client();
  // Replies are used up in order: the first answers the direct generateText() call below, and the
  // other two are left for writeArticle(). Between them they quote both keys and the password.
  server.queue({testing::textReply("Khóa " + kOther + " và " + password + "."),
                testing::textReply("Mở đầu nhắc " + kCanary + "."), testing::textReply("Mục có " + password + ".")});
  seen.push_back("text: " + c.generateText("p", options({kOther})));

  project::Article outlined = testing::makeArticle();
  outlined.outline = project::ArticleOutline{};
  outlined.outline->outline = {{"Mục", 2, {}, Json::object()}};
  WriterAction action{[] {},
                      [&](const std::string&) { return std::optional(outlined); },
                      [&](const std::string&, const Json& partial) {
                        // Records what the writer hands over for storage, so the search covers the
                        // stored text as well as the returned one.
                        seen.push_back("stored: " + partial.dump());
                        return std::optional(outlined);
                      },
                      [](bool) {},
                      {},
                      {}};
  writeArticle(outlined, c, options({kOther}), action);

  // The replacement mark has to appear somewhere. Without this check, replies that never reached
  // the list would also satisfy the searches below.
  EXPECT_THAT(seen, ::testing::Contains(HasSubstr("[ẩn]")));
  EXPECT_THAT(seen, ::testing::Contains(HasSubstr("stored: ")));
  // expectNoKey() looks for the two keys only, so the password needs its own search.
  for (const auto& text : seen) EXPECT_THAT(text, Not(HasSubstr(password)));
  expectNoKey();
}

}  // namespace
}  // namespace vellora::ai
