// The publish panel's categories and tags through the command table, with the program's own
// worker pool and network lanes: a site dripping its answer never holds up the pool that
// serves editor changes, saves and close, a newer read or the panel closing ends the older
// one, and the page gets at most twenty matches of a site's thousands.
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "command_table.h"
#include "host_services.h"
#include "network_lanes.h"
#include "publish/site_term_search.h"
#include "publish/wordpress_publisher.h"
#include "publish/wordpress_terms.h"
#include "support/fake_wordpress.h"
#include "support/fixtures.h"
#include "support/hostile_server.h"
#include "vault/credential_store.h"
#include "worker_pool.h"

namespace vellora::host {

void registerWordPressTermsCommands(CommandTable& table, HostServices& services);

namespace {

using namespace std::chrono_literals;

constexpr const char* kPassword = "abcd EFGH ijkl 1234";

// Commands answered from any thread; each call's one outcome by its number.
class Calls {
 public:
  int send(const CommandTable& table, const std::string& name, const Json& args) {
    int number = 0;
    {
      std::lock_guard lock(mutex_);
      number = next_++;
    }
    table.dispatch(name, args, true, CommandReply([this, number](CommandOutcome outcome) {
                     std::lock_guard lock(mutex_);
                     outcomes_[number] = std::move(outcome);
                     answered_.notify_all();
                   }));
    return number;
  }
  // The outcome, once it came within `patience`.
  std::optional<CommandOutcome> outcome(int number, std::chrono::seconds patience = 10s) {
    std::unique_lock lock(mutex_);
    if (!answered_.wait_for(lock, patience, [&] { return outcomes_.count(number) > 0; })) return std::nullopt;
    return outcomes_[number];
  }

 private:
  std::mutex mutex_;
  std::condition_variable answered_;
  std::map<int, CommandOutcome> outcomes_;
  int next_ = 0;
};

class WordPressTermsCommands : public ::testing::Test {
 protected:
  void SetUp() override {
    services_.http = net::makeCurlHttpClient();
    // The program's pool on a two-core machine.
    services_.runInBackground = [this](std::function<void()> job) { pool_.post(std::move(job)); };
    services_.network = std::make_shared<NetworkLanes>();
    services_.credentials = testing::memoryCredentials();
    registerWordPressTermsCommands(table_, services_);
  }

  static Json record(const std::string& siteUrl) {
    return {{"siteUrl", siteUrl}, {"username", "admin"}, {"applicationPassword", kPassword}};
  }

  WorkerPool pool_{2};
  HostServices services_;
  CommandTable table_;
  Calls calls_;
};

// Eight openings of the panel against a site that drips its answer (as a slow or hostile one
// does, each page taking up to a minute) once held both workers of a two-core machine:
// typing was not applied and a close not taken for minutes.
TEST_F(WordPressTermsCommands, ADrippingSiteHoldsUpNoWorkerAndOnlyItsNewestReadRuns) {
  vellora::testing::HostileServer drip(vellora::testing::HostileServer::Mode::kDripFeed);
  std::vector<int> reads;
  for (int opening = 0; opening < 8; ++opening) {
    reads.push_back(calls_.send(table_, "wordpress_site_terms", {{"record", record(drip.url(""))}}));
  }
  // An editor change, a save or a close, as the pool serves them.
  std::mutex mutex;
  std::condition_variable ran;
  bool served = false;
  pool_.post([&] {
    std::lock_guard lock(mutex);
    served = true;
    ran.notify_all();
  });
  {
    std::unique_lock lock(mutex);
    EXPECT_TRUE(ran.wait_for(lock, 10s, [&] { return served; })) << "the pool was held up by the reads";
  }

  // The seven older reads were superseded: each answers that it stopped.
  for (int i = 0; i < 7; ++i) {
    const auto outcome = calls_.outcome(reads[i]);
    ASSERT_TRUE(outcome) << "read " << i << " never answered";
    EXPECT_EQ(outcome->error, publish::kTermsReadStoppedMessage);
  }
  // The panel closes: the newest read stops too, and its connection goes.
  calls_.send(table_, "wordpress_site_terms_cancel", Json::object());
  const auto last = calls_.outcome(reads[7]);
  ASSERT_TRUE(last) << "the newest read never answered";
  EXPECT_EQ(last->error, publish::kTermsReadStoppedMessage);
  const auto deadline = std::chrono::steady_clock::now() + 10s;
  while (drip.openConnections() > 0 && std::chrono::steady_clock::now() < deadline) std::this_thread::sleep_for(20ms);
  EXPECT_EQ(drip.openConnections(), 0);
  // The superseded reads that had not started never reached the site: the first may have,
  // and the newest did.
  EXPECT_LE(drip.connectionsAccepted(), 2);
}

// 10,000 terms went to the page whole and froze it; now the page asks for what matches the
// text typed and gets at most twenty, from the site it names.
TEST_F(WordPressTermsCommands, ThePageGetsAtMostTwentyMatchesOfTheSiteItNames) {
  vellora::testing::FakeWordPress site{publish::wordPressBasicCredential("admin", kPassword)};
  for (int i = 0; i < 10000; ++i) site.addTerm("tags", "Thẻ " + std::to_string(i));
  site.addTerm("categories", "Tin tức");
  site.addTerm("categories", "Thời trang");

  const auto counts = calls_.outcome(calls_.send(table_, "wordpress_site_terms", {{"record", record(site.url())}}));
  ASSERT_TRUE(counts && counts->value) << (counts ? counts->error : "no answer");
  EXPECT_EQ(*counts->value, (Json{{"categories", 2}, {"tags", publish::kMaxTermPages * publish::kTermsPerPage}}));

  const auto matches = [&](const Json& siteRecord, const char* taxonomy, const char* query) {
    const auto outcome = calls_.outcome(calls_.send(
        table_, "wordpress_term_matches", {{"record", siteRecord}, {"taxonomy", taxonomy}, {"query", query}}));
    return outcome && outcome->value ? *outcome->value : Json();
  };
  EXPECT_EQ(matches(record(site.url()), "categories", "tin tuc"), (Json{{{"id", 10100}, {"name", "Tin tức"}}}));
  EXPECT_EQ(matches(record(site.url()), "tags", "the").size(), publish::kTermMatchLimit);
  EXPECT_EQ(matches(record(site.url() + "/"), "tags", "1").size(), publish::kTermMatchLimit)
      << "the same site typed otherwise";
  EXPECT_EQ(matches(record("https://another.example"), "tags", "the"), Json::array());
  EXPECT_FALSE(calls_
                   .outcome(calls_.send(table_, "wordpress_term_matches",
                                        {{"record", record(site.url())}, {"taxonomy", "pages"}, {"query", ""}}))
                   ->value);
}

// The names as the site means them, the stored password standing for the masked one, and a
// refusal in the site's words with nothing of the password.
TEST_F(WordPressTermsCommands, TheReadTakesTheMaskedPasswordAndSaysWhyItFailed) {
  vellora::testing::FakeWordPress site{publish::wordPressBasicCredential("admin", kPassword)};
  site.addTerm("categories", "Trà &amp; Bánh");
  services_.credentials->save("wordpress", record(site.url())).get();
  Json masked = record(site.url());
  masked["applicationPassword"] = "••••••••1234";
  const auto counts = calls_.outcome(calls_.send(table_, "wordpress_site_terms", {{"record", masked}}));
  ASSERT_TRUE(counts && counts->value) << (counts ? counts->error : "no answer");
  const auto found = calls_.outcome(calls_.send(table_, "wordpress_term_matches",
                                                {{"record", masked}, {"taxonomy", "categories"}, {"query", "tra"}}));
  EXPECT_EQ(*found->value, (Json{{{"id", 100}, {"name", "Trà & Bánh"}}}));

  Json wrong = record(site.url());
  wrong["applicationPassword"] = "wrong pass";
  const auto refused = calls_.outcome(calls_.send(table_, "wordpress_site_terms", {{"record", wrong}}));
  ASSERT_TRUE(refused);
  EXPECT_EQ(refused->error, "Không đọc được chuyên mục của trang WordPress: Sorry, you are not allowed to do that.");
}

}  // namespace
}  // namespace vellora::host
