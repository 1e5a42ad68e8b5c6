// The two window icons are compiled into the program and decode at their sizes.
#include "window_icons.h"

#include <gtest/gtest.h>

namespace vellora::host {
namespace {

TEST(WindowIcons, BothSizesAreCompiledInWithTransparency) {
  const int sides[] = {128, 256};
  ASSERT_EQ(std::size(kWindowIconResources), std::size(sides));
  for (std::size_t i = 0; i < std::size(sides); ++i) {
    const PixbufPtr icon = loadWindowIcon(kWindowIconResources[i]);
    EXPECT_EQ(gdk_pixbuf_get_width(icon.get()), sides[i]) << kWindowIconResources[i];
    EXPECT_EQ(gdk_pixbuf_get_height(icon.get()), sides[i]) << kWindowIconResources[i];
    EXPECT_TRUE(gdk_pixbuf_get_has_alpha(icon.get())) << kWindowIconResources[i];
  }
  EXPECT_THROW(loadWindowIcon("/com/vellora/desktop/icons/missing.png"), std::runtime_error);
}

}  // namespace
}  // namespace vellora::host
