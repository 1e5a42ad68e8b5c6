// Text made safe for an XML 1.0 document: characters XML 1.0 forbids (C0 controls other than
// tab, LF and CR, U+FFFE, U+FFFF and lone surrogates) are dropped, never written, and the
// markup characters are escaped. Input is UTF-8; invalid bytes read as U+FFFD.
#pragma once

#include <string>
#include <string_view>

namespace vellora::docx {

// Appends `text` escaped for element content or a double-quoted attribute value.
void appendXmlText(std::string& out, std::string_view text);

}  // namespace vellora::docx
