// Small fixtures shared by the core and host tests: an article with the fields the editor, the
// audit, the writer and the publishers read (the rest as a new article has them), and a
// credential store kept in memory, ready for use.
#pragma once

#include <memory>
#include <string>
#include <utility>

#include "project/article.h"
#include "vault/credential_store.h"
#include "vault/memory_vault_backend.h"

namespace vellora::testing {

inline project::Article testArticle(std::string id, std::string title, std::string content,
                                    std::string focusKeyword = "") {
  project::Article a;
  a.id = std::move(id);
  a.title = std::move(title);
  a.content = std::move(content);
  a.focusKeyword = std::move(focusKeyword);
  return a;
}

inline std::shared_ptr<vault::CredentialStore> memoryCredentials() {
  auto store = std::make_shared<vault::CredentialStore>(std::make_shared<vault::MemoryVaultBackend>());
  store->initialize();
  return store;
}

}  // namespace vellora::testing
