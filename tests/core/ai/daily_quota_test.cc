#include "ai/daily_quota.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "ai/gemini_client.h"
#include "fake_gemini.h"
#include "text/failure_sentences.h"
#include "text/user_error.h"

namespace vellora::ai {
namespace {

using testing::FakeGemini;
using testing::Reply;
using testing::textReply;

// Gemini's per-day and per-minute refusals, as the API words them.
const Reply kPerDay{
    429,
    R"({"error":{"code":429,"status":"RESOURCE_EXHAUSTED","details":[{"@type":"type.googleapis.com/google.rpc.QuotaFailure","violations":[{"quotaId":"GenerateRequestsPerDayPerProjectPerModel-FreeTier"}]}]}})"};
const Reply kPerMinute{
    429,
    R"({"error":{"code":429,"status":"RESOURCE_EXHAUSTED","details":[{"violations":[{"quotaId":"GenerateRequestsPerMinutePerProjectPerModel-FreeTier"}]}]}})"};

// 2026-03-07 12:00 PST, the day before daylight-saving time starts.
constexpr std::int64_t kSaturdayNoonPst = 1772913600000;
constexpr std::int64_t kHour = 3600000;

TEST(DailyQuota, OnlyA429NamingADailyLimitCounts) {
  EXPECT_TRUE(isDailyQuotaExhausted(429, kPerDay.body));
  EXPECT_TRUE(isDailyQuotaExhausted(429, "Quota exceeded: requests PER DAY"));
  EXPECT_FALSE(isDailyQuotaExhausted(429, kPerMinute.body));
  EXPECT_FALSE(isDailyQuotaExhausted(400, kPerDay.body));
}

TEST(DailyQuota, RestsUntilTheNextMidnightPacificTimeAcrossDaylightSavingTime) {
  struct Case {
    std::int64_t now;
    std::int64_t midnight;
  };
  const Case cases[] = {
      // Saturday noon PST (UTC−8) → Sunday 00:00 PST = 08:00 UTC.
      {kSaturdayNoonPst, kSaturdayNoonPst + 12 * kHour},
      // Sunday noon PDT (UTC−7; the clocks moved at 02:00) → Monday 00:00 PDT = 07:00 UTC.
      {kSaturdayNoonPst + 23 * kHour, kSaturdayNoonPst + 12 * kHour + 23 * kHour},
      // At midnight itself the rest lasts until the next one.
      {kSaturdayNoonPst + 12 * kHour, kSaturdayNoonPst + 12 * kHour + 23 * kHour},
      // One millisecond before midnight.
      {kSaturdayNoonPst + 12 * kHour - 1, kSaturdayNoonPst + 12 * kHour},
  };
  for (const auto& c : cases) EXPECT_EQ(nextPacificMidnightMs(c.now), c.midnight) << c.now;
}

TEST(DailyQuotaBook, ADailyRefusalRestsTheKeyUntilMidnightOrASuccess) {
  std::int64_t now = kSaturdayNoonPst;
  int changes = 0;
  DailyQuotaBook book([&] { return now; });
  book.setChangeListener([&] { ++changes; });

  book.recordAnswer("k1", 429, kPerMinute.body);
  book.recordAnswer("k1", 500, "boom");
  EXPECT_FALSE(book.resting("k1"));
  EXPECT_EQ(changes, 0);

  book.recordAnswer("k1", 429, kPerDay.body);
  EXPECT_EQ(book.restingUntil("k1"), kSaturdayNoonPst + 12 * kHour);
  EXPECT_FALSE(book.resting("k2"));
  EXPECT_EQ(changes, 1);

  now += 12 * kHour;
  EXPECT_FALSE(book.resting("k1")) << "the quota is back at midnight";

  book.recordAnswer("k2", 429, kPerDay.body);
  book.recordAnswer("k2", 200, "");
  EXPECT_FALSE(book.resting("k2"));
  EXPECT_EQ(changes, 3);
}

const std::string kA = "AIzaKeyA-1111", kB = "AIzaKeyB-2222", kC = "AIzaKeyC-3333";

struct CallSeen {
  std::vector<std::string> tried;
  std::vector<std::pair<int, int>> rotations;
  std::string text;
  std::string error;
};

CallSeen generate(FakeGemini& server, const std::shared_ptr<DailyQuotaBook>& book, std::vector<std::string> keys,
                  int active) {
  CallSeen run;
  GeminiClientHooks hooks;
  hooks.diagnosticLog = [](const std::string&) {};
  hooks.keyRotated = [&](const KeyRotation& r) { run.rotations.emplace_back(r.previousIndex, r.nextIndex); };
  hooks.dailyQuota = book;
  const GeminiClient client(net::makeCurlHttpClient(), server.url(), hooks);
  GeminiRequestOptions options;
  options.apiKeys = std::move(keys);
  options.activeKeyIndex = active;
  const auto before = server.keysTried().size();
  try {
    run.text = client.generateText("p", options);
  } catch (const UserError& e) {
    run.error = e.what();
  }
  const auto all = server.keysTried();
  run.tried.assign(all.begin() + static_cast<std::ptrdiff_t>(before), all.end());
  return run;
}

TEST(DailyQuotaFailover, RestingKeysAreSkippedUntilEveryKeyRests) {
  FakeGemini server;
  auto book = std::make_shared<DailyQuotaBook>();
  server.on(kA, kPerDay);
  server.on(kB, textReply("B"));
  server.on(kC, textReply("C"));

  // A answers with its daily limit: the call fails over to B as for any quota reply.
  CallSeen first = generate(server, book, {kA, kB, kC}, 0);
  EXPECT_EQ(first.tried, (std::vector<std::string>{kA, kB}));
  EXPECT_TRUE(book->resting(kA));

  // Next call starting at A: A is not asked again; the active key moves on before sending.
  CallSeen second = generate(server, book, {kA, kB, kC}, 0);
  EXPECT_EQ(second.tried, (std::vector<std::string>{kB}));
  EXPECT_EQ(second.rotations, (std::vector<std::pair<int, int>>{{0, 1}}));
  EXPECT_EQ(second.text, "B");

  // B and C rest too: every key is tried in pool order, as without the book.
  server.on(kB, kPerDay);
  server.on(kC, kPerDay);
  generate(server, book, {kB, kC, kA}, 0);  // B rests now; C is tried and rests as well
  CallSeen allResting = generate(server, book, {kA, kB, kC}, 1);
  EXPECT_EQ(allResting.tried, (std::vector<std::string>{kB, kC, kA}));
  EXPECT_EQ(allResting.error, text::failureSentence(text::FailureKind::kQuota));
}

TEST(DailyQuotaFailover, AKeyTestMarksAndClearsTheRest) {
  FakeGemini server;
  auto book = std::make_shared<DailyQuotaBook>();
  GeminiClientHooks hooks;
  hooks.dailyQuota = book;
  const GeminiClient client(net::makeCurlHttpClient(), server.url(), hooks);

  server.on(kA, kPerDay);
  EXPECT_FALSE(client.testApiKey(kA, "gemini-2.5-pro").success);
  EXPECT_TRUE(book->resting(kA));

  server.on(kA, textReply("OK"));
  EXPECT_TRUE(client.testApiKey(kA, "gemini-2.5-pro").success);
  EXPECT_FALSE(book->resting(kA));
}

}  // namespace
}  // namespace vellora::ai
