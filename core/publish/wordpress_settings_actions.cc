/*
 * Connects the WordPress settings form to the credential store and the connection test.
 * testThenSave checks the fields, runs the test and stores the record after a success, so a failed
 * test leaves the stored record untouched. save writes without testing, and storedRecord reads the
 * same section back.
 */
#include "publish/wordpress_settings_actions.h"

#include "publish/connection_record.h"
#include "publish/wordpress_publisher.h"
#include "text/user_error.h"
#include "vault/credential_store.h"

namespace vellora::publish {
namespace {

constexpr const char* kSection = "wordpress";

}  // namespace

WordPressSettingsActions::WordPressSettingsActions(std::shared_ptr<vault::CredentialStore> credentials,
                                                   std::shared_ptr<net::HttpClient> http)
    : credentials_(std::move(credentials)), http_(std::move(http)) {}

std::optional<Json> WordPressSettingsActions::storedRecord() const { return credentials_->get(kSection); }

PublishResult WordPressSettingsActions::testThenSave(const Json& record) const {
  // Runs before fromJson, which accepts empty strings but throws its own UserError for members
  // that are not text.
  if (anyFieldEmpty(record, {"siteUrl", "username", "applicationPassword"})) throw UserError(kWordPressFieldsMissingMessage);
  PublishResult result = WordPressPublisher(http_).testWordPressConnection(WordPressConnection::fromJson(record));
  if (result.success) saveConnectionRecord(*credentials_, kSection, record);
  return result;
}

void WordPressSettingsActions::save(const Json& record) const { saveConnectionRecord(*credentials_, kSection, record); }

}  // namespace vellora::publish
