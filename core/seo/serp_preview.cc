/*
 * Builds the results-page preview: both fields are cleaned to the text as displayed, each line is
 * measured and cut if too wide, and the slug is made from the cleaned but uncut title. Measuring
 * shapes the text into glyph advances in font units, which are then scaled to pixels. A missing
 * font travels through as a null pointer and leaves lines whole, without a width.
 */
#include "seo/serp_preview.h"

#include <fontconfig/fontconfig.h>
#include <hb.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "content/utf8_text.h"
#include "seo/insight_thresholds.h"
#include "text/vietnamese_text.h"

namespace vellora::seo {

namespace {

constexpr std::string_view kEllipsis = "…";

// The path of the font fontconfig gives for the family, or empty when what it gives is some
// other family (fontconfig always answers with its nearest match). A configuration of our
// own, so the program's other users of fontconfig (the window's toolkit) keep theirs.
std::string fontFile(const char* family) {
  FcConfig* config = FcInitLoadConfigAndFonts();
  if (!config) return {};
  std::string path;
  FcPattern* pattern = FcPatternCreate();
  FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family));
  FcPatternAddString(pattern, FC_STYLE, reinterpret_cast<const FcChar8*>("Regular"));
  // Both substitutions have to run before FcFontMatch, which expects a pattern already completed
  // by the configuration's rules and the defaults.
  FcConfigSubstitute(config, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result = FcResultNoMatch;
  if (FcPattern* match = FcFontMatch(config, pattern, &result)) {
    FcChar8* found = nullptr;
    FcChar8* file = nullptr;
    if (FcPatternGetString(match, FC_FAMILY, 0, &found) == FcResultMatch &&
        FcStrCmpIgnoreCase(found, reinterpret_cast<const FcChar8*>(family)) == 0 &&
        FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch) {
      path = reinterpret_cast<const char*>(file);
    }
    FcPatternDestroy(match);
  }
  FcPatternDestroy(pattern);
  FcConfigDestroy(config);
  return path;
}

struct Glyph {
  std::size_t cluster;  // byte offset of the text it came from
  double advance;       // in font units
};

// Filling the buffer as UTF-8 makes each cluster a byte offset, which cutToFit indexes by.
// Advances are in font units only because fromFile sets the font's scale to its units per em.
std::vector<Glyph> shape(hb_font_t* font, std::string_view utf8) {
  hb_buffer_t* buffer = hb_buffer_create();
  hb_buffer_add_utf8(buffer, utf8.data(), static_cast<int>(utf8.size()), 0, static_cast<int>(utf8.size()));
  hb_buffer_guess_segment_properties(buffer);
  hb_shape(font, buffer, nullptr, 0);
  unsigned count = 0;
  const hb_glyph_info_t* info = hb_buffer_get_glyph_infos(buffer, &count);
  const hb_glyph_position_t* pos = hb_buffer_get_glyph_positions(buffer, &count);
  std::vector<Glyph> glyphs;
  glyphs.reserve(count);
  for (unsigned i = 0; i < count; ++i) glyphs.push_back({info[i].cluster, static_cast<double>(pos[i].x_advance)});
  hb_buffer_destroy(buffer);
  return glyphs;
}

// The line as shown: trimmed, each run of white space one space.
std::string shownText(std::string_view field) {
  const std::string nfc = text::normalizeVietnamese(content::utf8::WellFormed(field).view());
  const std::string_view s = content::utf8::trim(nfc);
  std::string out;
  out.reserve(s.size());
  for (std::size_t i = 0; i < s.size();) {
    // spaceAt gives the byte length of the white space at i, or 0 for none.
    if (const std::size_t n = content::utf8::spaceAt(s, i)) {
      i = content::utf8::spaceEnd(s, i + n);
      out.push_back(' ');
    } else {
      out.push_back(s[i++]);
    }
  }
  return out;
}

// Letters and digits without marks, each other run joined by one "-".
std::string slugOf(std::string_view title) {
  std::string slug;
  for (char c : text::foldVietnameseMarks(title)) {
    if ((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) {
      slug.push_back(c);
    } else if (!slug.empty() && slug.back() != '-') {
      // A separator is added only after a letter or digit, so leading ones vanish and runs
      // collapse; a final one is popped below. "a -- b!" grows as "a", "a-", "a-b", "a-b-" and
      // ends as "a-b".
      slug.push_back('-');
    }
  }
  if (!slug.empty() && slug.back() == '-') slug.pop_back();
  return slug;
}

double tenths(double px) { return std::round(px * 10) / 10; }

SerpLine line(const std::string& text, double px, double limitPx, const SerpFont* font) {
  SerpLine l{text, std::nullopt, limitPx, false};
  if (!font) return l;
  const double width = font->widthPx(text, px);
  l.widthPx = tenths(width);
  // The unrounded width decides: against a limit of 600, a line of 600.04 px is cut although it is
  // reported as 600.0.
  if (width > limitPx) {
    l.shown = font->cutToFit(text, px, limitPx);
    l.cut = true;
  }
  return l;
}

Json toJson(const SerpLine& l) {
  return {{"shown", l.shown},
          {"widthPx", l.widthPx ? Json(*l.widthPx) : Json(nullptr)},
          {"limitPx", l.limitPx},
          {"cut", l.cut}};
}

}  // namespace

SerpFont::SerpFont(Loaded, hb_font_t* font, unsigned unitsPerEm) : font_(font), unitsPerEm_(unitsPerEm) {}

SerpFont::~SerpFont() { hb_font_destroy(font_); }

std::unique_ptr<SerpFont> SerpFont::fromFile(const std::string& path) {
  hb_blob_t* blob = hb_blob_create_from_file_or_fail(path.c_str());
  if (!blob) return nullptr;
  hb_face_t* face = hb_face_create(blob, 0);
  // The face holds its own reference to the blob, as the font below does to the face, so the local
  // references are dropped at once.
  hb_blob_destroy(blob);
  const unsigned upem = hb_face_get_upem(face);
  // HarfBuzz returns a face even for data that is no font; a glyph count of zero gives that away.
  if (hb_face_get_glyph_count(face) == 0) {
    hb_face_destroy(face);
    return nullptr;
  }
  hb_font_t* font = hb_font_create(face);
  hb_face_destroy(face);
  hb_font_set_scale(font, static_cast<int>(upem), static_cast<int>(upem));
  hb_font_make_immutable(font);
  return std::make_unique<SerpFont>(Loaded{}, font, upem);
}

const SerpFont* SerpFont::liberationSans() {
  // Initialised once, even under concurrent first calls. A failed search is kept too, so a font
  // installed later is not seen until the program restarts.
  static const std::unique_ptr<SerpFont> font = []() -> std::unique_ptr<SerpFont> {
    if (const std::string path = fontFile("Liberation Sans"); !path.empty()) {
      if (auto found = fromFile(path)) return found;
    }
    // Where Debian puts it, for a fontconfig that cannot be read.
    for (const char* path : {"/usr/share/fonts/truetype/liberation2/LiberationSans-Regular.ttf",
                             "/usr/share/fonts/truetype/liberation/LiberationSans-Regular.ttf"}) {
      if (auto found = fromFile(path)) return found;
    }
    return nullptr;
  }();
  return font.get();
}

double SerpFont::widthPx(std::string_view utf8, double px) const {
  double units = 0;
  for (const Glyph& g : shape(font_, utf8)) units += g.advance;
  return units * px / unitsPerEm_;
}

std::string SerpFont::cutToFit(std::string_view utf8, double px, double limitPx) const {
  const double ellipsis = widthPx(kEllipsis, px);
  // The width of the text before each byte offset, read off the one shaping of the whole.
  std::vector<double> before(utf8.size() + 1, 0.0);
  // An advance is stored one past its cluster's first byte, so after the running sum before[end]
  // covers the glyphs whose cluster starts before end. For "ab" with advances 5 and 6 the array
  // goes from 0, 5, 6 to 0, 5, 11.
  for (const Glyph& g : shape(font_, utf8)) before[std::min(g.cluster + 1, utf8.size())] += g.advance;
  for (std::size_t i = 1; i < before.size(); ++i) before[i] += before[i - 1];
  // The prefix sum is a cheap first test; a cut that passes is shaped again with its "…", since
  // kerning at the new end can change the width.
  const auto fits = [&](std::size_t end) {
    return before[end] * px / unitsPerEm_ + ellipsis <= limitPx &&
           widthPx(std::string(utf8.substr(0, end)) + std::string(kEllipsis), px) <= limitPx;
  };
  // Word ends first, from the longest; then, for a first word too wide alone, characters.
  std::vector<std::size_t> wordEnds;
  // Takes the first space after each word, so the cut text has no space before "…".
  for (std::size_t i = 1; i < utf8.size(); ++i) {
    if (utf8[i] == ' ' && utf8[i - 1] != ' ') wordEnds.push_back(i);
  }
  for (auto it = wordEnds.rbegin(); it != wordEnds.rend(); ++it) {
    if (fits(*it)) return std::string(utf8.substr(0, *it)) + std::string(kEllipsis);
  }
  std::vector<std::size_t> characterEnds;
  for (std::size_t i = 1; i < utf8.size(); ++i) {
    // Bytes of the form 10xxxxxx continue a UTF-8 character; leaving them out keeps a cut from
    // splitting one.
    if ((static_cast<unsigned char>(utf8[i]) & 0xC0) != 0x80) characterEnds.push_back(i);
  }
  for (auto it = characterEnds.rbegin(); it != characterEnds.rend(); ++it) {
    if (fits(*it)) return std::string(utf8.substr(0, *it)) + std::string(kEllipsis);
  }
  // Not even one character fitted; "…" is returned whatever the limit.
  return std::string(kEllipsis);
}

SerpPreview previewSerp(std::string_view title, std::string_view description, const SerpFont* font) {
  const InsightThresholds& t = kInsightThresholds;
  const std::string shownTitle = shownText(title);
  const std::string shownDescription = shownText(description);
  return {line(shownTitle, t.titleFontPx, t.titleLimitPx, font),
          line(shownDescription, t.descriptionFontPx, t.descriptionLimitPx, font),
          line(shownDescription, t.descriptionFontPx, t.mobileDescriptionLimitPx, font), slugOf(shownTitle)};
}

Json toJson(const SerpPreview& preview) {
  return {{"desktop", {{"title", toJson(preview.desktopTitle)}, {"description", toJson(preview.desktopDescription)}}},
          {"mobile", {{"description", toJson(preview.mobileDescription)}}},
          {"slug", preview.slug}};
}

}  // namespace vellora::seo
