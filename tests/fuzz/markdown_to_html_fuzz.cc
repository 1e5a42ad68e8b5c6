// MarkdownToHtml on any bytes: never fails, always returns some HTML, and its HTML reads back.
#include <cstdint>
#include <string_view>

#include "content/html_to_markdown.h"
#include "content/markdown_to_html.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view markdown(reinterpret_cast<const char*>(data), size);
  const std::string html = vellora::content::MarkdownToHtml(markdown);
  if (html.empty()) __builtin_trap();
  (void)vellora::content::HtmlToMarkdown(html);
  return 0;
}
