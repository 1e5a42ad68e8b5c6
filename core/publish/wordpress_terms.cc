/*
 * Reads a WordPress site's categories and tags over its REST API and turns chosen terms into the
 * ids a post needs. Both public calls first derive the credential and stop on its refusal, so a
 * refused connection sends nothing. Reading walks one taxonomy after the other, page by page, the
 * first reply deciding how many pages follow. Resolving takes the choices in order and posts the
 * names that come without an id.
 */
#include "publish/wordpress_terms.h"

#include <algorithm>
#include <unordered_set>

#include "publish/publish_http.h"
#include "text/user_error.h"
#include "text/utf16.h"
#include "vault/redaction.h"

namespace vellora::publish {
namespace {

const char* pathOf(Taxonomy taxonomy) { return taxonomy == Taxonomy::kCategories ? "categories" : "tags"; }
const char* nounOf(Taxonomy taxonomy) { return taxonomy == Taxonomy::kCategories ? "chuyên mục" : "thẻ"; }

// The sentence can quote the site's reply, so secrets are redacted here, just before the throw.
// Being [[noreturn]] lets createTerm end on this call without returning an id.
[[noreturn]] void fail(const WordPressAuth& auth, const std::string& sentence) {
  throw UserError(vault::redactSecrets(sentence, auth.secrets));
}

// HTTP header names ignore letter case, so each is lowered before comparing; lowerName must
// already be lower case. An absent header reads the same as an empty one.
std::string headerValue(const net::HttpResponse& reply, const std::string& lowerName) {
  for (const auto& [name, value] : reply.headers) {
    std::string lower = name;
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (lower == lowerName) return value;
  }
  return {};
}

std::vector<SiteTerm> readTaxonomy(net::HttpClient& http, const WordPressAuth& auth, Taxonomy taxonomy,
                                   const std::function<bool()>& cancelled) {
  const std::string prefix = std::string("Không đọc được ") + nounOf(taxonomy) + " của trang WordPress: ";
  std::vector<SiteTerm> terms;
  std::unordered_set<std::int64_t> seen;  // a term listed again (on another page) counts once
  // Stays at one unless the first reply carries a usable page count, so a site without that header
  // has just its first page read.
  int pages = 1;
  for (int page = 1; page <= pages && page <= kMaxTermPages; ++page) {
    net::HttpRequest request{"GET",
                             auth.base + "/wp-json/wp/v2/" + pathOf(taxonomy) + "?per_page=" +
                                 std::to_string(kTermsPerPage) + "&_fields=id,name&page=" + std::to_string(page),
                             {{"Authorization", auth.authorization}},
                             std::nullopt,
                             kTermPageLimits};
    request.cancelled = cancelled;
    const auto stopped = [&cancelled] { return cancelled && cancelled(); };
    if (stopped()) throw UserError(kTermsReadStoppedMessage);
    const auto outcome = http.send(request);
    // Asked again before the outcome is examined, so a request that broke off because of a stop is
    // reported as stopped and not as a connection failure.
    if (stopped()) throw UserError(kTermsReadStoppedMessage);
    if (const auto failure = connectionFailure(outcome)) fail(auth, prefix + *failure);
    const net::HttpResponse& reply = *outcome.response;
    if (!isSuccessStatus(reply.status)) fail(auth, prefix + wordPressErrorText(reply));
    const auto data = parseBody(reply.body);
    if (!data || !data->is_array()) fail(auth, prefix + kUnreadableReplyText);
    std::size_t taken = 0;
    for (const Json& item : *data) {
      if (taken == kTermsPerPage) break;
      const auto id = item.is_object() ? wholeId(item.value("id", Json())) : std::nullopt;
      const auto name = nonEmptyText(item, "name");
      // The id is marked as seen before the length check below, and a skipped item does not count
      // towards taken.
      if (!id || !name || !seen.insert(*id).second) continue;
      std::string decoded = decodeBasicEntities(*name);
      if (text::utf16Length(decoded) > kMaxTermNameLength) continue;
      terms.push_back({*id, std::move(decoded)});
      ++taken;
    }
    const std::string total = headerValue(reply, "x-wp-totalpages");
    // The digit and size tests keep std::stoi from throwing, as the largest value let through is
    // 99999. A total of "37" sets 37 pages, yet the loop still ends after kMaxTermPages, 10; "0"
    // ends it after this page.
    if (page == 1 && !total.empty() && std::all_of(total.begin(), total.end(), ::isdigit) && total.size() < 6) {
      pages = std::stoi(total);
    }
  }
  return terms;
}

std::int64_t createTerm(net::HttpClient& http, const WordPressAuth& auth, Taxonomy taxonomy, const std::string& name) {
  const std::string prefix = std::string("Không tạo được ") + nounOf(taxonomy) + " \"" + name + "\" trên WordPress: ";
  Json body = Json::object();
  body["name"] = name;
  const auto outcome = http.send({"POST",
                                  auth.base + "/wp-json/wp/v2/" + pathOf(taxonomy),
                                  {{"Content-Type", "application/json"}, {"Authorization", auth.authorization}},
                                  jsonText(body),
                                  kPublishLimits});
  if (const auto failure = connectionFailure(outcome)) fail(auth, prefix + *failure);
  const net::HttpResponse& reply = *outcome.response;
  const Json data = parseBodyAsObject(reply.body);
  if (isSuccessStatus(reply.status)) {
    if (const auto id = wholeId(data.value("id", Json()))) return *id;
    fail(auth, prefix + kUnreadableReplyText);
  }
  // A term of that name exists already (another letter case, or made meanwhile): use it.
  if (data.value("code", Json()) == "term_exists" && data.contains("data") && data["data"].is_object()) {
    // Without a readable term_id the reply falls through to the ordinary error below.
    if (const auto id = wholeId(data["data"].value("term_id", Json()))) return *id;
  }
  fail(auth, prefix + wordPressErrorText(reply));
}

}  // namespace

// One pass from left to right that never looks at its own output, so nothing is decoded twice:
// "&amp;lt;" becomes "&lt;", not "<", because i has already moved past "&amp;". Other entities are
// copied unchanged.
std::string decodeBasicEntities(const std::string& text) {
  static const std::pair<const char*, const char*> kEntities[] = {{"&lt;", "<"},   {"&gt;", ">"},  {"&quot;", "\""},
                                                                  {"&#039;", "'"}, {"&#39;", "'"}, {"&amp;", "&"}};
  std::string out;
  for (std::size_t i = 0; i < text.size();) {
    bool replaced = false;
    for (const auto& [entity, character] : kEntities) {
      if (text.compare(i, std::char_traits<char>::length(entity), entity) == 0) {
        out += character;
        i += std::char_traits<char>::length(entity);
        replaced = true;
        break;
      }
    }
    if (!replaced) out += text[i++];
  }
  return out;
}

WordPressTerms::WordPressTerms(std::shared_ptr<net::HttpClient> http) : http_(std::move(http)) {}

SiteTerms WordPressTerms::read(const WordPressConnection& connection, const std::function<bool()>& cancelled) const {
  const WordPressAuth auth = wordPressAuth(connection);
  if (auth.refusal) throw UserError(*auth.refusal);
  SiteTerms terms;
  terms.categories = readTaxonomy(*http_, auth, Taxonomy::kCategories, cancelled);
  terms.tags = readTaxonomy(*http_, auth, Taxonomy::kTags, cancelled);
  return terms;
}

std::vector<std::int64_t> WordPressTerms::resolve(const WordPressConnection& connection, Taxonomy taxonomy,
                                                  const std::vector<TermChoice>& choices) const {
  const WordPressAuth auth = wordPressAuth(connection);
  if (auth.refusal) throw UserError(*auth.refusal);
  std::vector<std::int64_t> ids;
  std::vector<std::string> created;
  for (const TermChoice& choice : choices) {
    const std::string name = text::trim(choice.name);
    // An id takes precedence over the name. Names are compared trimmed and exactly: the choices
    // {7}, {" B "}, {"B"}, {7} send one POST for "B" and give two ids. "b" would be posted as
    // well, and if the site answers with the id of "B", the check on ids drops it.
    if (!choice.id && (name.empty() || std::find(created.begin(), created.end(), name) != created.end())) continue;
    const std::int64_t id = choice.id ? *choice.id : createTerm(*http_, auth, taxonomy, name);
    if (!choice.id) created.push_back(name);
    if (std::find(ids.begin(), ids.end(), id) == ids.end()) ids.push_back(id);
  }
  return ids;
}

}  // namespace vellora::publish
