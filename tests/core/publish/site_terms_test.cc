// A WordPress site's categories and tags for the publish panel: how much of a large or hostile
// site is read, a read stopped midway, and the search the panel's list of matches draws from.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <numeric>
#include <thread>

#include "fake_target.h"
#include "publish/site_term_search.h"
#include "publish/wordpress_publisher.h"
#include "publish/wordpress_terms.h"
#include "support/fake_wordpress.h"
#include "support/hostile_server.h"
#include "text/user_error.h"

namespace vellora::publish {
namespace {

constexpr const char* kPassword = "abcd EFGH ijkl 1234";

WordPressConnection connectionTo(const std::string& url) { return {url, "admin", kPassword}; }

Json termPage(std::size_t count, std::size_t nameLength = 0) {
  Json page = Json::array();
  for (std::size_t i = 0; i < count; ++i) {
    page.push_back({{"id", i + 1}, {"name", nameLength ? std::string(nameLength, 'x') : "term-" + std::to_string(i)}});
  }
  return page;
}

// 10,000 terms froze the page when they all went to it; the host reads at most 10 pages of 100.
TEST(SiteTerms, ATenThousandTermSiteGivesAtMostTenPagesOfAHundred) {
  vellora::testing::FakeWordPress site{wordPressBasicCredential("admin", kPassword)};
  for (int i = 0; i < 10000; ++i) site.addTerm("tags", "tag-" + std::to_string(i));
  const SiteTerms terms = WordPressTerms(net::makeCurlHttpClient()).read(connectionTo(site.url()));
  ASSERT_EQ(terms.tags.size(), kMaxTermPages * kTermsPerPage);
  EXPECT_EQ(terms.tags.back().name, "tag-999");
}

// A hostile site answers every page with all of its 10,000 at once.
TEST(SiteTerms, APageHoldingMoreThanAskedForIsCutToAHundred) {
  publish::testing::FakeTarget target;
  target.answer({200, termPage(10000).dump(), "application/json", {{"X-WP-TotalPages", "2"}}});
  const SiteTerms terms = WordPressTerms(net::makeCurlHttpClient()).read(connectionTo(target.url()));
  // Page 2 repeats page 1: its first hundred count once, and a hundred others are taken.
  EXPECT_EQ(terms.categories.size(), 2 * kTermsPerPage);
  EXPECT_EQ(terms.tags.size(), 2 * kTermsPerPage);
  EXPECT_EQ(terms.tags.back().id, 200);
  EXPECT_EQ(target.received().size(), 4u);

  // No WordPress term has a name over 200 characters.
  Json names = termPage(2, kMaxTermNameLength);
  names.push_back({{"id", 9}, {"name", std::string(kMaxTermNameLength + 1, 'y')}});
  target.answer({200, names.dump()});
  EXPECT_EQ(WordPressTerms(net::makeCurlHttpClient()).read(connectionTo(target.url())).tags.size(), 2u);
}

TEST(SiteTerms, AReadStoppedMidwayEndsAtOnceWithItsSentence) {
  vellora::testing::HostileServer drip(vellora::testing::HostileServer::Mode::kDripFeed);
  std::atomic<bool> stop = false;
  std::thread stopper([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    stop = true;
  });
  const auto started = std::chrono::steady_clock::now();
  try {
    WordPressTerms(net::makeCurlHttpClient()).read(connectionTo(drip.url("")), [&] { return stop.load(); });
    ADD_FAILURE() << "the read ended without being stopped";
  } catch (const UserError& e) {
    EXPECT_STREQ(e.what(), kTermsReadStoppedMessage);
  }
  stopper.join();
  // Generous: the point is that the 60 s limit of the page was not waited out.
  EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(10));
}

TEST(SiteTermSearch, FindsNamesWithoutMarksBeginningsFirstAtMostTwenty) {
  SiteTerms terms;
  terms.categories = {{1, "Tin tức"}, {2, "Bản tin tuần"}, {3, "Tin Tức Công Nghệ"}, {4, "Thời trang"}};
  for (std::int64_t i = 0; i < 10000; ++i) terms.tags.push_back({100 + i, "Thẻ " + std::to_string(i)});
  const SiteTermSearch search(terms);

  const auto ids = [](const std::vector<SiteTerm>& found) {
    std::vector<std::int64_t> out;
    for (const auto& term : found) out.push_back(term.id);
    return out;
  };
  EXPECT_EQ(ids(search.matches(Taxonomy::kCategories, "tin tuc")), (std::vector<std::int64_t>{1, 3}));
  EXPECT_EQ(ids(search.matches(Taxonomy::kCategories, "TIN")), (std::vector<std::int64_t>{1, 3, 2}));
  EXPECT_EQ(ids(search.matches(Taxonomy::kCategories, "")), (std::vector<std::int64_t>{1, 2, 3, 4}));
  EXPECT_TRUE(search.matches(Taxonomy::kCategories, "bóng đá").empty());
  std::vector<std::int64_t> first(kTermMatchLimit);
  std::iota(first.begin(), first.end(), 100);
  EXPECT_EQ(ids(search.matches(Taxonomy::kTags, "the")), first);
  // "999" inside: 999, 1999, ... 8999, then 9990 to 9999, in the site's order.
  const auto inside = ids(search.matches(Taxonomy::kTags, "999"));
  ASSERT_EQ(inside.size(), 19u);
  EXPECT_EQ(inside.front(), 1099);
  EXPECT_EQ(inside[9], 10090);
  EXPECT_EQ(inside.back(), 10099);
  EXPECT_EQ(search.count(Taxonomy::kTags), 10000u);
}

}  // namespace
}  // namespace vellora::publish
