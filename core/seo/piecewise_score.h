// PiecewiseScore: the report of the article open in the editor, whose body is kept as pieces
// (the Markdown of its blocks, content::EditorMirror). A keystroke changes one piece, and only
// the pieces not seen before are measured again; the others' figures are kept, and the preview
// is kept while the title and the description stay. The report is always ScoreArticleSeo's for
// the same fields.
//
// Not thread-safe: one owner, or a lock around it.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "seo/seo_figures.h"
#include "seo/seo_score.h"

namespace vellora::seo {

class PiecewiseScore {
 public:
  // The report of `input`, whose content is cut into pieces at `starts` (where each piece
  // begins; the first at 0). Without starts the body is measured whole.
  SeoReport score(const SeoInput& input, const std::vector<std::size_t>& starts);

  // Since the last score, the pieces [from, to) were replaced by `count` pieces: the kept
  // figures follow the pieces they belong to.
  void splice(std::size_t from, std::size_t to, std::size_t count);

 private:
  struct Piece {
    std::string text;
    bool endsCleanly = false;  // a body cut after it adds up (piecewise_score.cc)
    BodyFigures figures;
    bool measured = false;  // `figures` are the text's
  };
  BodyFigures bodyFigures(std::string_view content, const std::vector<std::size_t>& starts);

  SoughtTerms terms_;
  std::vector<Piece> pieces_;
  std::string serpTitle_;
  std::string serpDescription_;
  SerpPreview serp_;
  bool serpValid_ = false;
};

}  // namespace vellora::seo
