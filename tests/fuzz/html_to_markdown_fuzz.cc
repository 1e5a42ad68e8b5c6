// HtmlToMarkdown on any bytes: never fails, and what it returns converts on to HTML.
#include <cstdint>
#include <string_view>

#include "content/html_to_markdown.h"
#include "content/markdown_to_html.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view html(reinterpret_cast<const char*>(data), size);
  (void)vellora::content::MarkdownToHtml(vellora::content::HtmlToMarkdown(html));
  return 0;
}
