// JSON as records travel between the page, the vault and storage: member order is kept as
// received (ordered_json), so a record written back is byte-for-byte what was read.
#pragma once

#include <nlohmann/json.hpp>

namespace vellora {

using Json = nlohmann::ordered_json;

}  // namespace vellora
