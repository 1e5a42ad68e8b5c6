// parseNewsletter on any bytes: never throws and always writes as JSON.
#include <cstdint>
#include <string_view>

#include "repurpose/email_newsletter.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view reply(reinterpret_cast<const char*>(data), size);
  (void)vellora::repurpose::toJson(vellora::repurpose::parseNewsletter(reply)).dump();
  return 0;
}
