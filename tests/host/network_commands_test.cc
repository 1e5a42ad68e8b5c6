// Every command that goes to the network, through the program's whole command table with its
// own kind of worker pool and network lanes: each reaches the network, and none sends a
// request from the pool that serves editor changes, saves and close (a slow site, a dripping
// Gemini answer or a featured image held there starved typing and closing for minutes), nor
// from the thread that dispatched it (the window's, which would freeze).
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "ai/gemini_client.h"
#include "command_table.h"
#include "command_test_support.h"
#include "core/storage/storage_test_support.h"
#include "host_services.h"
#include "net/http_client.h"
#include "network_lanes.h"
#include "page_gemini_client.h"
#include "publish/featured_image_cache.h"
#include "vault/credential_store.h"
#include "vault/memory_vault_backend.h"
#include "worker_pool.h"

namespace vellora::host {
namespace {

// Set on the threads of the editor's pool while they run a job.
thread_local bool onTheEditorsPool = false;

// Sends nothing; remembers, for each request, whether it came from the editor's pool or from
// the thread that made this client (the one that dispatches the commands). Once held, it holds
// each request as a peer slow to answer does, until the request is cancelled (or 20 s pass).
class WhereSent final : public net::HttpClient {
 public:
  net::HttpOutcome send(const net::HttpRequest& request) override {
    {
      std::lock_guard lock(mutex_);
      ++sent_;
      if (onTheEditorsPool) wronglySent_.push_back("from the editor's pool: " + request.method + " " + request.url);
      if (std::this_thread::get_id() == dispatcher_) {
        wronglySent_.push_back("from the dispatching thread: " + request.method + " " + request.url);
      }
      changed_.notify_all();
    }
    if (!holding_) return {std::nullopt, "not sent"};
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!(request.cancelled && request.cancelled())) {
      if (std::chrono::steady_clock::now() > deadline) return {std::nullopt, "answered after 20 s"};
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    std::lock_guard lock(mutex_);
    ++givenUp_;
    return {std::nullopt, net::kCancelledMessage};
  }
  // What was sent since the last call: how many requests, and those sent where they must not be.
  std::pair<int, std::vector<std::string>> take() {
    std::lock_guard lock(mutex_);
    return {std::exchange(sent_, 0), std::exchange(wronglySent_, {})};
  }
  void hold() { holding_ = true; }
  // Whether a request came within 10 s.
  bool waitForOne() {
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, std::chrono::seconds(10), [this] { return sent_ > 0; });
  }
  // How many held requests were cancelled since the last call.
  int takeGivenUp() {
    std::lock_guard lock(mutex_);
    return std::exchange(givenUp_, 0);
  }

 private:
  const std::thread::id dispatcher_ = std::this_thread::get_id();
  std::atomic<bool> holding_ = false;
  std::mutex mutex_;
  std::condition_variable changed_;
  int sent_ = 0;
  int givenUp_ = 0;
  std::vector<std::string> wronglySent_;
};

class NetworkCommands : public ::testing::Test {
 protected:
  void SetUp() override {
    services_.http = http_;
    services_.emitEvent = [](const std::string&, const Json&) {};
    services_.runInBackground = [this](std::function<void()> job) {
      pool_.post([job = std::move(job)] {
        struct Mark {
          Mark() { onTheEditorsPool = true; }
          ~Mark() { onTheEditorsPool = false; }
        } mark;
        job();
      });
    };
    services_.network = std::make_shared<NetworkLanes>();
    services_.downloadsDir = downloads_.path();
    services_.haravanApiBase = "https://apis.haravan.invalid";
    services_.featuredImages = std::make_shared<publish::FeaturedImageCache>();
    services_.credentials = std::make_shared<vault::CredentialStore>(std::make_shared<vault::MemoryVaultBackend>());
    services_.credentials->initialize();
    services_.credentials->save("wordpress", wordPress()).get();
    services_.gemini = makePageGeminiClient(http_, "https://gemini.invalid", services_.emitEvent);

    project::Article article;
    article.id = "a1";
    article.title = "Trà xanh";
    article.focusKeyword = "trà xanh";
    article.content = "# Trà xanh\n\nUống trà xanh mỗi sáng.";
    article.featuredImage = "http://127.0.0.1:9/bia.png";  // on this machine: the Word export fetches it
    project::ArticleOutline outline;
    outline.outline = {{"Lợi ích", 2, {"sức khỏe"}, Json::object()}};
    article.outline = outline;
    storage::ProjectData data;
    data.articles = {article};
    data.settings.geminiApiKeys = {"AIzaNetworkCommandsKey-0123456789"};
    testing::openInMemoryProject(services_, data);
    runCommandRegistrars(table_, services_);
  }

  static Json wordPress() {
    return {{"siteUrl", "https://blog.example"}, {"username", "admin"}, {"applicationPassword", "abcd EFGH ijkl 1234"}};
  }
  static Json publishing(Json record) {
    return {{"record", std::move(record)}, {"articleId", "a1"}, {"status", "draft"}};
  }

  WorkerPool pool_{2};  // the program's pool on a two-core machine
  std::shared_ptr<WhereSent> http_ = std::make_shared<WhereSent>();
  storage::testing::TempDir downloads_;
  HostServices services_;
  CommandTable table_;
};

TEST_F(NetworkCommands, NoneSendsFromTheEditorsPoolNorFromTheDispatchingThread) {
  const Json haravan = {{"shopDomain", "shop"}, {"accessToken", "hrv-token-0123456789"}, {"blogId", "12"}};
  const Json webhook = {{"webhookUrl", "https://hooks.example/publish"}, {"secretToken", "webhook-token-0123"}};
  const struct {
    const char* name;
    Json args;
  } commands[] = {
      {"test_wordpress_connection", {{"record", wordPress()}}},
      {"test_haravan_connection", {{"record", haravan}}},
      {"test_webhook_connection", {{"record", webhook}}},
      {"publish_wordpress", publishing(wordPress())},
      {"publish_haravan", publishing(haravan)},
      {"publish_webhook", publishing(webhook)},
      {"settings_test_wordpress", {{"record", wordPress()}}},
      {"wordpress_site_terms", {{"record", wordPress()}}},
      {"wordpress_seo_plugin_status", Json::object()},
      {"internal_link_suggestions", {{"articleId", "a1"}}},
      {"generate_outline", {{"articleId", "a1"}}},
      {"write_article", {{"articleId", "a1"}}},
      {"list_models", Json::object()},
      {"test_api_key", {{"position", 0}, {"model", "gemini-2.5-flash"}}},
      {"repurpose_article", {{"articleId", "a1"}, {"kind", "social"}, {"platform", "linkedin"}}},
      {"export_docx", {{"articleId", "a1"}}},
  };
  for (const auto& command : commands) {
    SCOPED_TRACE(command.name);
    const CommandOutcome outcome = testing::callCommand(table_, command.name, command.args);
    EXPECT_NE(outcome.error.rfind("no answer", 0), 0u) << outcome.error;
    const auto [sent, wronglySent] = http_->take();
    EXPECT_GT(sent, 0) << "never reached the network: " << (outcome.value ? outcome.value->dump() : outcome.error);
    EXPECT_EQ(wronglySent, std::vector<std::string>{});
  }
}

// Gemini may take five minutes to answer: the program's end (the lanes going) gives up an AI
// request in flight, whose answer nobody would hear, instead of waiting for it.
TEST_F(NetworkCommands, TheProgramsEndGivesUpTheAiRequestInFlight) {
  http_->hold();
  const struct {
    const char* name;
    Json args;
  } commands[] = {
      {"generate_outline", {{"articleId", "a1"}}},
      {"write_article", {{"articleId", "a1"}}},
      {"repurpose_article", {{"articleId", "a1"}, {"kind", "social"}, {"platform", "linkedin"}}},
  };
  for (const auto& command : commands) {
    SCOPED_TRACE(command.name);
    services_.network = std::make_shared<NetworkLanes>();
    const testing::AwaitedAnswer answer;
    table_.dispatch(command.name, command.args, true, answer.reply());
    ASSERT_TRUE(http_->waitForOne()) << "never reached the network";
    services_.network.reset();
    EXPECT_EQ(http_->takeGivenUp(), 1) << "the program's end waited for the answer";
    EXPECT_FALSE(answer.wait().value);
    http_->take();
  }
}

}  // namespace
}  // namespace vellora::host
