// Whether a text is well-formed UTF-8: no stray or missing continuation bytes, no overlong
// forms, no surrogates, nothing above U+10FFFF. Thread-safe.
#pragma once

#include <string_view>

namespace vellora::text {

// Sixteen bytes at a time where the processor can (SSSE3, chosen at run time), else byte by
// byte.
bool isWellFormedUtf8(std::string_view s);
// The same answer byte by byte, whatever the processor: the reference the fast check is tested
// against.
bool isWellFormedUtf8ByteByByte(std::string_view s);

}  // namespace vellora::text
