/*
 * Exports articles to .docx packages and checks them at two levels. Where exact XML matters, a
 * part is read straight from the zip; where structure matters, a Python script opens the saved
 * file with python-docx and prints JSON, which the ReadBack fixture hands to the test. Those tests
 * are skipped if the library is not installed. File names and the image sizes that decide how a
 * picture is scaled are checked on their own. The export time is passed in, so the document
 * properties can be compared exactly.
 */
#include "export/article_docx.h"

#include <gtest/gtest.h>
#include <zip.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "export/image_size.h"
#include "text/json.h"

namespace vellora::docx {
namespace {

using namespace std::chrono;

// A fixed instant in UTC; the exporter takes it as an argument, so the written properties do not
// depend on the clock.
const system_clock::time_point kExportTime = sys_days{2026y / 12 / 19} + 3h + 4min + 5s;

// Returns one part of the package, unpacked. A missing part is recorded as a failure and comes
// back empty, so a check that some text is absent cannot pass unnoticed on a part that is not
// there.
std::string entry(const std::string& package, const char* name) {
  zip_error_t error;
  zip_error_init(&error);
  // The zero tells libzip not to free the bytes. They still belong to the caller's string, which
  // must outlive the archive.
  zip_source_t* src = zip_source_buffer_create(package.data(), package.size(), 0, &error);
  zip_t* archive = zip_open_from_source(src, ZIP_RDONLY, &error);
  EXPECT_NE(archive, nullptr) << zip_error_strerror(&error);
  // EXPECT does not stop the function, and a fatal assertion cannot be used in one that returns a
  // value, so the null case leaves here.
  if (archive == nullptr) return {};
  zip_stat_t stat;
  std::string out;
  if (zip_stat(archive, name, 0, &stat) == 0) {
    // The stat gives the unpacked size, so one read can fill the whole buffer.
    out.resize(stat.size);
    zip_file_t* f = zip_fopen(archive, name, 0);
    zip_fread(f, out.data(), stat.size);
    zip_fclose(f);
  } else {
    ADD_FAILURE() << "no entry " << name;
  }
  zip_close(archive);
  return out;
}

TEST(DocxFileName, KeepsLettersDigitsAndVietnamese) {
  // Each refused character is replaced on its own, with no merging: the colon and the space after
  // "SEO" give two underscores. An empty title gets a default name, but one made of spaces does
  // not.
  const std::pair<std::string, std::string> cases[] = {
      {"", "Bai_Viet_SEO.docx"},
      {"Hướng dẫn SEO: 10 bước!", "Hướng_dẫn_SEO__10_bước_.docx"},
      {"   ", "___.docx"},
      {"../etc/passwd", "___etc_passwd.docx"},
      {"Ỹỹ ỹ·Ɏɏ", "Ỹỹ_ỹ_Ɏɏ.docx"},  // U+1EF9 stays, U+00B7 goes; U+024E/F stay
      {"a😀b", "a__b.docx"},         // one underscore per UTF-16 code unit
      // Cut to 200 bytes at a character's end, whatever its width in UTF-8.
      {std::string(300, 'a'), std::string(200, 'a') + ".docx"},
      {[] {
         std::string s;
         for (int i = 0; i < 100; ++i) s += "ậ";
         return s;
       }(),
       [] {
         std::string s;
         // This letter takes three bytes, so 66 of them make 198 and a 67th would reach 201. The
         // extension is added after the cut and does not count towards the 200.
         for (int i = 0; i < 66; ++i) s += "ậ";
         return s + ".docx";
       }()},
  };
  for (const auto& [title, name] : cases) EXPECT_EQ(docxFileName(title), name) << title;
}

TEST(ExportArticleDocx, WritesEscapedTextAndDropsForbiddenCharacters) {
  project::Article a;
  a.title = "A & B <c> \"d\"\x01\x0b\xef\xbf\xbe";  // SOH, VT and U+FFFE are not XML characters
  a.content = "x";
  const std::string xml = entry(ExportArticleDocx(a, kExportTime), "word/document.xml");
  // The closing tag right after the last quote shows that the forbidden characters were dropped
  // and not replaced by something else.
  EXPECT_NE(xml.find(">A &amp; B &lt;c&gt; &quot;d&quot;</w:t>"), std::string::npos) << xml;
}

TEST(ExportArticleDocx, PackageHasItsPartsAndProperties) {
  project::Article a;
  a.content = "- một";
  const std::string package = ExportArticleDocx(a, kExportTime);
  EXPECT_NE(entry(package, "[Content_Types].xml").find("/word/numbering.xml"), std::string::npos);
  EXPECT_NE(entry(package, "_rels/.rels").find("word/document.xml"), std::string::npos);
  EXPECT_NE(entry(package, "word/_rels/document.xml.rels").find("styles.xml"), std::string::npos);
  const std::string core = entry(package, "docProps/core.xml");
  // Searched for as one string, so the three elements must also be adjacent and in this order.
  EXPECT_NE(core.find("<dc:creator>Un-named</dc:creator><cp:lastModifiedBy>Un-named</cp:lastModifiedBy>"
                      "<cp:revision>1</cp:revision>"),
            std::string::npos);
  EXPECT_NE(core.find(">2026-12-19T03:04:05Z</dcterms:created>"), std::string::npos);
  EXPECT_NE(core.find(">2026-12-19T03:04:05Z</dcterms:modified>"), std::string::npos);
  // Neither the text nor the styles may name a font.
  EXPECT_EQ(entry(package, "word/document.xml").find("rFonts"), std::string::npos);
  EXPECT_EQ(entry(package, "word/styles.xml").find("rFonts"), std::string::npos);
}

// A real reader: python-docx opens the document and reports what it sees.
class ReadBack : public ::testing::Test {
 protected:
  // Saves the export to a temporary directory, runs the reader script on it and parses what it
  // prints. Returns null if the script reports that it cannot run; the caller must test for that
  // and skip, because GTEST_SKIP returns from the function it stands in.
  Json read(const project::Article& article, const std::optional<DocxImage>& image = std::nullopt) {
    // The seed and the test's name keep tests that run side by side out of each other's directory.
    const auto dir = std::filesystem::temp_directory_path() /
                     ("vellora-docx-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
                      ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(dir);
    const auto file = dir / docxFileName(article.title);
    // The stream is a temporary, closed at the end of this statement, so the file is complete
    // before the script opens it.
    std::ofstream(file, std::ios::binary) << ExportArticleDocx(article, kExportTime, image);
    const std::string command =
        "/usr/bin/python3 " VELLORA_SOURCE_DIR "/tests/core/export/read_docx.py '" + file.string() + "'";
    std::string out;
    // Only the script's standard output comes through the pipe. Reading to the end before pclose
    // matters, because a script that fills the pipe would otherwise wait for a reader.
    FILE* pipe = popen(command.c_str(), "r");
    char buf[4096];
    std::size_t n;
    while ((n = fread(buf, 1, sizeof buf, pipe)) > 0) out.append(buf, n);
    const int status = pclose(pipe);
    // Done before the checks, so the directory goes away on a failure as well.
    std::filesystem::remove_all(dir);
    if (WEXITSTATUS(status) == 77) return nullptr;
    // Compares the whole wait status and not just the exit code, so a script killed by a signal
    // fails too.
    EXPECT_EQ(status, 0) << out;
    return Json::parse(out);
  }
};

// The JSON expected for one run of text. An empty optional becomes null, which python-docx reports
// when the run does not state the property; false would mean that it is switched off explicitly.
Json runJson(const std::string& text, std::optional<bool> bold, std::optional<bool> italic, double size,
             const char* color) {
  return Json{{"text", text},
              {"bold", bold ? Json(*bold) : Json(nullptr)},
              {"italic", italic ? Json(*italic) : Json(nullptr)},
              {"size", size},
              {"color", color ? Json(color) : Json(nullptr)}};
}

TEST_F(ReadBack, StylesRunsBulletsAndFaqPairs) {
  project::Article a;
  a.title = "Hướng dẫn SEO";
  a.focusKeyword = "seo";
  a.metaDescription = "Mô tả";
  // Bold becomes a run of its own in paragraphs and bullets, but in a heading its stars stay in
  // the text. Italic marks stay in both, and a link leaves only its text. Numbered lines, quotes
  // and four hashes keep their marks and become plain paragraphs.
  a.content =
      "# Tiêu đề **một**\n\n## Hai [và ba](https://a.example)\n### Ba\n**Lưu ý:** nội dung *nghiêng* "
      "[xem](https://a.example/x)\n"
      "- mục **đậm**\n* mục hai\n"
      "1. Bước một\n> Trích dẫn\n#### Bốn";
  // The optional outline has to hold a value before its faq can be set.
  a.outline = project::ArticleOutline{};
  a.outline->faq = {{"Hỏi một?", "Đáp một.", {}}, {"Hỏi hai?", "Đáp hai.", {}}};
  const Json doc = read(a);
  if (doc.is_null()) GTEST_SKIP() << "python3-docx is not installed";

  for (const char* style : {"Title", "Heading1", "Heading2", "Heading3", "ListParagraph"}) {
    EXPECT_EQ(doc["styles"][style], "Normal") << style;
  }
  EXPECT_EQ(doc["bullets"], Json::array({"\u25CF"}));
  EXPECT_EQ(doc["page"], Json::array({11906, 16838}));
  EXPECT_EQ(doc["margins"], Json::array({1440, 1440, 1440, 1440, 708, 708, 0}));
  EXPECT_EQ(doc["author"], "Un-named");
  EXPECT_EQ(doc["lastModifiedBy"], "Un-named");
  EXPECT_EQ(doc["revision"], 1);
  EXPECT_EQ(doc["created"], "2026-12-19T03:04:05");
  EXPECT_EQ(doc["modified"], "2026-12-19T03:04:05");

  // One paragraph as the reader reports it. An empty before means that the spacing is not stated,
  // which is different from 0; the space after is stated for each row.
  struct Expected {
    const char* style;
    Json runs;
    std::optional<double> before;
    double after;
    bool bullet = false;
  };
  // In document order, since the comparison goes by position: title, block of SEO fields, body,
  // then the questions and answers. The paragraph that starts with "**Lưu ý:**" gives two runs,
  // the bold label and the rest, and the space after the label opens the second.
  const Expected expected[] = {
      {"Title", Json::array({runJson("Hướng dẫn SEO", true, {}, 16, "1E3A8A")}), {}, 10},
      {"Normal", Json::array({runJson("THÔNG TIN ON-PAGE SEO", true, {}, 10, "2563EB")}), 5, 5},
      {"Normal",
       Json::array({runJson("\u2022 Từ khóa chính (Focus Keyword): ", true, {}, 10, nullptr),
                    runJson("seo", {}, true, 10, nullptr)}),
       {},
       3},
      {"Normal",
       Json::array(
           {runJson("\u2022 Thẻ Meta Description: ", true, {}, 10, nullptr), runJson("Mô tả", {}, {}, 10, nullptr)}),
       {},
       10},
      {"Heading 1", Json::array({runJson("Tiêu đề **một**", true, {}, 14, "1E3A8A")}), 12, 6},
      {"Heading 2", Json::array({runJson("Hai và ba", true, {}, 12, "2563EB")}), 10, 5},
      {"Heading 3", Json::array({runJson("Ba", true, {}, 11, "0F172A")}), 8, 4},
      {"Normal",
       Json::array(
           {runJson("Lưu ý:", true, {}, 10.5, nullptr), runJson(" nội dung *nghiêng* xem", {}, {}, 10.5, nullptr)}),
       {},
       6},
      {"List Paragraph",
       Json::array({runJson("mục ", {}, {}, 10.5, nullptr), runJson("đậm", true, {}, 10.5, nullptr)}),
       {},
       3,
       true},
      {"List Paragraph", Json::array({runJson("mục hai", {}, {}, 10.5, nullptr)}), {}, 3, true},
      {"Normal", Json::array({runJson("1. Bước một", {}, {}, 10.5, nullptr)}), {}, 6},
      {"Normal", Json::array({runJson("> Trích dẫn", {}, {}, 10.5, nullptr)}), {}, 6},
      {"Normal", Json::array({runJson("#### Bốn", {}, {}, 10.5, nullptr)}), {}, 6},
      {"Heading 2", Json::array({runJson("Câu Hỏi Thường Gặp (FAQ)", true, {}, 12, "2563EB")}), 12, 6},
      {"Normal", Json::array({runJson("Q: Hỏi một?", true, {}, 10.5, "1E293B")}), 4, 2},
      {"Normal", Json::array({runJson("A: Đáp một.", {}, {}, 10.5, "334155")}), {}, 5},
      {"Normal", Json::array({runJson("Q: Hỏi hai?", true, {}, 10.5, "1E293B")}), 4, 2},
      {"Normal", Json::array({runJson("A: Đáp hai.", {}, {}, 10.5, "334155")}), {}, 5},
  };
  const Json& paragraphs = doc["paragraphs"];
  // Fatal, because the loop below indexes both lists by the same number; the dump shows which
  // paragraph is missing or extra.
  ASSERT_EQ(paragraphs.size(), std::size(expected)) << paragraphs.dump(1);
  for (std::size_t i = 0; i < std::size(expected); ++i) {
    const Json& p = paragraphs[i];
    const Expected& e = expected[i];
    EXPECT_EQ(p["style"], e.style) << i;
    EXPECT_EQ(p["runs"], e.runs) << i;
    EXPECT_EQ(p["before"], e.before ? Json(*e.before) : Json(nullptr)) << i;
    EXPECT_EQ(p["after"], e.after) << i;
    // Both bullets refer to the same numbering, 1, and the other paragraphs to none.
    EXPECT_EQ(p["numId"], e.bullet ? Json(1) : Json(nullptr)) << i;
  }
}

// With nothing but a body, the SEO block and the question section disappear entirely, heading
// lines included, so two paragraphs remain. The missing title is shown as the default file name
// without its extension.
TEST_F(ReadBack, UntitledArticleWithoutSeoFieldsOrOutline) {
  project::Article a;
  a.content = "Đoạn đầu";
  const Json doc = read(a);
  if (doc.is_null()) GTEST_SKIP() << "python3-docx is not installed";
  const Json& paragraphs = doc["paragraphs"];
  ASSERT_EQ(paragraphs.size(), 2u);
  EXPECT_EQ(paragraphs[0]["text"], "Bai_Viet_SEO");
  EXPECT_EQ(paragraphs[1]["text"], "Đoạn đầu");
}

// A PNG header declaring its size, and enough after it to be read as one.
std::string pngOf(std::uint32_t width, std::uint32_t height) {
  // The length is given because the literal contains zero bytes, and without it the string would
  // end at the first one.
  std::string png = std::string("\x89PNG\r\n\x1A\n\0\0\0\x0DIHDR", 16);
  for (const std::uint32_t side : {width, height}) {
    // Writes the highest byte first, as PNG stores its numbers: 640 becomes 00 00 02 80.
    for (int shift = 24; shift >= 0; shift -= 8) png += static_cast<char>((side >> shift) & 0xFF);
  }
  return png + std::string(64, '\0');
}

TEST_F(ReadBack, TheFeaturedImageIsAPictureBelowTheTitleNarrowedToTheTextWidth) {
  project::Article a;
  a.title = "Có ảnh";
  a.content = "Đoạn đầu";
  struct Case {
    const char* what;
    std::string bytes;
    std::int64_t width, height;  // EMU as shown
  };
  // An inch is 914400 EMU, so at 96 dpi one pixel is 9525 and 200 pixels are 1905000. At that
  // scale 2000 pixels would be 19050000, which is more than the text width, so the width is cut to
  // the limit and the height to half of it, keeping the 2:1 shape.
  const Case cases[] = {
      {"small: its own size at 96 dpi", pngOf(200, 100), 200 * 9525, 100 * 9525},
      {"wide: the text width, the same shape", pngOf(2000, 1000), kMaxPictureWidthEmu, kMaxPictureWidthEmu / 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Json doc = read(a, DocxImage{c.bytes, "image/png"});
    if (doc.is_null()) GTEST_SKIP() << "python3-docx is not installed";
    ASSERT_EQ(doc["pictures"].size(), 1u) << doc.dump();
    const Json& picture = doc["pictures"][0];
    // Counted from 0: the title is paragraph 0, the picture has one of its own, and the body text
    // follows as 2.
    EXPECT_EQ(picture["paragraph"], 1) << "right after the title";
    EXPECT_EQ(picture["contentType"], "image/png");
    // The image is embedded at its original size in bytes; only the shown dimensions are scaled.
    EXPECT_EQ(picture["bytes"], c.bytes.size());
    EXPECT_EQ(picture["width"], c.width);
    EXPECT_EQ(picture["height"], c.height);
    EXPECT_EQ(doc["paragraphs"][2]["text"], "Đoạn đầu");
  }
  // Needs no null check, as a missing library has already ended the test in the loop. The count of
  // two paragraphs shows that no empty one is left where the picture would have been.
  const Json unreadable = read(a, DocxImage{"\x89PNG not really", "image/png"});
  EXPECT_TRUE(unreadable["pictures"].empty()) << "an image whose size cannot be read is left out";
  EXPECT_EQ(unreadable["paragraphs"].size(), 2u);
}

TEST(ImagePixelSize, ReadsTheSizeEachKindDeclares) {
  // Takes ints because values above 127 may not fit a char and would be refused as narrowing in a
  // braced list.
  const auto bytes = [](std::initializer_list<int> values) {
    std::string s;
    for (const int v : values) s += static_cast<char>(v);
    return s;
  };
  // The length keeps the zero bytes of the size field, which would otherwise end the string.
  const std::string riff("RIFF\0\0\0\0WEBP", 12);
  struct Case {
    const char* what;
    std::string image;
    // Empty when no size can be read. The PNG cut to 20 bytes is such a case: 16 bytes of header
    // and 4 of width leave no height.
    std::optional<PixelSize> size;
  };
  // The formats differ in how they store a side. GIF puts the low byte first, so 40 01 is 320.
  // JPEG puts the high byte first and the height before the width, and its segment length must be
  // used to step over what precedes the frame. Lossless WebP packs each side less one into 14
  // bits: the low 14 bits here are 639 and the next 14 are 479, which gives 640 by 480. Extended
  // WebP also stores the sides less one, in three bytes each.
  const Case cases[] = {
      {"PNG", pngOf(640, 480), PixelSize{640, 480}},
      {"GIF", "GIF89a" + bytes({0x40, 0x01, 0xF0, 0x00}) + std::string(8, '\0'), PixelSize{320, 240}},
      {"JPEG after an APP0 segment",
       bytes({0xFF, 0xD8, 0xFF, 0xE0, 0x00, 0x04, 0x00, 0x00, 0xFF, 0xC0, 0x00, 0x11, 0x08, 0x01, 0xE0, 0x02, 0x80}),
       PixelSize{640, 480}},
      {"lossy WebP", riff + "VP8 " + std::string(4, '\0') + bytes({0, 0, 0, 0x9D, 0x01, 0x2A, 0x80, 0x02, 0xE0, 0x01}),
       PixelSize{640, 480}},
      {"lossless WebP", riff + "VP8L" + std::string(4, '\0') + bytes({0x2F, 0x7F, 0xC2, 0x77, 0x00, 0, 0, 0, 0, 0}),
       PixelSize{640, 480}},
      {"extended WebP", riff + "VP8X" + std::string(8, '\0') + bytes({0x7F, 0x02, 0x00, 0xDF, 0x01, 0x00}),
       PixelSize{640, 480}},
      {"PNG cut short", pngOf(640, 480).substr(0, 20), std::nullopt},
      {"a side of 0", pngOf(0, 480), std::nullopt},
      {"JPEG without a frame", bytes({0xFF, 0xD8, 0xFF, 0xD9}), std::nullopt},
      {"not an image", "<html>", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(imagePixelSize(c.image), c.size) << c.what;
}

}  // namespace
}  // namespace vellora::docx
