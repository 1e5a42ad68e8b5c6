// parseBackup on arbitrary bytes: it must never throw or crash, an accepted file must survive
// encoding and parsing again unchanged, and a refusal's text must be well-formed enough to be
// sent as JSON.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "storage/backup_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace vellora::storage;
  const ParsedBackup parsed = parseBackup(std::string_view(reinterpret_cast<const char*>(data), size));
  if (!parsed.articles) {
    if (parsed.error.empty()) std::abort();
    (void)vellora::Json(parsed.error).dump();  // throws on ill-formed UTF-8
    return 0;
  }
  const ParsedBackup again = parseBackup(encodeBackup(*parsed.articles, 0));
  if (!again.articles || *again.articles != *parsed.articles) std::abort();
  return 0;
}
