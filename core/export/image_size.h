// The pixel size a JPEG, PNG, GIF or WebP image declares in its header, read without
// decoding it. Pure; safe from any thread.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace vellora::docx {

struct PixelSize {
  std::uint32_t width = 0;
  std::uint32_t height = 0;
  bool operator==(const PixelSize&) const = default;
};

// nullopt when the bytes are none of the four kinds, the header is cut short, or a side is 0.
std::optional<PixelSize> imagePixelSize(std::string_view bytes);

}  // namespace vellora::docx
