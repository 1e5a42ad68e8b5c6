#include <cstdio>
#include <string_view>

#include "application.h"
#include "vellora/version.h"

int main(int argc, char** argv) {
  // Answered before GTK starts, so that it works without a display.
  if (argc == 2 && std::string_view(argv[1]) == "--version") {
    std::printf("vellora %s\n", vellora::kVersion);
    return 0;
  }
  return vellora::host::runApplication(argc, argv);
}
