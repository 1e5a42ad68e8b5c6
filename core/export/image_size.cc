/*
 * Finds an image's declared size from its leading bytes, picking the format by signature.
 * imagePixelSize reads PNG and GIF at fixed offsets and passes JPEG to a segment walk and WebP to
 * a reader that depends on the first chunk. The byte readers check no bounds, so their callers
 * test the length first.
 */
#include "export/image_size.h"

namespace vellora::docx {
namespace {

// The cast stops a signed char such as 0xFF from sign-extending to 0xFFFFFFFF.
std::uint32_t byteAt(std::string_view b, std::size_t i) { return static_cast<unsigned char>(b[i]); }
std::uint32_t bigEndian16(std::string_view b, std::size_t i) { return byteAt(b, i) << 8 | byteAt(b, i + 1); }
std::uint32_t littleEndian16(std::string_view b, std::size_t i) { return byteAt(b, i) | byteAt(b, i + 1) << 8; }
std::uint32_t littleEndian24(std::string_view b, std::size_t i) {
  return littleEndian16(b, i) | byteAt(b, i + 2) << 16;
}
std::uint32_t bigEndian32(std::string_view b, std::size_t i) { return bigEndian16(b, i) << 16 | bigEndian16(b, i + 2); }

std::optional<PixelSize> nonEmpty(std::uint32_t width, std::uint32_t height) {
  if (width == 0 || height == 0) return std::nullopt;
  return PixelSize{width, height};
}

// The first start-of-frame segment holds the size; every segment before it is skipped by its
// length. SOF markers are C0-CF except C4 (Huffman tables), C8 (reserved) and CC (arithmetic).
std::optional<PixelSize> jpegSize(std::string_view b) {
  // Past the two-byte start-of-image marker.
  std::size_t at = 2;
  while (at + 4 <= b.size()) {
    if (byteAt(b, at) != 0xFF) return std::nullopt;
    const std::uint32_t marker = byteAt(b, at + 1);
    if (marker == 0xFF) {  // fill byte
      ++at;
      continue;
    }
    const std::uint32_t length = bigEndian16(b, at + 2);
    const bool frame = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
    if (frame) {
      if (at + 9 > b.size()) return std::nullopt;
      // After marker (2), length (2) and precision (1) comes the height, then the width.
      return nonEmpty(bigEndian16(b, at + 7), bigEndian16(b, at + 5));
    }
    // The length counts its own two bytes but not the marker: 16 moves `at` by 18.
    if (length < 2) return std::nullopt;
    at += 2 + length;
  }
  return std::nullopt;
}

std::optional<PixelSize> webpSize(std::string_view b) {
  if (b.size() < 30) return std::nullopt;
  const std::string_view chunk = b.substr(12, 4);
  // Stored as size minus one.
  if (chunk == "VP8X") return nonEmpty(littleEndian24(b, 24) + 1, littleEndian24(b, 27) + 1);
  if (chunk == "VP8 " && b.substr(23, 3) == "\x9D\x01\x2A") {
    // The top two bits of each field are a scaling hint, not size.
    return nonEmpty(littleEndian16(b, 26) & 0x3FFF, littleEndian16(b, 28) & 0x3FFF);
  }
  if (chunk == "VP8L" && byteAt(b, 20) == 0x2F) {
    const std::uint32_t bits = byteAt(b, 21) | byteAt(b, 22) << 8 | byteAt(b, 23) << 16 | byteAt(b, 24) << 24;
    // Two 14-bit fields, each size minus one: 100x50 is stored as 99 | 49 << 14.
    return nonEmpty((bits & 0x3FFF) + 1, ((bits >> 14) & 0x3FFF) + 1);
  }
  return std::nullopt;
}

}  // namespace

std::optional<PixelSize> imagePixelSize(std::string_view b) {
  if (b.substr(0, 8) == "\x89PNG\r\n\x1A\n") {
    // The length test comes first because substr throws when its start lies past the end.
    if (b.size() < 24 || b.substr(12, 4) != "IHDR") return std::nullopt;
    return nonEmpty(bigEndian32(b, 16), bigEndian32(b, 20));
  }
  if (b.substr(0, 6) == "GIF87a" || b.substr(0, 6) == "GIF89a") {
    if (b.size() < 10) return std::nullopt;
    return nonEmpty(littleEndian16(b, 6), littleEndian16(b, 8));
  }
  if (b.substr(0, 3) == "\xFF\xD8\xFF") return jpegSize(b);
  if (b.substr(0, 4) == "RIFF" && b.size() >= 12 && b.substr(8, 4) == "WEBP") return webpSize(b);
  return std::nullopt;
}

}  // namespace vellora::docx
