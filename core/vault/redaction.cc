/*
 * Hides secret texts inside other texts and judges the addresses that credentials are sent to.
 * browserUrl rewrites an address the way a browser would and lets curl accept or refuse the
 * result; addressPartSecrets slices that string and isInsecureCredentialUrl parses it again, so
 * both work on one reading. The slices come back in the form redactSecrets takes its secrets in.
 * Nothing is kept between calls.
 */
#include "vault/redaction.h"

#include <curl/curl.h>

#include <algorithm>
#include <memory>
#include <optional>

#include "text/utf16.h"

namespace vellora::vault {
namespace {

bool isUnreserved(unsigned char c) {
  if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) return true;
  switch (c) {
    case '-':
    case '_':
    case '.':
    case '!':
    case '~':
    case '*':
    case '\'':
    case '(':
    case ')':
      return true;
    default:
      return false;
  }
}

// Matches are looked for in the untouched `text` while the result grows in `out`, so an inserted
// marker is not searched again in the same pass. `form` must not be empty, or the search would
// stay at position 0 forever; the length limit in redactSecrets rules that out.
void replaceAll(std::string& text, const std::string& form) {
  const std::string marker = kRedactionMarker;
  std::string out;
  std::size_t from = 0;
  for (std::size_t at = text.find(form); at != std::string::npos; at = text.find(form, from)) {
    out.append(text, from, at - from);
    out += marker;
    from = at + form.size();
  }
  // Still 0 only when nothing matched: even a match at the very start moves `from` on by the
  // form's length.
  if (from == 0) return;
  out.append(text, from, std::string::npos);
  text = std::move(out);
}

struct CurlUrlDeleter {
  void operator()(CURLU* u) const { curl_url_cleanup(u); }
};
struct CurlStringDeleter {
  void operator()(char* s) const { curl_free(s); }
};
using CurlString = std::unique_ptr<char, CurlStringDeleter>;

// A part the URL has, or nullptr-holding when it is absent.
CurlString urlPart(CURLU* url, CURLUPart part) {
  char* value = nullptr;
  // A part that is not there is an error code to curl, not an empty string. On success the text
  // belongs to the caller, hence the owning CurlString.
  if (curl_url_get(url, part, &value, 0) != CURLUE_OK) return CurlString{};
  return CurlString{value};
}

bool nonEmpty(const CurlString& part) { return part && part.get()[0] != '\0'; }

using ParsedUrl = std::unique_ptr<CURLU, CurlUrlDeleter>;

// curl's reading of an address already read as a browser reads it; empty when curl refuses it.
ParsedUrl parsedUrl(const std::string& url) {
  ParsedUrl parsed(curl_url());
  // The flag lets schemes curl cannot fetch parse as well, so they are refused by name in
  // isInsecureCredentialUrl and not by a failed parse here.
  if (!parsed || curl_url_set(parsed.get(), CURLUPART_URL, url.c_str(), CURLU_NON_SUPPORT_SCHEME) != CURLUE_OK) {
    return ParsedUrl{};
  }
  return parsed;
}

// A browser's URL parser lower-cases the scheme and the host, and the loopback rule compares
// after that.
std::string asciiLower(std::string s) {
  for (auto& c : s) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return s;
}

// Each byte `encoded` says as %XX, written with `hex`, the sixteen digits (servers echo either case).
template <typename Encoded>
std::string percentEncoded(std::string_view text, const char* hex, Encoded encoded) {
  std::string out;
  out.reserve(text.size());
  for (const char ch : text) {
    const auto c = static_cast<unsigned char>(ch);
    if (encoded(c)) {
      out += '%';
      // The high four bits pick the first digit and the low four the second: '/' is 0x2F, giving 2
      // and 15, so "%2F". `c` has to be unsigned, or a byte above 0x7F could index before the
      // table.
      out += hex[c >> 4];
      out += hex[c & 0x0F];
    } else {
      out += ch;
    }
  }
  return out;
}

std::string encodeUriComponent(std::string_view text, const char* hex) {
  return percentEncoded(text, hex, [](unsigned char c) { return !isUnreserved(c); });
}

int hexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// %XX as its byte, and '+' as a space in a query; anything else as it is.
std::string percentDecoded(std::string_view text, bool plusIsSpace) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    // Both digits must exist and be hex, so a "%4" at the end or a "%zz" is copied unchanged.
    // "%2F" gives 2 * 16 + 15 = 47, which is '/'.
    if (text[i] == '%' && i + 2 < text.size() && hexValue(text[i + 1]) >= 0 && hexValue(text[i + 2]) >= 0) {
      out += static_cast<char>(hexValue(text[i + 1]) * 16 + hexValue(text[i + 2]));
      i += 2;
    } else {
      out += plusIsSpace && text[i] == '+' ? ' ' : text[i];
    }
  }
  return out;
}

// The pieces of `text` between `separators`, empty ones dropped.
std::vector<std::string_view> piecesOf(std::string_view text, std::string_view separators) {
  // The pieces are views into `text` and must not outlive it. For "/a//b" split at "/", `from`
  // goes 0, 1, 3, 4 and then 6, past the size of 5, which ends the loop with "a" and "b".
  std::vector<std::string_view> pieces;
  std::size_t from = 0;
  while (from <= text.size()) {
    const std::size_t to = std::min(text.find_first_of(separators, from), text.size());
    if (to > from) pieces.push_back(text.substr(from, to - from));
    from = to + 1;
  }
  return pieces;
}

}  // namespace

std::string redactSecrets(std::string_view text, const std::vector<std::string>& secrets) {
  std::vector<std::string> forms;
  const auto addForm = [&forms](std::string form) {
    // A secret made only of unreserved characters has three equal forms, and it is kept once.
    if (std::find(forms.begin(), forms.end(), form) == forms.end()) forms.push_back(std::move(form));
  };
  for (const auto& secret : secrets) {
    if (text::utf16Length(secret) < kShortestRedactedSecret) continue;
    addForm(secret);
    addForm(encodeUriComponent(secret, "0123456789ABCDEF"));
    addForm(encodeUriComponent(secret, "0123456789abcdef"));
  }
  // With "abcdefgh" replaced before "abcdefghXY", the text would keep a telltale "XY" after the
  // marker.
  std::stable_sort(forms.begin(), forms.end(), [](const std::string& a, const std::string& b) {
    return text::utf16Length(a) > text::utf16Length(b);
  });
  std::string result(text);
  for (const auto& form : forms) replaceAll(result, form);
  return result;
}

std::vector<std::string> addressPartSecrets(std::string_view address) {
  const auto normalised = browserUrl(address);
  if (!normalised) return {};
  const std::string_view url = *normalised;
  // browserUrl returns only strings containing "://", so this find cannot fail. Each later
  // boundary is searched from the one before and falls back to the end of the string, which keeps
  // them in order and makes an absent part empty.
  const std::size_t authorityStart = url.find("://") + 3;
  const std::size_t pathStart = std::min(url.find_first_of("/?#", authorityStart), url.size());
  const std::size_t queryStart = std::min(url.find_first_of("?#", pathStart), url.size());
  const std::size_t fragmentStart = std::min(url.find('#', queryStart), url.size());
  const std::string_view path = url.substr(pathStart, queryStart - pathStart);
  const std::string_view query =
      queryStart < fragmentStart ? url.substr(queryStart + 1, fragmentStart - queryStart - 1) : std::string_view();

  std::vector<std::string> parts;
  const auto add = [&parts](std::string_view piece, bool inQuery) {
    parts.emplace_back(piece);
    std::string decoded = percentDecoded(piece, inQuery);
    if (decoded != piece) parts.push_back(std::move(decoded));
  };
  // For the path "/hooks/a%2Fb" and the query "t=c+d", the segments give "hooks", "a%2Fb" and
  // "a/b", and the query's sides give "t", "c+d" and "c d". Without a query the target would equal
  // the path, so it is skipped. Repeats are harmless, since redactSecrets drops equal forms.
  if (!query.empty()) add(url.substr(pathStart, fragmentStart - pathStart), false);  // the request's target
  add(path, false);
  for (const std::string_view segment : piecesOf(path, "/")) add(segment, false);
  add(query, true);
  for (const std::string_view parameter : piecesOf(query, "&")) {
    add(parameter, true);
    for (const std::string_view side : piecesOf(parameter, "=")) add(side, true);
  }
  std::erase_if(parts, [](const std::string& part) { return part.empty(); });
  return parts;
}

std::optional<std::string> browserUrl(std::string_view address) {
  std::string full(address);
  if (full.find("://") == std::string::npos) full = "https://" + full;
  // Must come before curl sees the text: c_str() would end at the NUL and only the front part
  // would be judged.
  if (full.find('\0') != std::string::npos) return std::nullopt;
  // Leading and trailing spaces and control characters are dropped, and tabs and line breaks
  // anywhere are ignored. curl would refuse them instead.
  std::erase_if(full, [](char c) { return c == '\t' || c == '\n' || c == '\r'; });
  // The cast keeps non-ASCII bytes, which are negative where char is signed, from counting as
  // control characters.
  const auto isSpaceOrControl = [](char c) { return static_cast<unsigned char>(c) <= 0x20; };
  while (!full.empty() && isSpaceOrControl(full.back())) full.pop_back();
  full.erase(full.begin(), std::find_if_not(full.begin(), full.end(), isSpaceOrControl));

  // Searched afresh because the removals above may have shifted every position.
  const std::size_t schemeEnd = full.find("://");
  if (schemeEnd == std::string::npos) return std::nullopt;
  const std::string scheme = asciiLower(full.substr(0, schemeEnd));
  // For http(s) a backslash before the query counts as a slash, in the host's end too.
  if (scheme == "http" || scheme == "https") {
    // This has to precede the search for the authority's end. In "a\@b" after the scheme, the new
    // slash ends the authority at "a"; otherwise the last '@' would make "b" the host.
    const auto queryOrFragment = static_cast<std::ptrdiff_t>(std::min(full.find_first_of("?#"), full.size()));
    std::replace(full.begin(), full.begin() + queryOrFragment, '\\', '/');
  }
  const std::size_t authorityStart = schemeEnd + 3;
  const std::size_t authorityEnd = std::min(full.find_first_of("/?#", authorityStart), full.size());
  std::string authority = full.substr(authorityStart, authorityEnd - authorityStart);
  // Only what follows the last '@' is lower-cased, because a user name or password before it is
  // case-sensitive.
  const std::size_t at = authority.rfind('@');
  const std::size_t hostStart = at == std::string::npos ? 0 : at + 1;
  authority = authority.substr(0, hostStart) + asciiLower(authority.substr(hostStart));

  // What a browser percent-encodes after the host is encoded; in the host it stays refused.
  const std::string rest = percentEncoded(
      std::string_view(full).substr(authorityEnd), "0123456789ABCDEF",
      [](unsigned char c) { return c <= 0x20 || c >= 0x7F || c == '"' || c == '<' || c == '>' || c == '`'; });
  // A '%' in the rest was not encoded, so an existing "%2F" does not turn into "%252F".
  std::string url = scheme + "://" + authority + rest;
  if (!parsedUrl(url)) return std::nullopt;
  return url;
}

bool isInsecureCredentialUrl(std::string_view address) {
  if (address.empty()) return false;
  const auto normalised = browserUrl(address);
  if (!normalised) return true;
  const auto url = parsedUrl(*normalised);
  // An empty user name or password counts as none. This check comes before the scheme, so https
  // does not excuse them.
  if (nonEmpty(urlPart(url.get(), CURLUPART_USER)) || nonEmpty(urlPart(url.get(), CURLUPART_PASSWORD))) {
    return true;
  }
  const CurlString scheme = urlPart(url.get(), CURLUPART_SCHEME);
  const CurlString host = urlPart(url.get(), CURLUPART_HOST);
  if (!scheme) return true;
  const std::string schemeText = scheme.get();
  if (schemeText == "https") return false;
  if (schemeText != "http" || !host) return true;
  const std::string hostText = host.get();
  return !(hostText == "localhost" || hostText == "127.0.0.1" || hostText == "[::1]");
}

}  // namespace vellora::vault
