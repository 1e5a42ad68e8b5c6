/*
 * Builds the paragraph list of a WordDocument from an article and derives the download name.
 * ExportArticleDocx adds paragraphs in reading order, and that order is the order on the page.
 * Body lines go one at a time through bodyParagraph, which picks the style from the leading marker
 * and drops link addresses before inlineRuns splits out bold. Sizes are half-points and spacings
 * twentieths of a point, written to the XML unconverted.
 */
#include "export/article_docx.h"

#include <algorithm>

#include "content/inline_spans.h"
#include "export/image_size.h"
#include "export/word_document.h"
#include "text/utf16.h"

namespace vellora::docx {

namespace {

constexpr const char* kNavy = "1E3A8A";
constexpr const char* kBlue = "2563EB";
// Half-points: 21 is 10.5 pt.
constexpr int kBodySize = 21;

// substr clamps to the length of s, so a line shorter than the prefix compares unequal instead of
// throwing.
bool startsWith(std::string_view s, std::string_view prefix) { return s.substr(0, prefix.size()) == prefix; }

Run run(std::string text, int size, bool bold = false, std::string color = {}) {
  return Run{std::move(text), bold, false, size, std::move(color)};
}

// Links as their text: the document keeps the words, not the addresses.
std::string withLinkTexts(std::string_view line) {
  std::string out;
  content::forEachLinkPiece(
      line, [&](std::string_view plain) { out += plain; },
      [&](std::string_view inner, std::string_view) { out += inner; });
  return out;
}

// Bold spans become bold runs, the text between them plain runs; empty pieces are left out.
std::vector<Run> inlineRuns(std::string_view text) {
  std::vector<Run> runs;
  const auto plain = [&](std::string_view piece) {
    if (!piece.empty()) runs.push_back(run(std::string(piece), kBodySize));
  };
  std::size_t at = 0;
  while (const auto span = content::findBoldSpan(text, at)) {
    plain(text.substr(at, span->begin - at));
    runs.push_back(run(std::string(text.substr(span->innerBegin, span->innerEnd - span->innerBegin)), kBodySize, true));
    // Resuming at the span's end, past its closing marker, keeps the loop moving. A span with
    // begin 2, innerBegin 4, innerEnd 5 and end 7 gives plain [0,2), bold [4,5), then plain from
    // 7.
    at = span->end;
  }
  plain(text.substr(at));
  return runs;
}

// Bold, size and colour sit on the run itself, so they win over the style: Heading1 is defined
// with size 32, but its text here shows at 28.
Paragraph heading(const char* style, std::string text, int size, const char* color, int before, int after) {
  return Paragraph{style, before, after, false, {run(std::move(text), size, true, color)}};
}

// One paragraph for a trimmed, non-blank line of the body.
Paragraph bodyParagraph(const std::string& line) {
  // `marker` counts the marker characters without the space after them; trim removes that space.
  const auto rest = [&](std::size_t marker) {
    return withLinkTexts(text::trim(std::string_view(line).substr(marker)));
  };
  // The space is part of each test, so "## x" cannot match "# " and the order of the three does
  // not matter. "#tag" and "#### x" fall through to a Normal paragraph with their marks kept.
  if (startsWith(line, "# ")) return heading("Heading1", rest(1), 28, kNavy, 240, 120);
  if (startsWith(line, "## ")) return heading("Heading2", rest(2), 24, kBlue, 200, 100);
  if (startsWith(line, "### ")) return heading("Heading3", rest(3), 22, "0F172A", 160, 80);
  // Requiring the space keeps a line that opens with "**" from being taken for a bullet.
  if (startsWith(line, "- ") || startsWith(line, "* ")) {
    return Paragraph{"ListParagraph", std::nullopt, 60, true, inlineRuns(rest(1))};
  }
  return Paragraph{"Normal", std::nullopt, 120, false, inlineRuns(withLinkTexts(line))};
}

// The image as a picture at its own size, narrowed to the text width; nullopt when its header
// gives no size.
std::optional<Picture> pictureOf(const DocxImage& image) {
  const auto size = imagePixelSize(image.bytes);
  if (!size) return std::nullopt;
  constexpr std::int64_t kEmuPerPixel = 9525;  // at 96 pixels to the inch
  std::int64_t width = size->width * kEmuPerPixel;
  std::int64_t height = size->height * kEmuPerPixel;
  // Height is scaled first, while `width` still holds the old value. 1200x600 pixels is
  // 11430000x5715000 EMU and becomes 5731510x2865755. The minimum of 1 keeps a very flat image
  // from rounding to no height.
  if (width > kMaxPictureWidthEmu) {
    height = std::max<std::int64_t>(1, height * kMaxPictureWidthEmu / width);
    width = kMaxPictureWidthEmu;
  }
  // "image/png" gives "png"; without a slash npos + 1 wraps to 0 and the whole type is kept.
  std::string extension = image.mimeType.substr(image.mimeType.find('/') + 1);
  return Picture{image.bytes, std::move(extension), image.mimeType, width, height};
}

}  // namespace

std::string ExportArticleDocx(const project::Article& article, std::chrono::system_clock::time_point exportTime,
                              const std::optional<DocxImage>& featuredImage) {
  WordDocument doc;
  const std::string title = article.title.empty() ? kUntitledDocxTitle : article.title;
  doc.add(Paragraph{"Title", std::nullopt, 200, false, {run(title, 32, true, kNavy)}});
  if (featuredImage) {
    if (const auto picture = pictureOf(*featuredImage)) doc.add(Paragraph{"", std::nullopt, 200, false, {}, picture});
  }

  const std::string& keyword = article.focusKeyword;
  const std::string& meta = article.metaDescription;
  if (!keyword.empty() || !meta.empty()) {
    doc.add(Paragraph{"", 100, 100, false, {run("THÔNG TIN ON-PAGE SEO", 20, true, kBlue)}});
  }
  if (!keyword.empty()) {
    Run value = run(keyword, 20);
    value.italic = true;
    doc.add(Paragraph{
        "", std::nullopt, 60, false, {run("\u2022 Từ khóa chính (Focus Keyword): ", 20, true), std::move(value)}});
  }
  if (!meta.empty()) {
    doc.add(Paragraph{"", std::nullopt, 200, false, {run("\u2022 Thẻ Meta Description: ", 20, true), run(meta, 20)}});
  }

  const std::string_view body(article.content);
  // `<=` lets an empty last piece through, which the emptiness test then drops; start ends at size
  // + 1.
  for (std::size_t start = 0; start <= body.size();) {
    std::size_t end = body.find('\n', start);
    if (end == std::string_view::npos) end = body.size();
    const std::string line = text::trim(body.substr(start, end - start));
    start = end + 1;
    if (!line.empty()) doc.add(bodyParagraph(line));
  }

  if (article.outline && !article.outline->faq.empty()) {
    doc.add(heading("Heading2", "Câu Hỏi Thường Gặp (FAQ)", 24, kBlue, 240, 120));
    for (const project::FaqItem& item : article.outline->faq) {
      doc.add(Paragraph{"", 80, 40, false, {run("Q: " + item.question, kBodySize, true, "1E293B")}});
      doc.add(Paragraph{"", std::nullopt, 100, false, {run("A: " + item.answer, kBodySize, false, "334155")}});
    }
  }
  return doc.package(DocumentProperties{"Un-named", exportTime});
}

std::string docxFileName(std::string_view title) {
  std::u16string name = text::toUtf16(title.empty() ? std::string_view(kUntitledDocxTitle) : title);
  // A character outside the BMP is two surrogates here, so it turns into two underscores.
  for (char16_t& c : name) {
    const bool kept = (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') || c == u'_' ||
                      (c >= 0xC0 && c <= 0x24F) || (c >= 0x1EA0 && c <= 0x1EF9);
    if (!kept) c = u'_';
  }
  // A file name holds at most 255 bytes. Every unit left is one whole character (the kept
  // ranges hold no surrogate), so cutting between units keeps the UTF-8 valid; the room left
  // takes ".docx" and the " (n)" a taken name gets.
  std::string stem;
  for (const char16_t c : name) {
    const std::string character = text::toUtf8(std::u16string_view(&c, 1));
    // Stops at the first character that does not fit, so the stem stays a prefix: after 66
    // three-byte letters (198 bytes) a 67th would make 201.
    if (stem.size() + character.size() > kMaxDocxStemBytes) break;
    stem += character;
  }
  return stem + ".docx";
}

}  // namespace vellora::docx
