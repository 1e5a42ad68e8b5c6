/*
 * Finds out which SEO meta keys a site accepts and builds the matching part of a post.
 * readSeoMetaSchema asks the posts route with OPTIONS and keeps the known keys it lists;
 * seoMetaMember then fills those keys from the article. Failures come back inside SeoMetaSchema,
 * so the caller can choose to post without meta.
 */
#include "publish/wordpress_seo_meta.h"

#include "publish/publish_http.h"
#include "vault/redaction.h"

namespace vellora::publish {
namespace {

// Returns a reference into the request, which must outlive its use.
const std::string& valueOf(const PublishRequest& request, SeoField field) {
  switch (field) {
    case SeoField::kTitle:
      return request.title;
    case SeoField::kDescription:
      return request.metaDescription;
    case SeoField::kFocusKeyword:
      break;
  }
  return request.focusKeyword;
}

SeoMetaSchema failed(const WordPressAuth& auth, const std::string& why, bool unreachable = false,
                     const std::string& details = {}) {
  SeoMetaSchema schema;
  schema.failure = vault::redactSecrets(why, auth.secrets);
  schema.failureDetails = vault::redactSecrets(details, auth.secrets);
  schema.unreachable = unreachable;
  return schema;
}

}  // namespace

SeoMetaSchema readSeoMetaSchema(net::HttpClient& http, const WordPressAuth& auth,
                                const std::function<bool()>& cancelled) {
  net::HttpRequest request{"OPTIONS",
                           auth.base + "/wp-json/wp/v2/posts",
                           {{"Authorization", auth.authorization}},
                           std::nullopt,
                           kPublishLimits};
  request.cancelled = cancelled;
  const auto outcome = sendUnlessCancelled(http, request);
  // The only failure marked unreachable; a refusal or an unreadable schema leaves the flag false,
  // and publishing goes on.
  if (const auto problem = connectionProblem(outcome)) return failed(auth, problem->sentence, true, problem->details);
  const net::HttpResponse& reply = *outcome.response;
  if (!isSuccessStatus(reply.status)) return failed(auth, wordPressErrorText(reply));
  const Json data = parseBodyAsObject(reply.body);
  // Points into data, so it is valid only while data lives.
  const Json* properties = nullptr;
  if (data.contains("schema") && data["schema"].is_object() && data["schema"].contains("properties") &&
      data["schema"]["properties"].is_object()) {
    properties = &data["schema"]["properties"];
  }
  if (!properties) return failed(auth, kUnreadableReplyText);
  SeoMetaSchema schema;
  // WordPress writes a schema with no meta keys as "properties": [] (PHP's empty array).
  const Json meta = properties->value("meta", Json::object());
  // Leaves failure empty: the schema was read and simply lists no meta keys.
  if (!meta.is_object() || !meta.contains("properties") || !meta["properties"].is_object()) return schema;
  for (const SeoMetaKey& key : kSeoMetaKeys) {
    if (meta["properties"].contains(key.name)) schema.listed.push_back(key);
  }
  return schema;
}

Json seoMetaMember(const PublishRequest& request, const std::vector<SeoMetaKey>& listed) {
  Json meta = Json::object();
  for (const SeoMetaKey& key : listed) {
    // One text can fill two keys: the title goes under both the Yoast and the Rank Math name when
    // both are listed.
    const std::string& value = valueOf(request, key.field);
    if (!value.empty()) meta[key.name] = value;
  }
  return meta;
}

}  // namespace vellora::publish
