// Text as the page sees it: UTF-16 code units, with the white-space set and the default
// lower-casing of a JavaScript string. Lengths, offsets and regular expressions that the
// product's rules define on such strings run on std::u16string.
#pragma once

#include <string>
#include <string_view>

namespace vellora::text {

// UTF-8 → UTF-16. Ill-formed bytes become U+FFFD, as a decoder in the page would.
std::u16string toUtf16(std::string_view utf8);

// UTF-16 → UTF-8. A lone surrogate becomes U+FFFD.
std::string toUtf8(std::u16string_view utf16);

// Length in UTF-16 code units of a UTF-8 text.
std::size_t utf16Length(std::string_view utf8);

// The white-space set: tab, LF, VT, FF, CR, space, U+00A0, U+1680, U+2000–U+200A, U+2028,
// U+2029, U+202F, U+205F, U+3000 and U+FEFF (JavaScript's; U+0085 is not in it).
bool isWhiteSpace(char16_t c);

std::u16string_view trim(std::u16string_view s);
std::u16string_view trimStart(std::u16string_view s);
std::u16string_view trimEnd(std::u16string_view s);
// Trims a UTF-8 text by the same set.
std::string trim(std::string_view utf8);

// Unicode default lower-case mapping (root locale, final sigma included).
std::u16string toLower(std::u16string_view s);
std::string toLower(std::string_view utf8);

}  // namespace vellora::text
