/*
 * Masks Gemini keys on the way to the page and undoes the masking on the way back. documentForPage
 * works on a copy of the stored document; dataFromPage masks the stored section again and compares
 * it with what the page sent, so no record of earlier reads is needed.
 */
#include "vault/page_vault_view.h"

#include <stdexcept>

#include "text/utf16.h"

namespace vellora::vault {
namespace {

constexpr const char* kGemini = "gemini";
constexpr std::string_view kMaskBullets = "••••••••";

// The bullets alone decide, so the form without a tail is recognised too.
bool isMasked(const Json& key) {
  return key.is_string() && key.get_ref<const std::string&>().starts_with(kMaskBullets);
}

Json maskedGemini(Json section) {
  if (!section.is_object()) return section;
  if (auto key = section.find("geminiApiKey"); key != section.end() && key->is_string()) {
    *key = maskApiKey(key->get_ref<const std::string&>());
  }
  if (auto pool = section.find("geminiApiKeys"); pool != section.end() && pool->is_array()) {
    for (Json& key : *pool) {
      if (key.is_string()) key = maskApiKey(key.get_ref<const std::string&>());
    }
  }
  return section;
}

bool holdsMaskedKey(const Json& section) {
  if (!section.is_object()) return false;
  if (auto key = section.find("geminiApiKey"); key != section.end() && isMasked(*key)) return true;
  if (auto pool = section.find("geminiApiKeys"); pool != section.end() && pool->is_array()) {
    for (const Json& key : *pool) {
      if (isMasked(key)) return true;
    }
  }
  return false;
}

const Json* sectionOf(const Json& data) {
  if (!data.is_object()) return nullptr;
  const auto it = data.find(kGemini);
  // A null section counts as absent, so it is neither masked nor compared.
  return it == data.end() || it->is_null() ? nullptr : &*it;
}

}  // namespace

std::string maskApiKey(std::string_view key) {
  if (key.empty()) return "";
  constexpr std::size_t kTail = 4;
  constexpr std::size_t kShortestWithTail = 8;
  const std::u16string units = text::toUtf16(key);
  std::string masked(kMaskBullets);
  // "abcdefgh" has 8 units and shows "efgh"; a key of 7 shows bullets only. A surrogate pair cut
  // by the tail comes out as U+FFFD.
  if (units.size() >= kShortestWithTail) {
    masked += text::toUtf8(std::u16string_view(units).substr(units.size() - kTail));
  }
  return masked;
}

VaultDocument documentForPage(const VaultDocument& stored) {
  VaultDocument page = stored;
  if (const Json* gemini = sectionOf(stored.data)) page.data[kGemini] = maskedGemini(*gemini);
  return page;
}

std::optional<Json> dataFromPage(const Json& written, const Json& stored) {
  const Json* pageGemini = sectionOf(written);
  // With no masked key present the page's data is taken as written, which is how new keys get in.
  if (!pageGemini || !holdsMaskedKey(*pageGemini)) return written;
  const Json* storedGemini = sectionOf(stored);
  if (!storedGemini) return std::nullopt;
  // Compared in canonical form: the page may send the members in another order.
  try {
    // Replacing one key while another stays masked makes the two sides differ, so that mixed write
    // is refused.
    if (canonicalSecrets(Json{{kGemini, maskedGemini(*storedGemini)}}) != canonicalSecrets(Json{{kGemini, *pageGemini}})) {
      return std::nullopt;
    }
  } catch (const std::invalid_argument&) {
    return std::nullopt;
  }
  Json data = written;
  data[kGemini] = *storedGemini;
  return data;
}

}  // namespace vellora::vault
