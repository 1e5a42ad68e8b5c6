// WebhookPublisher: sends the article, as Markdown and as HTML, in one JSON POST to an address
// of the user's choice, and tests the address with a small "ping" message.
//
// Headers go out in this order: Content-Type, the record's custom headers, then, when a token
// is set, Authorization and X-Webhook-Token; a later header replaces an earlier one whose name
// matches without regard to letter case. Both calls refuse, before any request, an address
// the HTTPS rule for credentials refuses; they follow no redirect, never throw, and return
// results redacted of the address (and of its path and query, whole and piece by piece:
// hook services keep their secret there), the token and every custom header value.
// Blocking; safe from any thread.
#pragma once

#include <memory>
#include <string>

#include "net/http_client.h"
#include "publish/publish_http.h"
#include "publish/publish_result.h"
#include "text/json.h"

namespace vellora::publish {

// Section "webhook" of the credential store.
struct WebhookConnection {
  std::string webhookUrl;
  std::string secretToken;   // blank: no token headers
  HeaderList customHeaders;  // in the record's order

  // Throws UserError unless webhookUrl is text, secretToken (when present) text and
  // customHeaders (when present) an object of texts.
  static WebhookConnection fromJson(const Json& record);
};

class WebhookPublisher {
 public:
  explicit WebhookPublisher(std::shared_ptr<net::HttpClient> http);

  // POST of the "article.publish" message. postUrl is the reply's url, link or pageUrl.
  PublishResult publishToWebhook(const WebhookConnection& connection, const PublishRequest& request) const;
  // POST of the "ping" message. The result has platform, success and message only.
  PublishResult testWebhookConnection(const WebhookConnection& connection) const;

 private:
  std::shared_ptr<net::HttpClient> http_;
};

}  // namespace vellora::publish
