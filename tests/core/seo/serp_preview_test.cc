/*
 * Checks how a page title and description are measured, cut to a pixel limit and turned into a
 * slug. The expected widths come from HarfBuzz called directly on the same font file, so the
 * measuring and cutting code is not compared with itself. Each test builds a preview with
 * previewSerp and looks at its lines, which hold the text shown, the full text's width, the limit
 * and whether it was cut. A null font is a supported input: the texts then come back whole and
 * without widths.
 */
#include "seo/serp_preview.h"

#include <gtest/gtest.h>
#include <hb.h>

#include <string>

namespace vellora::seo {
namespace {

const char* kFontFile = "/usr/share/fonts/truetype/liberation2/LiberationSans-Regular.ttf";

// The width HarfBuzz itself gives: the text shaped at the font's own units, summed, scaled.
double harfBuzzWidth(const std::string& text, double px) {
  // Each HarfBuzz object keeps its own reference to the one it was made from, so the destroy calls
  // below only drop this function's references.
  hb_blob_t* blob = hb_blob_create_from_file(kFontFile);
  hb_face_t* face = hb_face_create(blob, 0);
  hb_font_t* font = hb_font_create(face);
  const unsigned upem = hb_face_get_upem(face);
  // With the scale equal to the units per em, advances come back in whole font units and lose
  // nothing to rounding. The return line converts them: an advance of 1024 in a font of 2048 units
  // per em is 10 px at size 20.
  hb_font_set_scale(font, static_cast<int>(upem), static_cast<int>(upem));
  hb_buffer_t* buffer = hb_buffer_create();
  hb_buffer_add_utf8(buffer, text.c_str(), -1, 0, -1);
  // Shaping needs a direction and script. They are guessed from the text, which must already be in
  // the buffer.
  hb_buffer_guess_segment_properties(buffer);
  hb_shape(font, buffer, nullptr, 0);
  unsigned count = 0;
  const hb_glyph_position_t* pos = hb_buffer_get_glyph_positions(buffer, &count);
  double units = 0;
  // The position array belongs to the buffer, so the sum has to be finished before the buffer is
  // destroyed.
  for (unsigned i = 0; i < count; ++i) units += pos[i].x_advance;
  hb_buffer_destroy(buffer);
  hb_font_destroy(font);
  hb_face_destroy(face);
  hb_blob_destroy(blob);
  return units * px / upem;
}

// Turns a missing font into a test failure with a readable reason, instead of letting a null
// pointer reach the measurements.
const SerpFont& font() {
  const SerpFont* f = SerpFont::liberationSans();
  if (!f) throw std::runtime_error("Liberation Sans is not installed (fonts-liberation2)");
  return *f;
}

const std::string kShortTitle = "Máy lọc không khí: 7 điều cần biết";
const std::string kLongTitle =
    "Máy lọc không khí cho phòng ngủ: cách chọn, giá bán, thương hiệu tốt nhất và những lỗi thường gặp";
const std::string kLongDescription =
    "Hướng dẫn chọn máy lọc không khí cho gia đình: so sánh công suất, màng lọc HEPA, độ ồn, giá bán và "
    "chi phí thay lõi, kèm kinh nghiệm dùng máy đúng cách để bảo vệ sức khỏe cả nhà suốt bốn mùa.";

TEST(SerpPreview, MeasuresWithHarfBuzzInLiberationSans) {
  EXPECT_NEAR(font().widthPx(kShortTitle, 20), harfBuzzWidth(kShortTitle, 20), 1e-9);
  EXPECT_NEAR(font().widthPx(kLongDescription, 14), harfBuzzWidth(kLongDescription, 14), 1e-9);
}

TEST(SerpPreview, ShowsWhatFitsAndCutsTheRestAtAWholeWord) {
  struct Case {
    std::string title, description;
    bool titleCut, desktopCut, mobileCut;
  };
  const std::string shortDescription = "Cách chọn máy lọc không khí.";
  const Case cases[] = {
      {kShortTitle, shortDescription, false, false, false},
      {kLongTitle, kLongDescription, true, true, true},
  };
  for (const Case& c : cases) {
    const SerpPreview p = previewSerp(c.title, c.description, &font());
    // Pairs each line with its full source text and expected cut flag. The lines are held by
    // address, which is how the loop tells the title (20 px) from the descriptions (14 px).
    const std::pair<const SerpLine*, std::pair<const std::string*, bool>> lines[] = {
        {&p.desktopTitle, {&c.title, c.titleCut}},
        {&p.desktopDescription, {&c.description, c.desktopCut}},
        {&p.mobileDescription, {&c.description, c.mobileCut}},
    };
    for (const auto& [line, expected] : lines) {
      const auto& [text, cut] = expected;
      const double px = line == &p.desktopTitle ? 20 : 14;
      ASSERT_TRUE(line->widthPx) << *text;
      // The reported width is that of the whole text even when the line was cut, so it can exceed
      // the limit.
      EXPECT_NEAR(*line->widthPx, harfBuzzWidth(*text, px), 0.05) << *text;
      EXPECT_EQ(line->cut, cut) << *text;
      if (!cut) {
        EXPECT_EQ(line->shown, *text);
        continue;
      }
      // The cut ends in "…" after a whole word, fits with the "…", and one more word would not.
      ASSERT_TRUE(line->shown.ends_with("…")) << line->shown;
      // The "…" takes three bytes in UTF-8, so its size is measured rather than taken as one.
      const std::string kept = line->shown.substr(0, line->shown.size() - std::string("…").size());
      EXPECT_TRUE(text->starts_with(kept + " ")) << line->shown;
      EXPECT_LE(harfBuzzWidth(line->shown, px), line->limitPx);
      // Starting one past the kept text skips the space that follows it, so the search stops after
      // the next word. If that word is the last, find gives npos and substr takes the rest of the
      // text.
      const std::size_t nextSpace = text->find(' ', kept.size() + 1);
      EXPECT_GT(harfBuzzWidth(text->substr(0, nextSpace) + "…", px), line->limitPx) << line->shown;
    }
  }
}

TEST(SerpPreview, ShowsTheTextAsTheResultsPageDoes) {
  // Outer blanks and the newline go, inner runs become one space, and the tone mark moves from
  // "oà" to "òa".
  const SerpPreview p = previewSerp("  Hoà   bình\n", "", &font());
  EXPECT_EQ(p.desktopTitle.shown, "Hòa bình");
  EXPECT_EQ(p.desktopDescription.shown, "");
  // An empty text has a width of 0, which differs from the empty optional that means nothing was
  // measured.
  EXPECT_EQ(p.desktopDescription.widthPx, 0.0);
  EXPECT_EQ(p.desktopTitle.limitPx, 580);
  EXPECT_EQ(p.desktopDescription.limitPx, 920);
  EXPECT_EQ(p.mobileDescription.limitPx, 680);
  EXPECT_EQ(p.slug, "hoa-binh");
  // "Đ" becomes a plain d, and the dash, quotes and final mark vanish without leaving doubled or
  // trailing hyphens.
  EXPECT_EQ(previewSerp("Đường phố: 10 điều – “đẹp”!", "", &font()).slug, "duong-pho-10-dieu-dep");
}

TEST(SerpPreview, CutsAWordTooWideAloneAtACharacter) {
  // With no space anywhere there is no word boundary to cut at, so the cut has to fall inside the
  // word.
  const std::string word(80, 'W');
  const SerpLine l = previewSerp(word, "", &font()).desktopTitle;
  ASSERT_TRUE(l.cut);
  EXPECT_LE(harfBuzzWidth(l.shown, 20), 580);
  // Puts back one more W and expects an overflow. Each W is one byte: a shown text of "WWW…" has 6
  // bytes, and 6 - 3 + 1 gives four letters.
  EXPECT_GT(harfBuzzWidth(word.substr(0, l.shown.size() - 3 + 1) + "…", 20), 580);
}

TEST(SerpPreview, WithoutTheFontShowsTheTextsWithoutWidths) {
  EXPECT_EQ(SerpFont::fromFile("/nonexistent/font.ttf"), nullptr);
  const SerpPreview p = previewSerp(kLongTitle, kLongDescription, nullptr);
  // Without a width nothing can be judged too long, so even the long title stays whole and is not
  // marked as cut.
  EXPECT_EQ(p.desktopTitle, (SerpLine{kLongTitle, std::nullopt, 580, false}));
  EXPECT_EQ(p.mobileDescription, (SerpLine{kLongDescription, std::nullopt, 680, false}));
  // Comparing the dumped string also fixes the member order and shows that a missing width is
  // written as null, not left out.
  EXPECT_EQ(toJson(p)["desktop"]["title"].dump(),
            R"({"shown":")" + kLongTitle + R"(","widthPx":null,"limitPx":580.0,"cut":false})");
}

}  // namespace
}  // namespace vellora::seo
