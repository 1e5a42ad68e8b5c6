// The built-in model catalogue and the model record shared with the listing.
#pragma once

#include <string>
#include <vector>

namespace vellora::ai {

struct ModelInfo {
  std::string id;           // the model id sent to the API
  std::string name;         // display name
  std::string badge;        // short label
  std::string description;  // one sentence
};

inline constexpr const char* kDefaultModelId = "gemini-2.5-pro";
inline constexpr const char* kCustomModelId = "custom";

// The eight entries in display order; the last is kCustomModelId.
const std::vector<ModelInfo>& modelCatalogue();

}  // namespace vellora::ai
