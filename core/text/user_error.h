// An error whose message is a sentence for the user, exactly as it is to be shown.
// Whatever catches it shows what() unchanged; details for logs go elsewhere and never
// carry a secret.
#pragma once

#include <stdexcept>
#include <string>

namespace vellora {

struct UserError : std::runtime_error {
  explicit UserError(const std::string& sentence) : std::runtime_error(sentence) {}
};

}  // namespace vellora
