// The stored WordPress site: its record as the page may see it (the password masked), a test
// that saves the record only once it passed, a save alone (ConnectionPublisher, by contrast,
// saves before it tests), and whether the site has the companion plugin. The records it takes
// are the fields as typed, the password masked when it was left as stored
// (publish/connection_record.h).
// Blocking (the vault and the network); safe from any thread.
#pragma once

#include <functional>
#include <memory>

#include "net/http_client.h"
#include "publish/publish_result.h"
#include "text/json.h"

namespace vellora::vault {
class CredentialStore;
}

namespace vellora::publish {

inline constexpr const char* kWordPressFieldsMissingMessage =
    "Vui lòng điền đầy đủ URL, Username và Application Password.";

class StoredWordPressSite {
 public:
  StoredWordPressSite(std::shared_ptr<vault::CredentialStore> credentials, std::shared_ptr<net::HttpClient> http);

  // {"record", "stored"} for the three fields (publish::connectionForPage), or null when
  // nothing is stored.
  Json recordForPage() const;

  // Throws UserError(kWordPressFieldsMissingMessage) when a field is empty (nothing is sent),
  // or the sentence of a masked password it cannot take back. Otherwise the test's result; a
  // successful one has saved the record, and a refused save throws the store's sentence.
  PublishResult testThenSave(const Json& record) const;

  // Saves the record; throws UserError with the store's sentence when it refuses.
  void save(const Json& record) const;

  // Whether the stored site has the companion plugin: its posts schema lists all six SEO meta
  // keys (wordpress_seo_meta.h). nullopt when no complete record is stored. Throws UserError
  // with the HTTPS rule's sentence, or kSeoMetaSchemaFailurePrefix and why the schema could
  // not be read (a read `cancelled` ends: net::kCancelledMessage).
  std::optional<bool> hasSeoMetaPlugin(const std::function<bool()>& cancelled = nullptr) const;

 private:
  std::shared_ptr<vault::CredentialStore> credentials_;
  std::shared_ptr<net::HttpClient> http_;
};

}  // namespace vellora::publish
