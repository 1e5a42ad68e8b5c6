/*
 * Joins the credential store and the WordPress calls for one stored record, section "wordpress".
 * Records coming from the page go through connection_record, which puts the stored password back
 * where the page sent its mask, before they are tested or saved. Nothing is cached here: each call
 * reads the store again.
 */
#include "publish/stored_wordpress_site.h"

#include "publish/connection_record.h"
#include "publish/wordpress_publisher.h"
#include "publish/wordpress_seo_meta.h"
#include "text/user_error.h"
#include "vault/credential_store.h"
#include "vault/redaction.h"

namespace vellora::publish {
namespace {

constexpr const char* kSection = "wordpress";

}  // namespace

StoredWordPressSite::StoredWordPressSite(std::shared_ptr<vault::CredentialStore> credentials,
                                         std::shared_ptr<net::HttpClient> http)
    : credentials_(std::move(credentials)), http_(std::move(http)) {}

Json StoredWordPressSite::recordForPage() const {
  return connectionForPage(kSection, credentials_->get(kSection), {"siteUrl", "username", "applicationPassword"});
}

PublishResult StoredWordPressSite::testThenSave(const Json& record) const {
  if (anyFieldEmpty(record, {"siteUrl", "username", "applicationPassword"}))
    throw UserError(kWordPressFieldsMissingMessage);
  // The same resolved record is tested and then saved, so what is stored is exactly what passed,
  // never the mask.
  const Json resolved = resolvedConnectionRecord(*credentials_, kSection, record);
  PublishResult result = WordPressPublisher(http_).testWordPressConnection(WordPressConnection::fromJson(resolved));
  // get() waits for the save to finish and lets its failure reach the caller, so a returned
  // success means the record is stored.
  if (result.success) credentials_->save(kSection, resolved).get();
  return result;
}

void StoredWordPressSite::save(const Json& record) const { saveConnectionRecord(*credentials_, kSection, record); }

std::optional<bool> StoredWordPressSite::hasSeoMetaPlugin(const std::function<bool()>& cancelled) const {
  const std::optional<Json> stored = credentials_->get(kSection);
  // An incomplete record counts as no site, which keeps "not known" apart from false, the answer
  // of a site that was asked.
  if (!stored || anyFieldEmpty(*stored, {"siteUrl", "username", "applicationPassword"})) return std::nullopt;
  const WordPressAuth auth = wordPressAuth(WordPressConnection::fromJson(*stored));
  // Checked before the schema is read, so a refused address gets no request.
  if (auth.refusal) throw UserError(*auth.refusal);
  const SeoMetaSchema schema = readSeoMetaSchema(*http_, auth, cancelled);
  if (!schema.failure.empty()) throw UserError(kSeoMetaSchemaFailurePrefix + schema.failure);
  // All keys or nothing: a site that lists five of the six gives false.
  return schema.listed.size() == kSeoMetaKeys.size();
}

}  // namespace vellora::publish
