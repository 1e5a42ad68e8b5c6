// The SEO title, meta description and focus keyword of a post, as Yoast SEO and Rank Math keep
// them in six post meta keys. WordPress writes those over REST only when something registers
// them (our companion plugin in packaging/wordpress-plugin/ does): the site's posts schema
// then lists them under "meta".
//
// Same rules as WordPressPublisher: the Basic credential, no redirect. Blocking; safe from any
// thread.
#pragma once

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "net/http_client.h"
#include "publish/publish_result.h"
#include "publish/wordpress_publisher.h"
#include "text/json.h"

namespace vellora::publish {

enum class SeoField { kTitle, kDescription, kFocusKeyword };
struct SeoMetaKey {
  const char* name;
  SeoField field;
};
inline constexpr std::array<SeoMetaKey, 6> kSeoMetaKeys = {{
    {"_yoast_wpseo_title", SeoField::kTitle},
    {"_yoast_wpseo_metadesc", SeoField::kDescription},
    {"_yoast_wpseo_focuskw", SeoField::kFocusKeyword},
    {"rank_math_title", SeoField::kTitle},
    {"rank_math_description", SeoField::kDescription},
    {"rank_math_focus_keyword", SeoField::kFocusKeyword},
}};

// What OPTIONS {base}/wp-json/wp/v2/posts says about the six keys.
struct SeoMetaSchema {
  std::vector<SeoMetaKey> listed;  // those of the six the schema lists, in kSeoMetaKeys order
  // Set when the schema could not be read (no connection, a refusal, a reply that is not a
  // schema): why, already redacted. `listed` is empty then.
  std::string failure;
  std::string failureDetails;  // what the network said, when the site could not be reached
  // The failure was the connection itself (no usable reply, a redirect): a post sent now
  // would fare no better.
  bool unreachable = false;
};

inline constexpr const char* kSeoMetaSchemaFailurePrefix = "Không đọc được cấu trúc bài viết của trang WordPress: ";

// REQUIRES: auth.refusal is empty (the caller checked it). `cancelled` (optional) ends the read:
// once it is true nothing more is sent, and the failure is net::kCancelledMessage.
SeoMetaSchema readSeoMetaSchema(net::HttpClient& http, const WordPressAuth& auth,
                                const std::function<bool()>& cancelled = nullptr);

// The `meta` member of a post for the listed keys: the request's title, meta description and
// focus keyword under the keys for each, an empty value left out (as an empty excerpt is), so
// a value typed on the site is not wiped by a field the article leaves empty.
Json seoMetaMember(const PublishRequest& request, const std::vector<SeoMetaKey>& listed);

}  // namespace vellora::publish
