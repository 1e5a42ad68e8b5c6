// parseSocialPost on any bytes: never throws and always writes as JSON; the text handed to
// the JSON reader is always a piece of the reply (read as well-formed UTF-8).
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "repurpose/json_extraction.h"
#include "repurpose/reply_reading.h"
#include "repurpose/social_post.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view reply(reinterpret_cast<const char*>(data), size);
  const std::string text = vellora::repurpose::detail::wellFormed(reply);
  if (text.find(vellora::repurpose::extractJsonText(reply)) == std::string::npos) std::abort();
  (void)vellora::repurpose::toJson(vellora::repurpose::parseSocialPost(reply)).dump();
  return 0;
}
