#include "vault/redaction.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace vellora::vault {
namespace {

struct RedactCase {
  const char* name;
  std::string text;
  std::vector<std::string> secrets;
  std::string expected;
};

class RedactSecretsTest : public ::testing::TestWithParam<RedactCase> {};

TEST_P(RedactSecretsTest, HidesEveryForm) {
  const auto& c = GetParam();
  EXPECT_EQ(redactSecrets(c.text, c.secrets), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RedactSecretsTest,
    ::testing::Values(RedactCase{"plain", "key=abc12345 end", {"abc12345"}, "key=[ẩn] end"},
                      RedactCase{"every_occurrence", "abcdefgh abcdefgh", {"abcdefgh"}, "[ẩn] [ẩn]"},
                      // The shorter secret listed first must not leave the longer one's tail behind.
                      RedactCase{"longer_containing_shorter_hidden_whole",
                                 "token=secret-1-long!",
                                 {"secret-1", "secret-1-long"},
                                 "token=[ẩn]!"},
                      RedactCase{"space_hidden_percent_encoded", "url?p=my%20passwd&x", {"my passwd"}, "url?p=[ẩn]&x"},
                      RedactCase{"both_forms_in_one_text", "my passwd / my%20passwd", {"my passwd"}, "[ẩn] / [ẩn]"},
                      // Servers echo percent-encoding in either case.
                      RedactCase{"either_hex_case", "a%2fbcdefg a%2Fbcdefg", {"a/bcdefg"}, "[ẩn] [ẩn]"},
                      RedactCase{"lower_case_hex_non_ascii", "k=m%e1%ba%adt-khau", {"mật-khau"}, "k=[ẩn]"},
                      RedactCase{"unreserved_marks_stay", "x-_.!~*'()y", {"x-_.!~*'()y"}, "[ẩn]"},
                      RedactCase{"non_ascii_as_utf8_bytes", "k=m%E1%BA%ADt-khau", {"mật-khau"}, "k=[ẩn]"},
                      RedactCase{"empty_secrets_dropped", "nothing here", {"", ""}, "nothing here"},
                      RedactCase{"no_secrets", "text", {}, "text"},
                      RedactCase{"secret_absent", "text", {"zzzzzzzz"}, "text"},
                      RedactCase{"equal_lengths_keep_first_seen_order", "abcdefghi", {"abcdefgh", "bcdefghi"}, "[ẩn]i"},
                      RedactCase{"equal_lengths_other_order", "abcdefghi", {"bcdefghi", "abcdefgh"}, "a[ẩn]"},
                      // Under eight units a secret is not hidden inside text: every "b" turned into the
                      // marker would show which letter it is. Eight units are hidden, in UTF-16 units.
                      RedactCase{"one_letter_left_alone", "basic bob", {"b"}, "basic bob"},
                      RedactCase{"seven_units_left_alone", "pass abcdefg!", {"abcdefg"}, "pass abcdefg!"},
                      RedactCase{"eight_units_hidden", "pass abcdefgh!", {"abcdefgh"}, "pass [ẩn]!"},
                      RedactCase{"seven_units_of_twenty_one_bytes_left_alone", "ậậậậậậậ", {"ậậậậậậậ"}, "ậậậậậậậ"},
                      // A short secret whose percent-encoding is long is still left alone.
                      RedactCase{"short_secret_long_encoding_left_alone", "k=%E1%BA%AD", {"ậ"}, "k=%E1%BA%AD"}),
    [](const auto& info) { return std::string(info.param.name); });

// The UTF-16 length decides the order, not the byte length: "ậậậậậậậậ" is 8 units (24 bytes)
// and "ậbcdefghi" 9 units, so the second is replaced first though it is shorter in bytes.
TEST(RedactSecretsOrder, SortsByUtf16LengthNotBytes) {
  EXPECT_EQ(redactSecrets("ậậậậậậậậbcdefghi", {"ậậậậậậậậ", "ậbcdefghi"}), "ậậậậậậậ[ẩn]");
}

TEST(AddressPartSecrets, ThePathAndQueryWholeAndPieceByPieceRawAndDecoded) {
  using Parts = std::vector<std::string>;
  EXPECT_EQ(addressPartSecrets("https://hooks.example/hooks/Ab%2Fcd?token=s3cr+et&x#frag"),
            (Parts{"/hooks/Ab%2Fcd?token=s3cr+et&x", "/hooks/Ab/cd?token=s3cr+et&x", "/hooks/Ab%2Fcd", "/hooks/Ab/cd",
                   "hooks", "Ab%2Fcd", "Ab/cd", "token=s3cr+et&x", "token=s3cr et&x", "token=s3cr+et", "token=s3cr et",
                   "token", "s3cr+et", "s3cr et", "x", "x"}));
  // Read as it is sent: no scheme means https, and the host is no part of the path.
  EXPECT_EQ(addressPartSecrets("hooks.example/in"), (Parts{"/in", "in"}));
  EXPECT_EQ(addressPartSecrets("https://hooks.example"), Parts{});
  EXPECT_EQ(addressPartSecrets("http://bad host/x"), Parts{});
}

// What a hook service's error shows of its address: the path without the host.
TEST(AddressPartSecrets, HideAnEchoedPathAndQueryValue) {
  const std::string url = "https://hooks.example/hooks/T0k3nInPath99?key=Q5ecretQuery";
  const auto secrets = addressPartSecrets(url);
  EXPECT_EQ(redactSecrets("Cannot POST /hooks/T0k3nInPath99", secrets), "Cannot POST [ẩn]");
  EXPECT_EQ(redactSecrets("bad key Q5ecretQuery for hooks", secrets), "bad key [ẩn] for hooks");
}

struct UrlCase {
  const char* name;
  const char* address;
  bool refused;
};

class InsecureUrlTest : public ::testing::TestWithParam<UrlCase> {};

TEST_P(InsecureUrlTest, AppliesTheHttpsRule) {
  const auto& c = GetParam();
  EXPECT_EQ(isInsecureCredentialUrl(c.address), c.refused) << c.address;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, InsecureUrlTest,
    ::testing::Values(UrlCase{"empty", "", false}, UrlCase{"bare_host_read_as_https", "example.com", false},
                      UrlCase{"bare_host_with_path", "shop.example.com/api", false},
                      UrlCase{"https", "https://example.com/wp-json", false},
                      UrlCase{"https_upper_case_scheme", "HTTPS://Example.COM", false},
                      UrlCase{"http_localhost_port_path", "http://localhost:8080/hook?x=1", false},
                      UrlCase{"http_localhost_upper_case", "HTTP://LocalHost/", false},
                      UrlCase{"http_127", "http://127.0.0.1/", false},
                      UrlCase{"http_ipv6_loopback", "http://[::1]:9000/", false},
                      UrlCase{"http_other_host", "http://example.com", true},
                      UrlCase{"http_localhost_lookalike", "http://localhost.example.com", true},
                      UrlCase{"http_other_loopback_address", "http://127.0.0.2/", true},
                      UrlCase{"ftp", "ftp://example.com", true},
                      UrlCase{"unknown_scheme", "gopher://example.com", true},
                      UrlCase{"https_user_and_password", "https://user:pass@example.com", true},
                      UrlCase{"https_user_only", "https://user@example.com", true},
                      UrlCase{"https_password_only", "https://:pass@example.com", true},
                      UrlCase{"http_localhost_with_user", "http://u:p@localhost/", true},
                      UrlCase{"bare_host_with_user", "user:pw@example.com", true},
                      UrlCase{"surrounding_spaces_dropped", "  https://example.com/hook \n", false},
                      UrlCase{"surrounding_spaces_still_http", " http://example.com ", true},
                      UrlCase{"line_break_inside_ignored", "https://exa\nmple.com", false},
                      // Read as a browser's address parser reads them.
                      UrlCase{"space_in_path_upper_case_host", "https://LOCALHOST/a b", false},
                      UrlCase{"space_in_path_bare_ipv6_loopback", "[::1]:8080/a b", false},
                      UrlCase{"space_in_path_http_localhost", "http://localhost/a b?q=x y#f g", false},
                      UrlCase{"space_in_path_http_other_host", "http://example.com/a b", true},
                      UrlCase{"backslash_as_slash", "http://localhost\\hook", false},
                      UrlCase{"backslash_ends_the_host", "http://localhost\\@example.com/", false},
                      UrlCase{"backslash_user_trick_still_http", "http://example.com\\@localhost/", true},
                      UrlCase{"unparseable_space", "https://exa mple.com", true},
                      UrlCase{"unparseable_space_in_host_after_scheme", "http://local host/", true},
                      UrlCase{"unparseable_no_host", "https://", true},
                      UrlCase{"unparseable_port", "https://example.com:99999", true}),
    [](const auto& info) { return std::string(info.param.name); });

struct BrowserUrlCase {
  const char* name;
  std::string address;
  std::optional<std::string> expected;  // nullopt: not an address
};

class BrowserUrlTest : public ::testing::TestWithParam<BrowserUrlCase> {};

TEST_P(BrowserUrlTest, ReadsTheAddressAsABrowserDoes) {
  const auto& c = GetParam();
  EXPECT_EQ(browserUrl(c.address), c.expected) << c.address;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BrowserUrlTest,
    ::testing::Values(
        BrowserUrlCase{"kept_as_typed", "https://example.com", "https://example.com"},
        BrowserUrlCase{"bare_host_read_as_https", "shop.example.com/api", "https://shop.example.com/api"},
        BrowserUrlCase{"scheme_and_host_lower_case_path_kept", "HTTP://LocalHost:8080/Hook?Q=A",
                       "http://localhost:8080/Hook?Q=A"},
        BrowserUrlCase{"space_in_path_upper_case_host", "https://LOCALHOST/a b", "https://localhost/a%20b"},
        BrowserUrlCase{"space_in_path_bare_ipv6_loopback", "[::1]:8080/a b", "https://[::1]:8080/a%20b"},
        BrowserUrlCase{"spaces_in_path_query_fragment", "http://localhost/a b?q=x y#f g",
                       "http://localhost/a%20b?q=x%20y#f%20g"},
        BrowserUrlCase{"quote_angles_backtick", "https://example.com/\"<>`", "https://example.com/%22%3C%3E%60"},
        BrowserUrlCase{"non_ascii_as_utf8_bytes", "https://example.com/mật?q=đ",
                       "https://example.com/m%E1%BA%ADt?q=%C4%91"},
        BrowserUrlCase{"control_characters_encoded", "https://example.com/a\x01\x7F", "https://example.com/a%01%7F"},
        BrowserUrlCase{"percent_encoding_not_doubled", "https://example.com/a%20b", "https://example.com/a%20b"},
        BrowserUrlCase{"surrounding_spaces_dropped", "  https://example.com/hook \n", "https://example.com/hook"},
        BrowserUrlCase{"tabs_and_line_breaks_ignored", "https://exa\nmple.com/a\tb\r", "https://example.com/ab"},
        BrowserUrlCase{"backslash_as_slash_before_query", "http://localhost\\hook\\x?a\\b",
                       "http://localhost/hook/x?a\\b"},
        BrowserUrlCase{"backslash_ends_the_host", "http://localhost\\@example.com/", "http://localhost/@example.com/"},
        BrowserUrlCase{"backslash_kept_for_other_schemes", "ftp://Example.com/a\\b c", "ftp://example.com/a\\b%20c"},
        BrowserUrlCase{"userinfo_kept_host_lower_case", "https://User:Pass@Example.COM/",
                       "https://User:Pass@example.com/"},
        BrowserUrlCase{"space_in_host", "https://exa mple.com/", std::nullopt},
        BrowserUrlCase{"space_in_host_after_scheme", "http://local host/a b", std::nullopt},
        BrowserUrlCase{"no_host", "https://", std::nullopt},
        BrowserUrlCase{"bad_port", "https://example.com:99999/a b", std::nullopt},
        BrowserUrlCase{"nul", std::string("https://a\0b", 11), std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace vellora::vault
