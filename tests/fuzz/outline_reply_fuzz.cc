// parseOutlineReply and repairTruncatedJson on arbitrary replies: neither may throw or crash,
// and whatever the reader makes of a reply must be an outline the article store accepts.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "ai/outline_reply_parser.h"
#include "project/article.h"
#include "text/json.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view reply(reinterpret_cast<const char*>(data), size);
  const vellora::project::ArticleOutline outline = vellora::ai::parseOutlineReply(reply);
  const vellora::Json stored = outline;
  if (stored.get<vellora::project::ArticleOutline>() != outline) std::abort();
  vellora::ai::repairTruncatedJson(reply);
  return 0;
}
