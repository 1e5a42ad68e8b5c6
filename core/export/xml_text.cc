/*
 * Escapes UTF-8 text for XML by one of two paths: plain ASCII goes straight to the escaper, while
 * text with forbidden controls or non-ASCII bytes is first converted to UTF-16, filtered and
 * converted back. Both paths end in the same escaper, which appends to the caller's string.
 */
#include "export/xml_text.h"

#include "text/utf16.h"

namespace vellora::docx {

namespace {

bool allowedInXml(char32_t c) {
  return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) || (c >= 0xE000 && c <= 0xFFFD) ||
         (c >= 0x10000 && c <= 0x10FFFF);
}

// Plain ASCII without forbidden controls needs no decoding.
bool clean(std::string_view s) {
  for (unsigned char c : s) {
    if (c < 0x20 && c != 0x9 && c != 0xA && c != 0xD) return false;
    if (c >= 0x80) return false;
  }
  return true;
}

// Also receives UTF-8, whatever the parameter's name: bytes of multi-byte characters are 0x80 or
// above, so none matches a markup character.
void appendEscaped(std::string& out, std::string_view ascii) {
  for (char c : ascii) {
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      default:
        out.push_back(c);
    }
  }
}

}  // namespace

void appendXmlText(std::string& out, std::string_view text) {
  if (clean(text)) {
    appendEscaped(out, text);
    return;
  }
  // Decode through UTF-16 so that invalid bytes and lone surrogates are settled once.
  const std::u16string u = text::toUtf16(text);
  std::u16string kept;
  kept.reserve(u.size());
  for (std::size_t i = 0; i < u.size(); ++i) {
    const char32_t c = u[i];
    const bool high = c >= 0xD800 && c <= 0xDBFF;
    // A surrogate pair is kept whole; an unpaired half falls through to allowedInXml, whose ranges
    // leave out 0xD800-0xDFFF.
    if (high && i + 1 < u.size() && u[i + 1] >= 0xDC00 && u[i + 1] <= 0xDFFF) {
      kept.push_back(u[i]);
      kept.push_back(u[++i]);
      continue;
    }
    if (allowedInXml(c)) kept.push_back(u[i]);
  }
  appendEscaped(out, text::toUtf8(kept));
}

}  // namespace vellora::docx
