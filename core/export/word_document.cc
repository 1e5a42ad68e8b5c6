/*
 * Serialises the collected paragraphs as WordprocessingML and zips them with the styles,
 * numbering, properties and relationship parts a .docx needs. add only stores a paragraph; package
 * generates the XML, calling documentXml for the body. Both walk paragraphs_ in the same order and
 * count pictures on their own, so the nth picture must get the same number in its drawing, its
 * relationship and its media part name. Style names and the list number used by paragraphs must
 * likewise match what stylesXml and numberingXml define.
 */
#include "export/word_document.h"

#include <algorithm>
#include <ctime>
#include <utility>

#include "export/xml_text.h"
#include "export/zip_writer.h"

namespace vellora::docx {

namespace {

constexpr const char* kXmlDeclaration = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n";
constexpr const char* kMainNs = "http://schemas.openxmlformats.org/wordprocessingml/2006/main";

// Begins with a space so that calls can be chained straight after an element name.
std::string attr(const char* name, int value) { return std::string(" ") + name + "=\"" + std::to_string(value) + "\""; }

void appendRun(std::string& out, const Run& run) {
  out += "<w:r>";
  // A size of 0 or an empty colour means "not set": nothing is written and the paragraph's style
  // decides.
  if (run.bold || run.italic || run.size > 0 || !run.color.empty()) {
    out += "<w:rPr>";  // children in schema order
    // The Cs twin covers complex scripts such as Arabic, which the plain element leaves alone;
    // italic and size are paired for the same reason.
    if (run.bold) out += "<w:b/><w:bCs/>";
    if (run.italic) out += "<w:i/><w:iCs/>";
    if (!run.color.empty()) {
      out += "<w:color w:val=\"";
      appendXmlText(out, run.color);
      out += "\"/>";
    }
    if (run.size > 0) {
      out += "<w:sz w:val=\"" + std::to_string(run.size) + "\"/><w:szCs w:val=\"" + std::to_string(run.size) + "\"/>";
    }
    out += "</w:rPr>";
  }
  // Without xml:space="preserve" Word drops spaces at the ends of a run, and a plain "a " followed
  // by a bold "b" would read "ab".
  out += "<w:t xml:space=\"preserve\">";
  appendXmlText(out, run.text);
  out += "</w:t></w:r>";
}

constexpr const char* kDrawingMainNs = "http://schemas.openxmlformats.org/drawingml/2006/main";
constexpr const char* kPictureNs = "http://schemas.openxmlformats.org/drawingml/2006/picture";

// The picture numbered `number` (from 1), whose media part is relationship `relationshipId`.
void appendPicture(std::string& out, const Picture& picture, int number, const std::string& relationshipId) {
  // Used for both wp:extent, the room kept in the line, and a:ext, the shape's own size, so the
  // two agree.
  const std::string size =
      "cx=\"" + std::to_string(picture.widthEmu) + "\" cy=\"" + std::to_string(picture.heightEmu) + "\"";
  // Only a label inside the drawing; the bytes are found through r:embed and the relationship.
  const std::string name = "image" + std::to_string(number) + "." + picture.extension;
  const std::string id = std::to_string(number);
  // An inline drawing sits in the text line like a large character. The drawing and picture
  // namespaces are declared here, on the elements that use them, because the document root
  // declares just w, r and wp.
  out += "<w:r><w:drawing><wp:inline distT=\"0\" distB=\"0\" distL=\"0\" distR=\"0\"><wp:extent " + size +
         "/><wp:docPr id=\"" + id + "\" name=\"Picture " + id +
         "\"/><wp:cNvGraphicFramePr><a:graphicFrameLocks xmlns:a=\"" + kDrawingMainNs +
         "\" noChangeAspect=\"1\"/></wp:cNvGraphicFramePr><a:graphic xmlns:a=\"" + kDrawingMainNs +
         "\"><a:graphicData uri=\"" + kPictureNs + "\"><pic:pic xmlns:pic=\"" + kPictureNs +
         "\"><pic:nvPicPr><pic:cNvPr id=\"" + id + "\" name=\"" + name +
         "\"/><pic:cNvPicPr/></pic:nvPicPr><pic:blipFill><a:blip r:embed=\"" + relationshipId +
         "\"/><a:stretch><a:fillRect/></a:stretch></pic:blipFill><pic:spPr><a:xfrm><a:off x=\"0\" y=\"0\"/><a:ext " +
         size +
         "/></a:xfrm><a:prstGeom prst=\"rect\"><a:avLst/></a:prstGeom></pic:spPr></pic:pic></a:graphicData></a:graphic>"
         "</wp:inline></w:drawing></w:r>";
}

// The relationship of picture `number` in word/_rels/document.xml.rels: after styles (rId1)
// and numbering (rId2).
std::string pictureRelationshipId(int number) { return "rId" + std::to_string(number + 2); }

// `pictures` is the count for the whole document so far, carried from paragraph to paragraph by
// the caller.
void appendParagraph(std::string& out, const Paragraph& p, int& pictures) {
  out += "<w:p>";
  // Spacing is tested for presence, not value: a given 0 is written and overrides the style, while
  // nullopt leaves the style's spacing in force.
  if (!p.style.empty() || p.bullet || p.spacingBefore || p.spacingAfter) {
    out += "<w:pPr>";  // children in schema order
    if (!p.style.empty()) {
      out += "<w:pStyle w:val=\"";
      appendXmlText(out, p.style);
      out += "\"/>";
    }
    // numId 1 and level 0 are the single list and level numberingXml defines.
    if (p.bullet) out += "<w:numPr><w:ilvl w:val=\"0\"/><w:numId w:val=\"1\"/></w:numPr>";
    if (p.spacingBefore || p.spacingAfter) {
      out += "<w:spacing";
      if (p.spacingBefore) out += attr("w:before", *p.spacingBefore);
      if (p.spacingAfter) out += attr("w:after", *p.spacingAfter);
      out += "/>";
    }
    out += "</w:pPr>";
  }
  for (const Run& run : p.runs) appendRun(out, run);
  if (p.picture) {
    // Counted before use, so the first picture is number 1 with relationship rId3.
    ++pictures;
    appendPicture(out, *p.picture, pictures, pictureRelationshipId(pictures));
  }
  out += "</w:p>";
}

// Paragraph style definitions: what a word processor's built-in ones say, without fonts.
std::string stylesXml() {
  std::string s = kXmlDeclaration;
  s += std::string("<w:styles xmlns:w=\"") + kMainNs + "\">";
  // Defaults beneath the styles: 11 pt text, 8 pt after a paragraph and a line height of 259/240,
  // about 1.08. The language is the one used for proofing.
  s += "<w:docDefaults><w:rPrDefault><w:rPr><w:sz w:val=\"22\"/><w:szCs w:val=\"22\"/>"
       "<w:lang w:val=\"vi-VN\"/></w:rPr></w:rPrDefault>"
       "<w:pPrDefault><w:pPr><w:spacing w:after=\"160\" w:line=\"259\" w:lineRule=\"auto\"/>"
       "</w:pPr></w:pPrDefault></w:docDefaults>";
  // As the default paragraph style, this also applies to paragraphs with an empty style name,
  // which get no w:pStyle.
  s += "<w:style w:type=\"paragraph\" w:default=\"1\" w:styleId=\"Normal\"><w:name w:val=\"Normal\"/>"
       "<w:qFormat/></w:style>";
  // The id is what a paragraph's style field must hold. Spacing or size given on a paragraph or
  // run replaces the values here.
  s += "<w:style w:type=\"paragraph\" w:styleId=\"Title\"><w:name w:val=\"Title\"/>"
       "<w:basedOn w:val=\"Normal\"/><w:next w:val=\"Normal\"/><w:qFormat/>"
       "<w:pPr><w:spacing w:after=\"0\" w:line=\"240\" w:lineRule=\"auto\"/><w:contextualSpacing/></w:pPr>"
       "<w:rPr><w:kern w:val=\"28\"/><w:sz w:val=\"56\"/><w:szCs w:val=\"56\"/></w:rPr></w:style>";
  struct Heading {
    int level;
    int size;
    int before;
  };
  // Level, size in half-points and spacing before: {2, 26, 40} gives Heading2 at 13 pt with 2 pt
  // above. Outline levels count from 0, hence level - 1 below.
  for (const Heading h : {Heading{1, 32, 240}, Heading{2, 26, 40}, Heading{3, 24, 40}}) {
    const std::string n = std::to_string(h.level);
    // keepNext holds a heading on the page of the paragraph after it, and the outline level puts
    // it in Word's navigation pane.
    s += "<w:style w:type=\"paragraph\" w:styleId=\"Heading" + n + "\"><w:name w:val=\"heading " + n +
         "\"/><w:basedOn w:val=\"Normal\"/><w:next w:val=\"Normal\"/><w:uiPriority w:val=\"9\"/>"
         "<w:qFormat/><w:pPr><w:keepNext/><w:keepLines/><w:spacing w:before=\"" +
         std::to_string(h.before) + "\" w:after=\"0\"/><w:outlineLvl w:val=\"" + std::to_string(h.level - 1) +
         "\"/></w:pPr><w:rPr><w:sz w:val=\"" + std::to_string(h.size) + "\"/><w:szCs w:val=\"" +
         std::to_string(h.size) + "\"/></w:rPr></w:style>";
  }
  // contextualSpacing drops the space between neighbours of this same style, so a bullet's own
  // spacing shows only where the list meets other paragraphs.
  s += "<w:style w:type=\"paragraph\" w:styleId=\"ListParagraph\"><w:name w:val=\"List Paragraph\"/>"
       "<w:basedOn w:val=\"Normal\"/><w:uiPriority w:val=\"34\"/><w:qFormat/>"
       "<w:pPr><w:ind w:left=\"720\"/><w:contextualSpacing/></w:pPr></w:style>";
  s += "</w:styles>";
  return s;
}

std::string numberingXml() {
  // Paragraphs refer to w:num, which points to the abstract definition holding the bullet and
  // indents; the schema wants abstractNum first. Text starts at 720 and the bullet hangs 360 to
  // its left.
  return std::string(kXmlDeclaration) + "<w:numbering xmlns:w=\"" + kMainNs + "\">" +
         "<w:abstractNum w:abstractNumId=\"0\"><w:multiLevelType w:val=\"singleLevel\"/>"
         "<w:lvl w:ilvl=\"0\"><w:start w:val=\"1\"/><w:numFmt w:val=\"bullet\"/>"
         "<w:lvlText w:val=\"\u25CF\"/><w:lvlJc w:val=\"left\"/>"
         "<w:pPr><w:ind w:left=\"720\" w:hanging=\"360\"/></w:pPr></w:lvl></w:abstractNum>"
         "<w:num w:numId=\"1\"><w:abstractNumId w:val=\"0\"/></w:num></w:numbering>";
}

// `media`: the extension and type of each kind of picture in the package.
std::string contentTypesXml(const std::vector<std::pair<std::string, std::string>>& media) {
  const std::string wml = "application/vnd.openxmlformats-officedocument.wordprocessingml.";
  std::string defaults;
  for (const auto& [extension, type] : media) {
    // One entry must stand for an extension, since a package may not declare the same Default
    // twice; the caller removes repeats.
    defaults += "<Default Extension=\"" + extension + "\" ContentType=\"" + type + "\"/>";
  }
  // The Default for xml is generic, so the parts with a more specific type are named one by one in
  // Overrides.
  return std::string(kXmlDeclaration) +
         "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
         "<Default Extension=\"rels\" ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
         "<Default Extension=\"xml\" ContentType=\"application/xml\"/>" +
         defaults + "<Override PartName=\"/word/document.xml\" ContentType=\"" + wml +
         "document.main+xml\"/>"
         "<Override PartName=\"/word/styles.xml\" ContentType=\"" +
         wml +
         "styles+xml\"/>"
         "<Override PartName=\"/word/numbering.xml\" ContentType=\"" +
         wml +
         "numbering+xml\"/>"
         "<Override PartName=\"/docProps/core.xml\" "
         "ContentType=\"application/vnd.openxmlformats-package.core-properties+xml\"/>"
         "<Override PartName=\"/docProps/app.xml\" "
         "ContentType=\"application/vnd.openxmlformats-officedocument.extended-properties+xml\"/>"
         "</Types>";
}

std::string relationshipsXml(const std::vector<std::pair<std::string, std::string>>& typeAndTarget) {
  std::string s = std::string(kXmlDeclaration) +
                  "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">";
  // Ids follow position, so the order of the vector is part of the contract: for the document,
  // styles is rId1, numbering rId2 and the first picture rId3, as pictureRelationshipId computes.
  int id = 1;
  for (const auto& [type, target] : typeAndTarget) {
    s += "<Relationship Id=\"rId" + std::to_string(id++) + "\" Type=\"" + type + "\" Target=\"" + target + "\"/>";
  }
  return s + "</Relationships>";
}

// W3CDTF in UTC, to the second.
std::string w3cTime(std::chrono::system_clock::time_point t) {
  const std::time_t seconds = std::chrono::system_clock::to_time_t(t);
  std::tm utc{};
  // gmtime_r fills the local struct, where gmtime would use a buffer shared between threads.
  gmtime_r(&seconds, &utc);
  // A four-digit year needs 20 characters and the terminator.
  char buf[32];
  std::strftime(buf, sizeof buf, "%Y-%m-%dT%H:%M:%SZ", &utc);
  return buf;
}

std::string corePropertiesXml(const DocumentProperties& p) {
  // Escaped once, then used as both creator and last editor; the one time likewise serves as
  // created and modified.
  std::string author;
  appendXmlText(author, p.author);
  const std::string time = w3cTime(p.time);
  return std::string(kXmlDeclaration) +
         "<cp:coreProperties xmlns:cp=\"http://schemas.openxmlformats.org/package/2006/metadata/core-properties\" "
         "xmlns:dc=\"http://purl.org/dc/elements/1.1/\" xmlns:dcterms=\"http://purl.org/dc/terms/\" "
         "xmlns:dcmitype=\"http://purl.org/dc/dcmitype/\" xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\">"
         "<dc:creator>" +
         author + "</dc:creator><cp:lastModifiedBy>" + author +
         "</cp:lastModifiedBy><cp:revision>1</cp:revision>"
         "<dcterms:created xsi:type=\"dcterms:W3CDTF\">" +
         time +
         "</dcterms:created>"
         "<dcterms:modified xsi:type=\"dcterms:W3CDTF\">" +
         time +
         "</dcterms:modified>"
         "</cp:coreProperties>";
}

std::string appPropertiesXml() {
  return std::string(kXmlDeclaration) +
         "<Properties xmlns=\"http://schemas.openxmlformats.org/officeDocument/2006/extended-properties\">"
         "<Application>Vellora</Application></Properties>";
}

// Ends in a slash so that a relationship kind such as "styles" can be appended.
constexpr const char* kRelNs = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/";

}  // namespace

void WordDocument::add(Paragraph paragraph) { paragraphs_.push_back(std::move(paragraph)); }

// The section properties must be the last child of w:body, so they follow the paragraphs. Page
// width 11906 less two margins of 1440 leaves 9026 for text, the width kMaxPictureWidthEmu is
// built on.
std::string WordDocument::documentXml() const {
  std::string s = kXmlDeclaration;
  // An estimate to save reallocations; longer text still grows the string.
  s.reserve(256 + paragraphs_.size() * 256);
  s += std::string("<w:document xmlns:w=\"") + kMainNs +
       "\" xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\" "
       "xmlns:wp=\"http://schemas.openxmlformats.org/drawingml/2006/wordprocessingDrawing\"><w:body>";
  // Starts from 0 on each call, so repeated calls number the pictures alike.
  int pictures = 0;
  for (const Paragraph& p : paragraphs_) appendParagraph(s, p, pictures);
  // One A4 portrait section, 1440 margins, header and footer distance 708, no gutter.
  s += "<w:sectPr><w:pgSz w:w=\"11906\" w:h=\"16838\"/>"
       "<w:pgMar w:top=\"1440\" w:right=\"1440\" w:bottom=\"1440\" w:left=\"1440\" "
       "w:header=\"708\" w:footer=\"708\" w:gutter=\"0\"/></w:sectPr></w:body></w:document>";
  return s;
}

// Changes nothing in the document, so it can be called again, also after further add calls.
std::string WordDocument::package(const DocumentProperties& properties) const {
  const std::string officeDocument = std::string(kRelNs) + "officeDocument";
  const std::string extended = std::string(kRelNs) + "extended-properties";
  const std::string styles = std::string(kRelNs) + "styles";
  const std::string numbering = std::string(kRelNs) + "numbering";
  // Numbered in document order, as documentXml numbers them.
  std::vector<std::pair<std::string, std::string>> documentRelationships = {{styles, "styles.xml"},
                                                                            {numbering, "numbering.xml"}};
  std::vector<std::pair<std::string, std::string>> media;
  // Pointers into paragraphs_ spare a copy of the image bytes; they hold because nothing alters
  // the paragraphs before the zip is written.
  std::vector<std::pair<std::string, const std::string*>> mediaParts;
  for (const Paragraph& p : paragraphs_) {
    if (!p.picture) continue;
    // size() + 1 is taken before the part is appended, so numbers start at 1. The target is
    // relative to word/, the folder of document.xml, while the zip entry needs the full path: a
    // second picture in PNG is media/image2.png, stored as word/media/image2.png under rId4.
    const std::string part = "media/image" + std::to_string(mediaParts.size() + 1) + "." + p.picture->extension;
    documentRelationships.emplace_back(std::string(kRelNs) + "image", part);
    mediaParts.emplace_back("word/" + part, &p.picture->bytes);
    const auto known = [&](const auto& entry) { return entry.first == p.picture->extension; };
    // Two pictures with the same extension give one entry, with the type of the first.
    if (std::none_of(media.begin(), media.end(), known)) media.emplace_back(p.picture->extension, p.picture->mimeType);
  }
  ZipWriter zip;
  zip.add("[Content_Types].xml", contentTypesXml(media));
  // Package-level relationships: a reader finds the main document and both property parts from
  // here. Their ids are separate from those of the document's own list.
  zip.add("_rels/.rels",
          relationshipsXml({{officeDocument, "word/document.xml"},
                            {"http://schemas.openxmlformats.org/package/2006/relationships/metadata/core-properties",
                             "docProps/core.xml"},
                            {extended, "docProps/app.xml"}}));
  zip.add("word/document.xml", documentXml());
  // The name is fixed by the packaging rules: the relationships of word/document.xml live in a
  // _rels folder beside it, under its name plus ".rels".
  zip.add("word/_rels/document.xml.rels", relationshipsXml(documentRelationships));
  for (const auto& [name, bytes] : mediaParts) zip.add(name, *bytes);
  zip.add("word/styles.xml", stylesXml());
  zip.add("word/numbering.xml", numberingXml());
  zip.add("docProps/core.xml", corePropertiesXml(properties));
  zip.add("docProps/app.xml", appPropertiesXml());
  return zip.finish();
}

}  // namespace vellora::docx
