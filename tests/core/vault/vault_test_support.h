// What the vault tests share: a fresh temporary folder per test, file helpers, the sentence a
// failing call raises, and a keyring that answers from memory.
#pragma once

#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <string>

#include "text/user_error.h"
#include "vault/secret_bytes.h"
#include "vault/vault_key_store.h"

namespace vellora::vault::testing {

class TempFolder {
 public:
  TempFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "vellora-vault-XXXXXX").string();
    path_ = ::mkdtemp(pattern.data());
  }
  ~TempFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

// The sentence `action` fails with, or "" when it succeeds.
inline std::string sentenceOf(const std::function<void()>& action) {
  try {
    action();
  } catch (const UserError& e) {
    return e.what();
  }
  return "";
}

inline std::optional<std::string> readFile(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return std::nullopt;
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void writeFile(const std::filesystem::path& file, const std::string& bytes) {
  std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

inline unsigned permissions(const std::filesystem::path& file) {
  struct stat st {};
  ::stat(file.c_str(), &st);
  return st.st_mode & 07777;
}

// A keyring that answers from memory, or refuses to take keys when told to.
class FakeKeyring final : public VaultKeyStore {
 public:
  bool refuseStore = false;
  std::optional<SecretBytes> load() override {
    if (!key_) return std::nullopt;
    SecretBytes copy(key_->size());
    std::copy(key_->data(), key_->data() + key_->size(), copy.data());
    return copy;
  }
  bool store(const SecretBytes& key) override {
    if (refuseStore) return false;
    key_.emplace(key.size());
    std::copy(key.data(), key.data() + key.size(), key_->data());
    return true;
  }

 private:
  std::optional<SecretBytes> key_;
};

}  // namespace vellora::vault::testing
