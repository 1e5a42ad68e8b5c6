// An error whose message is a sentence for the user, exactly as it is to be shown.
// Whatever catches it shows what() unchanged; details for logs go elsewhere and never
// carry a secret. details() is what a server or the network said in its own words (already
// redacted), shown only on request under "Chi tiết" / "Details"; often empty.
#pragma once

#include <stdexcept>
#include <string>
#include <utility>

namespace vellora {

struct UserError : std::runtime_error {
  explicit UserError(const std::string& sentence, std::string details = {})
      : std::runtime_error(sentence), details_(std::move(details)) {}

  const std::string& details() const noexcept { return details_; }

 private:
  std::string details_;
};

}  // namespace vellora
