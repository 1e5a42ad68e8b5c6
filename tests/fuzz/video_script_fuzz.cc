// parseVideoScript on any bytes: never throws, every kept scene is an object, and the record
// always writes as JSON (dump() throws on ill-formed UTF-8, which would abort the run).
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "repurpose/video_script.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view reply(reinterpret_cast<const char*>(data), size);
  const auto script = vellora::repurpose::parseVideoScript(reply);
  for (const auto& scene : script.scenes) {
    if (!scene.is_object()) std::abort();
  }
  (void)vellora::repurpose::videoScriptSpokenText(script);
  (void)vellora::repurpose::toJson(script).dump();
  return 0;
}
