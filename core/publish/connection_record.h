// A connection tab's record: its required fields, and saving it with the fields as typed laid over the stored section, so that
// members the tab does not edit (a webhook's customHeaders) survive.
#pragma once

#include <initializer_list>
#include <string>

#include "text/json.h"

namespace vellora::vault {
class CredentialStore;
}

namespace vellora::publish {

// True when one of the named fields is empty as typed: absent, null or the empty text (a field
// of spaces is not empty).
bool anyFieldEmpty(const Json& record, std::initializer_list<const char*> names);

// Saves `record` over the stored `section` and waits for the write; returns what was saved.
// Throws UserError with the store's sentence when it refuses.
Json saveConnectionRecord(vault::CredentialStore& credentials, const std::string& section, const Json& record);

}  // namespace vellora::publish
