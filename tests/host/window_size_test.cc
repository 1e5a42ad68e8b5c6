// The window opens at its configured size where that fits the screen, and fits a laptop's.
#include "window_size.h"

#include <gtest/gtest.h>

namespace vellora::host {
namespace {

TEST(InitialWindowSize, FitsTheScreensWorkArea) {
  struct Case {
    GdkRectangle workArea;
    WindowSize expected;
  };
  const Case cases[] = {
      {{0, 0, 1920, 1080}, {1280, 800}},  // room to spare: as configured
      {{0, 0, 1366, 768}, {1280, 720}},   // a laptop without panels
      {{0, 27, 1366, 741}, {1280, 693}},  // the same under a desktop's top panel
      {{0, 0, 1280, 720}, {1264, 672}},
      {{0, 0, 1024, 600}, {1008, 640}},  // too short for the minimum height: the minimum
      {{0, 0, 800, 600}, {960, 640}},    // and too narrow
      {{0, 0, 0, 0}, {1280, 800}},       // no screen known
  };
  for (const Case& c : cases) {
    EXPECT_EQ(initialWindowSize(c.workArea), c.expected) << c.workArea.width << "x" << c.workArea.height;
  }
}

}  // namespace
}  // namespace vellora::host
