/*
 * Reads a site's posts page by page and reduces each to its id, title, excerpt and link, with the
 * rendered HTML turned into plain text. read stops at the page count the site reports, at a page
 * that is not full or at the cap on posts, whichever comes first. A failure on any page throws, so
 * the caller gets the whole list or none of it. plainTextOfRendered does the text work, using
 * entityAt for character references.
 */
#include "publish/wordpress_site_posts.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdint>

#include "content/inline_spans.h"
#include "content/utf8_text.h"
#include "publish/publish_http.h"
#include "text/user_error.h"
#include "text/utf16.h"
#include "vault/redaction.h"

namespace vellora::publish {
namespace {

constexpr const char* kConnectionPrefix = "Lỗi kết nối WordPress: ";

[[noreturn]] void fail(const WordPressAuth& auth, const std::string& sentence) {
  throw UserError(vault::redactSecrets(sentence, auth.secrets));
}

// X-WP-TotalPages, or nullopt when the reply has none that reads as a small number.
std::optional<int> totalPages(const net::HttpResponse& reply) {
  for (const auto& [name, value] : reply.headers) {
    // The length is compared first because std::equal takes its count from name alone and would
    // read past the 15 characters of the literal for a longer one. Header names are
    // case-insensitive, so each character is lowered.
    if (name.size() != 15 || !std::equal(name.begin(), name.end(), "x-wp-totalpages", [](char a, char b) {
          return std::tolower(static_cast<unsigned char>(a)) == b;
        })) {
      continue;
    }
    const std::string digits = text::trim(value);
    int pages = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), pages);
    // The value has to be digits to its end: "12" gives 12, while "12a", an empty value or a
    // number too large for int is passed over and the search goes on.
    if (error == std::errc() && end == digits.data() + digits.size() && pages >= 0) return pages;
  }
  return std::nullopt;
}

// The rendered text of `member` ({"rendered": ...}, or a plain text).
std::string renderedText(const Json& post, const char* member) {
  // post must be an object, since value() throws otherwise; read has skipped other items by the
  // time it calls this.
  const Json value = post.value(member, Json());
  if (value.is_string()) return plainTextOfRendered(value.get<std::string>());
  if (value.is_object()) {
    if (const auto rendered = nonEmptyText(value, "rendered")) return plainTextOfRendered(*rendered);
  }
  return {};
}

// A code point as UTF-8; NUL, a surrogate or one past U+10FFFF as U+FFFD.
void appendCodePoint(std::string& out, std::uint32_t c) {
  // These values have no valid UTF-8 form or, for NUL, could cut the text short, so a reference
  // such as "&#0;" becomes the replacement character.
  if (c == 0 || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) c = 0xFFFD;
  const auto byte = [&](std::uint32_t b) { out.push_back(static_cast<char>(b)); };
  if (c < 0x80) {
    byte(c);
  } else if (c < 0x800) {
    byte(0xC0 | (c >> 6));
    byte(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    // Three bytes carry 4, 6 and 6 bits: U+2026 becomes E2 80 A6.
    byte(0xE0 | (c >> 12));
    byte(0x80 | ((c >> 6) & 0x3F));
    byte(0x80 | (c & 0x3F));
  } else {
    byte(0xF0 | (c >> 18));
    byte(0x80 | ((c >> 12) & 0x3F));
    byte(0x80 | ((c >> 6) & 0x3F));
    byte(0x80 | (c & 0x3F));
  }
}

// The character reference or entity at s[i] ('&'): its text and its length, or a length of 0.
std::pair<std::string, std::size_t> entityAt(std::string_view s, std::size_t i) {
  const std::size_t semicolon = s.find(';', i);
  // Allows at most nine characters between "&" and ";", so an ordinary ampersand is not joined to
  // a semicolon far behind it.
  if (semicolon == std::string_view::npos || semicolon - i > 10) return {{}, 0};
  const std::string_view name = s.substr(i + 1, semicolon - i - 1);
  const std::size_t length = semicolon + 1 - i;
  if (name.size() > 1 && name[0] == '#') {
    const bool hex = name[1] == 'x' || name[1] == 'X';
    // In "&#x27;" the digits are "27" in base 16, an apostrophe, and the length is 6. "&#x;"
    // leaves no digits and is not taken as a reference.
    const std::string_view digits = name.substr(hex ? 2 : 1);
    std::uint32_t code = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), code, hex ? 16 : 10);
    if (digits.empty() || error != std::errc() || end != digits.data() + digits.size()) return {{}, 0};
    std::string out;
    appendCodePoint(out, code);
    return {out, length};
  }
  static const std::pair<std::string_view, std::string_view> kNamed[] = {
      {"amp", "&"},   {"lt", "<"},     {"gt", ">"},    {"quot", "\""}, {"apos", "'"},
      {"nbsp", " "},  {"hellip", "…"}, {"ndash", "–"}, {"mdash", "—"}, {"lsquo", "‘"},
      {"rsquo", "’"}, {"ldquo", "“"},  {"rdquo", "”"}, {"laquo", "«"}, {"raquo", "»"},
  };
  for (const auto& [entity, text] : kNamed) {
    // An exact, case-sensitive match; an unknown name gets length 0 and stays in the text as
    // written.
    if (name == entity) return {std::string(text), length};
  }
  return {{}, 0};
}

}  // namespace

// Works in two passes: tags become spaces and references are decoded, then runs of white space
// shrink to one space. The order matters, as spaces that came from tags or references have to
// shrink too. Decoded text is not scanned again, so "&lt;b&gt;" stays as "<b>" and "&amp;lt;"
// becomes "&lt;".
std::string plainTextOfRendered(std::string_view html) {
  const content::utf8::WellFormed input(html);
  // Has to stay alive as long as s, which is a view of it.
  const std::string_view s = input.view();
  std::string text;
  text.reserve(s.size());
  for (std::size_t i = 0; i < s.size();) {
    if (s[i] == '<') {
      const std::size_t gt = s.find('>', i);
      // A "<" that is never closed ends the text: "a <b" gives "a".
      if (gt == std::string_view::npos) break;
      text.push_back(' ');  // "<p>a</p><p>b</p>" reads as two words
      i = gt + 1;
    } else if (s[i] == '&') {
      const auto [decoded, length] = entityAt(s, i);
      if (length == 0) {
        // Keeps the ampersand and moves on by one byte, so "R&D" comes through unchanged.
        text.push_back('&');
        ++i;
      } else {
        text += decoded;
        i += length;
      }
    } else {
      text.push_back(s[i++]);
    }
  }
  std::string out;
  out.reserve(text.size());
  const std::string_view all(text);
  for (std::size_t i = 0; i < all.size();) {
    if (const std::size_t n = content::utf8::spaceAt(all, i)) {
      // Adds no space at the start and none after another, so at most one is left at the end for
      // the last step to remove: " a  b " becomes "a b".
      if (!out.empty() && out.back() != ' ') out.push_back(' ');
      i += n;
    } else {
      out.push_back(all[i++]);
    }
  }
  if (!out.empty() && out.back() == ' ') out.pop_back();
  return out;
}

WordPressSitePosts::WordPressSitePosts(std::shared_ptr<net::HttpClient> http) : http_(std::move(http)) {}

std::vector<SitePost> WordPressSitePosts::read(const WordPressConnection& connection) const {
  const WordPressAuth auth = wordPressAuth(connection);
  if (auth.refusal) throw UserError(*auth.refusal);
  std::vector<SitePost> posts;
  constexpr int kMaxPages = kMaxSitePosts / kSitePostsPerPage;
  // Assumes the most pages until the first reply tells the real number; the loop's second
  // condition holds even if the site reports more.
  int pages = kMaxPages;
  for (int page = 1; page <= pages && page <= kMaxPages; ++page) {
    const auto outcome = http_->send({"GET",
                                      auth.base + "/wp-json/wp/v2/posts?per_page=" + std::to_string(kSitePostsPerPage) +
                                          "&page=" + std::to_string(page) + "&_fields=id,title,link,excerpt",
                                      {{"Authorization", auth.authorization}},
                                      std::nullopt,
                                      kPublishLimits});
    if (const auto failure = connectionFailure(outcome)) fail(auth, kConnectionPrefix + *failure);
    const net::HttpResponse& reply = *outcome.response;
    if (reply.status == 401 || reply.status == 403) {
      fail(auth, "Lỗi xác thực WordPress (" + std::to_string(reply.status) + "): " + wordPressErrorText(reply));
    }
    if (!isSuccessStatus(reply.status)) fail(auth, kConnectionPrefix + wordPressErrorText(reply));
    const auto data = parseBody(reply.body);
    if (!data || !data->is_array()) fail(auth, std::string(kConnectionPrefix) + kUnreadableReplyText);
    for (const Json& item : *data) {
      const auto id = item.is_object() ? wholeId(item.value("id", Json())) : std::nullopt;
      const auto link = item.is_object() ? nonEmptyText(item, "link") : std::nullopt;
      // Skips an item that lacks a usable id or link instead of failing the whole read.
      if (!id || !link || content::linkSchemeLength(std::string_view(*link)) == 0) continue;
      posts.push_back({*id, renderedText(item, "title"), renderedText(item, "excerpt"), *link});
      if (posts.size() == static_cast<std::size_t>(kMaxSitePosts)) return posts;
    }
    // A missing or unreadable header leaves the limit at kMaxPages, and the test for a short page
    // then ends the loop.
    if (page == 1) pages = totalPages(reply).value_or(kMaxPages);
    // Counts the items received, not those kept, so skipped items do not make a full page look
    // like the last one.
    if (data->size() < static_cast<std::size_t>(kSitePostsPerPage)) break;
  }
  return posts;
}

}  // namespace vellora::publish
