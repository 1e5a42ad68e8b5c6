// A connection tab's record as the page sends it: its required fields, the record it stands
// for, and saving that. The page holds stored secrets only in their masked form; a record
// stands for the stored section with the fields as typed laid over it (members the tab does
// not edit, a webhook's customHeaders, survive) and each masked secret taken back to the
// stored one (page_view/vault_view.h).
#pragma once

#include <initializer_list>
#include <optional>
#include <string>

#include "text/json.h"

namespace vellora::vault {
class CredentialStore;
}

namespace vellora::publish {

// True when one of the named fields is empty as typed: absent, null or the empty text (a field
// of spaces is not empty).
bool anyFieldEmpty(const Json& record, std::initializer_list<const char*> names);

// What the page gets of a stored section: {"record", "stored"}, or null when there is none.
// `record` holds the named fields as texts (an older record may hold a number), each secret
// masked; `stored` says of each secret field whether a secret is stored (page_view::storedSecretFlags).
Json connectionForPage(const std::string& section, const std::optional<Json>& stored,
                       std::initializer_list<const char*> fields);

// The record `record` stands for over the stored `section`. Throws UserError: the store's
// sentence before it is ready, or page_view::kMaskedSecretMessage /
// page_view::kStoredSecretElsewhereMessage for a masked form it cannot take back.
Json resolvedConnectionRecord(const vault::CredentialStore& credentials, const std::string& section,
                              const Json& record);

// Saves the record `record` stands for and waits for the write; returns what was saved.
// Throws UserError as resolvedConnectionRecord does, or with the store's sentence when it refuses.
Json saveConnectionRecord(vault::CredentialStore& credentials, const std::string& section, const Json& record);

}  // namespace vellora::publish
