// The page check: whether an address is one the program serves its own page from.
// Scheme and host are compared exactly; port, path, query and fragment are not looked at.
#pragma once

#include <string_view>

namespace vellora::host {

// False for an empty, relative or unparsable address.
bool isOwnPageAddress(std::string_view uri);

}  // namespace vellora::host
