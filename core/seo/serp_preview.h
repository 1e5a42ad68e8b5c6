// The search-result preview: how a results page shows the article's title and description,
// measured in pixels rather than guessed from character counts.
//
// Results pages draw these lines in Arial; Liberation Sans has Arial's metrics, so the text is
// shaped with HarfBuzz in Liberation Sans at the results page's sizes (kInsightThresholds). A
// line too wide for its limit is shown cut at the last whole word that fits with "…"
// appended, the "…" counting inside the limit.
//
// The font is looked up through fontconfig (else at Debian's paths) and loaded once, on first
// use. Without it the preview still shows the texts, uncut, with no widths: it never fails.
// Thread-safe.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "text/json.h"

struct hb_font_t;

namespace vellora::seo {

class SerpFont {
  struct Loaded {};  // a key only fromFile holds

 public:
  // Liberation Sans Regular as fontconfig finds it (Debian's fonts-liberation2), else at
  // Debian's own paths, loaded on the first call; null when the machine has no such font.
  static const SerpFont* liberationSans();
  // A font file; null when it cannot be read as a font.
  static std::unique_ptr<SerpFont> fromFile(const std::string& path);

  SerpFont(Loaded, hb_font_t* font, unsigned unitsPerEm);  // takes the font
  ~SerpFont();
  SerpFont(const SerpFont&) = delete;
  SerpFont& operator=(const SerpFont&) = delete;

  // The advance width of a UTF-8 text set in one line at `px` pixels.
  double widthPx(std::string_view utf8, double px) const;
  // The longest start of `utf8` that ends at a whole word (else, when no word fits, at a
  // character) and fits in `limitPx` with "…" after it, followed by "…".
  std::string cutToFit(std::string_view utf8, double px, double limitPx) const;

 private:
  hb_font_t* font_;
  double unitsPerEm_;
};

struct SerpLine {
  std::string shown;              // the text as the results page shows it
  std::optional<double> widthPx;  // the whole text's width, to 0.1 px; none without the font
  double limitPx = 0;
  bool cut = false;  // shown is cut and ends in "…"
  bool operator==(const SerpLine&) const = default;
};

struct SerpPreview {
  SerpLine desktopTitle;
  SerpLine desktopDescription;
  SerpLine mobileDescription;
  std::string slug;  // the title as the last part of an address: "may-loc-khong-khi"
  bool operator==(const SerpPreview&) const = default;
};

// The preview of a title and a meta description (each in NFC, trimmed, its runs of white
// space shown as one space), measured in `font`, or figure-less when `font` is null.
SerpPreview previewSerp(std::string_view title, std::string_view description, const SerpFont* font);

// {"desktop": {"title": LINE, "description": LINE}, "mobile": {"description": LINE}, "slug"},
// each LINE {"shown", "widthPx" (null without the font), "limitPx", "cut"}.
Json toJson(const SerpPreview& preview);

}  // namespace vellora::seo
