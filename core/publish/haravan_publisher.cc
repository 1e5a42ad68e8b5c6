/*
 * Creates or updates an article through the Haravan API, and tests a connection by reading the
 * shop's blog list. Both operations check the typed domain, let prepare() derive the host, token,
 * base address, headers and secrets, and then check the finished address before sending. The
 * PublishResult they fill starts as a failure and turns into a success only when the reply
 * contains the expected data. Messages that may quote the token or the reply go through
 * redactResult with the prepared secrets.
 */
#include "publish/haravan_publisher.h"

#include "content/markdown_to_html.h"
#include "publish/publish_http.h"
#include "text/user_error.h"
#include "text/utf16.h"
#include "vault/redaction.h"

namespace vellora::publish {
namespace {

constexpr const char* kPlatform = "haravan";

// An optional member may be absent or null and reads as "". A number, list or object throws
// whether or not the member is required, and so does a record that is not an object.
std::string textMember(const Json& record, const char* name, bool required) {
  const auto it = record.is_object() ? record.find(name) : record.end();
  if (record.is_object() && it != record.end() && it->is_string()) return it->get<std::string>();
  if (record.is_object() && !required && (it == record.end() || it->is_null())) return {};
  throw UserError(std::string("Bản ghi kết nối Haravan không hợp lệ: \"") + name + "\" phải là văn bản.");
}

// Finds the name anywhere in the host, so "localhost:3000" matches with its port, and longer names
// containing it match too. It chooses a scheme and a base; it does not decide whether the token
// may be sent.
bool isLoopbackHost(std::string_view host) {
  return host.find("localhost") != std::string_view::npos || host.find("127.0.0.1") != std::string_view::npos;
}

std::string withoutTrailingSlashes(std::string_view s) {
  while (!s.empty() && s.back() == '/') s.remove_suffix(1);
  return std::string(s);
}

// `host` is the normalised shop domain, used in messages and public links, while `base` is where
// API requests go. For an ordinary shop the two differ, as `base` is then the shared public API
// address.
struct Prepared {
  std::string host;
  std::string token;
  std::string base;
  HeaderList headers;
  std::vector<std::string> secrets;
};

// Both operations refuse such a token before sending. The threshold comes from the redaction code,
// which has to hide the token in results.
bool isShortToken(const std::string& token) { return text::utf16Length(token) < vault::kShortestRedactedSecret; }

// The token travels trimmed, so the trimmed form is hidden as well as the stored one.
Prepared prepare(const HaravanConnection& connection, const HaravanPublisher& publisher) {
  Prepared p;
  p.host = normaliseShopDomain(connection.shopDomain);
  p.token = text::trim(connection.accessToken);
  // Takes the domain as typed, because a typed scheme decides the base and the normalised host has
  // lost it.
  p.base = publisher.apiBaseFor(connection.shopDomain);
  p.headers = {{"Authorization", "Bearer " + p.token}, {"X-Haravan-Access-Token", p.token}};
  p.secrets = {connection.accessToken, p.token};
  return p;
}

}  // namespace

HaravanConnection HaravanConnection::fromJson(const Json& record) {
  // textMember throws unless `record` is an object, so the lookup that follows works on one.
  HaravanConnection connection{textMember(record, "shopDomain", true), textMember(record, "accessToken", true), ""};
  // The store does not check blogId, and a record carried over from an older setup may hold
  // the id as a number.
  const auto blogId = record.find("blogId");
  // An integer 1042 becomes "1042". A number with a fraction takes the other branch, where
  // textMember throws.
  if (blogId != record.end() && blogId->is_number_integer()) {
    connection.blogId = blogId->dump();
  } else {
    connection.blogId = textMember(record, "blogId", false);
  }
  return connection;
}

std::string normaliseShopDomain(std::string_view shopDomain) {
  std::string host = text::toLower(text::trim(shopDomain));
  if (host.rfind("http://", 0) == 0) {
    host.erase(0, 7);
  } else if (host.rfind("https://", 0) == 0) {
    host.erase(0, 8);
  }
  host = host.substr(0, host.find('/'));
  // Returns before the suffix is added; otherwise an empty field would turn into a bare suffix and
  // get past the callers' check for an empty host.
  if (host.empty()) return host;
  if (host.find('.') == std::string::npos && !isLoopbackHost(host)) host += kHaravanShopDomainSuffix;
  return host;
}

HaravanPublisher::HaravanPublisher(std::shared_ptr<net::HttpClient> http, std::string publicApiBase)
    : http_(std::move(http)), publicApiBase_(std::move(publicApiBase)) {}

std::string HaravanPublisher::apiBaseFor(std::string_view shopDomain) const {
  // "httpshop.example" begins with "http" too: without "://" it is read as an https address,
  // as the HTTPS rule reads it, and the base says so, so that no client guesses http.
  if (shopDomain.rfind("http", 0) == 0) {
    const std::string base = withoutTrailingSlashes(shopDomain);
    return base.find("://") == std::string::npos ? "https://" + base : base;
  }
  if (isLoopbackHost(normaliseShopDomain(shopDomain))) return "http://" + withoutTrailingSlashes(shopDomain);
  return publicApiBase_;
}

// Everything that can be refused locally is refused before the send. The reply is then sorted in a
// fixed order: no connection, article missing, access denied, other error status, unreadable body,
// no article id. Each step relies on the earlier ones having returned, so moving one changes which
// message the user sees.
PublishResult HaravanPublisher::publishToHaravan(const HaravanConnection& connection, const PublishRequest& request,
                                                 const std::optional<HaravanArticleRef>& update) const {
  if (anyInsecureAddress({connection.shopDomain})) {
    return PublishResult::failure(kPlatform, vault::kInsecureCredentialUrlMessage);
  }
  Prepared p = prepare(connection, *this);
  if (p.host.empty()) {
    return PublishResult::failure(
        kPlatform,
        std::string("Vui lòng cung cấp tên miền cửa hàng Haravan (ví dụ: my-shop") + kHaravanShopDomainSuffix + ").");
  }
  if (p.token.empty()) return PublishResult::failure(kPlatform, "Vui lòng cung cấp Access Token của Haravan API.");
  if (isShortToken(p.token)) return PublishResult::failure(kPlatform, kShortHaravanTokenMessage);
  // The blog id is one path segment: encoded, it cannot reach another endpoint of the API.
  const std::string blogId = text::trim(connection.blogId);
  // An update to article 15 in blog 7 goes to "/com/blogs/7/articles/15.json" and ignores the
  // connection's own blogId, since the article lives in the blog remembered with it. A new article
  // goes to the connection's blog if one is set, else to the address that names no blog.
  const std::string builtUrl = update ? p.base + "/com/blogs/" + encodePathSegment(update->blogId) + "/articles/" +
                                            encodePathSegment(displayText(update->articleId)) + ".json"
                               : blogId.empty() ? p.base + "/com/articles.json"
                                                : p.base + "/com/blogs/" + encodePathSegment(blogId) + "/articles.json";
  // The rule judges the very address sent: a host that only contains "localhost" (say
  // "localhost.example.com") would otherwise get the token over plain http.
  const auto url = credentialedAddress(builtUrl);
  if (!url) return PublishResult::failure(kPlatform, vault::kInsecureCredentialUrlMessage);
  // Any status other than exactly "publish" leaves the article a draft.
  const bool published = request.status == "publish";
  std::string tags;
  // The tags "spa" and "hue" are sent as the single text "spa, hue". A missing list and an empty
  // one are treated alike: the focus keyword stands in.
  if (request.tags && !request.tags->empty()) {
    for (const auto& tag : *request.tags) tags += (tags.empty() ? "" : ", ") + tag;
  } else {
    tags = request.focusKeyword;
  }
  Json article = Json::object();
  article["title"] = !request.title.empty()          ? request.title
                     : !request.focusKeyword.empty() ? request.focusKeyword
                                                     : "Bài viết từ Vellora";
  article["body_html"] = content::MarkdownToHtml(request.content);
  article["summary_html"] = request.metaDescription;
  article["author"] = "Vellora AI";
  article["tags"] = tags;
  article["published"] = published;
  Json body = Json::object();
  body["article"] = std::move(article);

  // Each early return below only has to set its message; `success` is turned on in one place, near
  // the end.
  PublishResult result = PublishResult::failure(kPlatform, "");
  p.headers.emplace_back("Content-Type", "application/json");
  // A line break inside a header value would end that header and begin another, so the request is
  // stopped here.
  if (invalidHeaderName(p.headers)) {
    result.message = "Lỗi kết nối tới Haravan: Access Token chứa ký tự điều khiển (như xuống dòng), không thể gửi.";
    return redactResult(std::move(result), p.secrets);
  }
  const auto outcome = http_->send({update ? "PUT" : "POST", *url, p.headers, jsonText(body), kPublishLimits});
  // Later code dereferences outcome.response, which depends on this return when there is no reply.
  if (const auto problem = connectionProblem(outcome)) {
    result.message = "Lỗi kết nối tới Haravan: " + problem->sentence;
    result.details = problem->details;
    return redactResult(std::move(result), p.secrets);
  }
  const net::HttpResponse& reply = *outcome.response;
  // Only an update can miss its article; a 404 on a create falls through to the general status
  // message. ConnectionPublisher reads postMissing to forget the remembered post. The message is a
  // constant and no reply is attached, so nothing needs redacting.
  if (update && reply.status == 404) {
    result.postMissing = true;
    result.message = kHaravanArticleMissingMessage;
    return result;
  }
  if (reply.status == 401 || reply.status == 403) {
    result.message = "Lỗi xác thực Haravan (401/403): Access Token không hợp lệ hoặc không có quyền truy cập Articles.";
    return redactResult(std::move(result), p.secrets);
  }
  if (!isSuccessStatus(reply.status)) {
    const Json data = parseBodyAsObject(reply.body);
    const auto errors = data.find("errors");
    // An "errors" member is shown as JSON whatever its type; when it is absent or null, the HTTP
    // status and its text stand in.
    result.message = (update ? "Cập nhật bài trên Haravan thất bại: " : "Đăng bài lên Haravan thất bại: ") +
                     (errors != data.end() && !errors->is_null()
                          ? jsonText(*errors)
                          : "HTTP " + std::to_string(reply.status) + " (" + reply.statusText + ")");
    result.rawResponse = data;
    return redactResult(std::move(result), p.secrets);
  }
  const auto data = parseBody(reply.body);
  if (!data) {
    result.message = std::string("Lỗi kết nối tới Haravan: ") + kUnreadableReplyText;
    return redactResult(std::move(result), p.secrets);
  }
  result.rawResponse = *data;
  // The article may be wrapped in an "article" member or be the whole body. A null "article"
  // counts as not wrapped, so the id is then looked for at the top level.
  const bool wrapped = data->is_object() && data->contains("article") && !(*data)["article"].is_null();
  const Json created = wrapped ? (*data)["article"] : *data;
  // Without the new article's id there is no article to point the user at.
  if (!created.is_object() || !created.contains("id") || created["id"].is_null()) {
    result.message = "Lỗi kết nối tới Haravan: Haravan không trả về ID của bài viết đã tạo.";
    return redactResult(std::move(result), p.secrets);
  }
  result.success = true;
  result.postId = created["id"];
  const Json createdBlog = created.value("blog_id", Json());
  // The reply's own blog id wins, then the blog of the article being updated, then the one set in
  // the connection. If all are empty the result carries "", and ConnectionPublisher does not
  // remember the article.
  result.blogId = createdBlog.is_string() || createdBlog.is_number_integer() ? displayText(createdBlog)
                  : update                                                   ? update->blogId
                                                                             : blogId;
  // The link is built from the shop's host and not from the API base, because a person opens it in
  // a browser. With a handle it points to the public article, without one to the admin page for
  // the id.
  const std::string scheme = isLoopbackHost(p.host) ? "http" : "https";
  const auto handle = nonEmptyText(created, "handle");
  result.postUrl = handle ? scheme + "://" + p.host + "/blogs/all/" + *handle
                          : scheme + "://" + p.host + "/admin/blogs/articles/" + displayText(result.postId);
  result.message =
      std::string(update ? "Đã cập nhật bài viết trên Haravan " : "Đã xuất bản thành công bài viết lên Haravan ") +
      (published ? "(Đã phát hành)" : "(Bản nháp)") + "!";
  return redactResult(std::move(result), p.secrets);
}

// Only reads, so a test leaves the shop unchanged. It applies the same checks as publishing,
// except that an empty domain and an empty token share one message and blogId plays no part.
PublishResult HaravanPublisher::testHaravanConnection(const HaravanConnection& connection) const {
  if (anyInsecureAddress({connection.shopDomain})) {
    return PublishResult::failure(kPlatform, vault::kInsecureCredentialUrlMessage);
  }
  const Prepared p = prepare(connection, *this);
  if (p.host.empty() || p.token.empty()) {
    return PublishResult::failure(kPlatform, "Vui lòng nhập đầy đủ Shop Domain và Access Token Haravan.");
  }
  if (isShortToken(p.token)) return PublishResult::failure(kPlatform, kShortHaravanTokenMessage);
  const auto url = credentialedAddress(p.base + "/com/blogs.json");
  if (!url) return PublishResult::failure(kPlatform, vault::kInsecureCredentialUrlMessage);

  PublishResult result = PublishResult::failure(kPlatform, "");
  if (invalidHeaderName(p.headers)) {
    result.message = "Lỗi kết nối Haravan: Access Token chứa ký tự điều khiển (như xuống dòng), không thể gửi.";
    return redactResult(std::move(result), p.secrets);
  }
  const auto outcome = http_->send({"GET", *url, p.headers, std::nullopt, kConnectionTestLimits});
  if (const auto problem = connectionProblem(outcome)) {
    result.message = "Lỗi kết nối Haravan: " + problem->sentence;
    result.details = problem->details;
    return redactResult(std::move(result), p.secrets);
  }
  const net::HttpResponse& reply = *outcome.response;
  if (isSuccessStatus(reply.status)) {
    // Only the blogs endpoint answers with its list; any other 200 (a login page, a proxy)
    // proves nothing about the shop or the token.
    const Json data = parseBodyAsObject(reply.body);
    const auto blogs = data.find("blogs");
    // An empty list also counts as success and is reported as 0 blogs.
    if (blogs != data.end() && blogs->is_array()) {
      result.success = true;
      result.message = "Kết nối Haravan thành công! Cửa hàng \"" + p.host + "\" có " + std::to_string(blogs->size()) +
                       " danh mục blog.";
    } else {
      result.message = std::string("Lỗi kết nối Haravan: ") + kNoBlogListText;
    }
  } else if (reply.status == 401 || reply.status == 403) {
    result.message = "Access Token Haravan không hợp lệ hoặc đã hết hạn.";
  } else {
    result.message = "Không thể kết nối Haravan: HTTP " + std::to_string(reply.status) + " (" + reply.statusText + ")";
  }
  // Every outcome with a reply ends here, so a status text or host that repeats the token is
  // redacted as well.
  return redactResult(std::move(result), p.secrets);
}

}  // namespace vellora::publish
