// A small WordprocessingML writer: a list of paragraphs of formatted runs and in-line
// pictures, written out as a complete .docx package (document, styles, one bullet list, an A4
// section, the pictures' media parts, core properties, content types and relationships). Every text is XML-escaped and
// characters XML 1.0 forbids are dropped. No font family is set anywhere, so readers use their defaults.
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace vellora::docx {

struct Run {
  std::string text;
  bool bold = false;
  bool italic = false;
  int size = 0;       // half-points; 0 leaves the style's size
  std::string color;  // RRGGBB without "#"; empty leaves the style's colour
};

// An image shown in line, at a size given in EMU (914400 to the inch).
struct Picture {
  std::string bytes;
  std::string extension;  // "png", "jpeg", "gif" or "webp": the media part's name and type
  std::string mimeType;
  std::int64_t widthEmu = 0;
  std::int64_t heightEmu = 0;
};

struct Paragraph {
  std::string style;                 // paragraph style id; empty for the default
  std::optional<int> spacingBefore;  // twentieths of a point
  std::optional<int> spacingAfter;
  bool bullet = false;  // a level-0 item of the document's one bullet list
  std::vector<Run> runs;
  std::optional<Picture> picture = std::nullopt;  // drawn after the runs
};

struct DocumentProperties {
  std::string author;                          // creator and last editor
  std::chrono::system_clock::time_point time;  // created and modified
};

// Paragraph style ids the package defines: "Normal", "Title", "Heading1"-"Heading3" and
// "ListParagraph", each of the headings and the title based on "Normal".
class WordDocument {
 public:
  void add(Paragraph paragraph);
  // The package bytes. Throws UserError with the zip writer's message if it fails.
  std::string package(const DocumentProperties& properties) const;

 private:
  std::string documentXml() const;
  std::vector<Paragraph> paragraphs_;
};

}  // namespace vellora::docx
