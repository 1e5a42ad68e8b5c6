/*
 * Scores an article whose body comes in pieces, measuring only the pieces whose text or sought
 * terms changed. Piece figures are joined in body order and judged together with a cached search
 * preview. When the cuts could change the result, the body is measured whole and the kept pieces
 * are dropped. The pieces depend on the current terms, so those are settled before the body is
 * measured.
 */
#include "seo/piecewise_score.h"

#include <iterator>
#include <string_view>
#include <utility>

namespace vellora::seo {

namespace {

bool holdsBlankLine(std::string_view s) { return s.find("\n\n") != std::string_view::npos; }

// A term with a blank line inside could match across a cut, where no single piece would show it.
bool termsHoldBlankLine(const SoughtTerms& terms) {
  if (holdsBlankLine(terms.keyword) || holdsBlankLine(terms.typedKeyword) || holdsBlankLine(terms.foldedKeyword)) {
    return true;
  }
  for (const std::string& related : terms.related) {
    if (holdsBlankLine(related)) return true;
  }
  return false;
}

// Whether the figures of a body cut after this piece add up: the piece ends in a blank line,
// and no link or image the plain text reads ("[text](address)", "![alt](address)") is left
// open at its end to be closed in a later piece.
bool endsCleanly(std::string_view piece) {
  if (piece.size() < 2 || piece.substr(piece.size() - 2) != "\n\n") return false;
  // Two ways to be left open: "see [text" has no "]" after its last "[", and "[text](addr" has no
  // ")" after its last "](".
  const std::size_t open = piece.rfind('[');
  if (open != std::string_view::npos && piece.find(']', open) == std::string_view::npos) return false;
  const std::size_t address = piece.rfind("](");
  return address == std::string_view::npos || piece.find(')', address) != std::string_view::npos;
}

}  // namespace

// A range that doesn't fit drops all the pieces, which costs a new measurement but no wrong
// figures. With five pieces, splice(2, 3, 2) puts two unmeasured ones at 2 and 3 and moves the old
// 3 and 4 to 4 and 5.
void PiecewiseScore::splice(std::size_t from, std::size_t to, std::size_t count) {
  if (from > to || to > pieces_.size()) {
    pieces_.clear();
    return;
  }
  const auto first = pieces_.erase(pieces_.begin() + static_cast<std::ptrdiff_t>(from),
                                   pieces_.begin() + static_cast<std::ptrdiff_t>(to));
  pieces_.insert(first, count, Piece{});
}

BodyFigures PiecewiseScore::bodyFigures(std::string_view content, const std::vector<std::size_t>& starts) {
  const auto whole = [&] {
    pieces_.clear();
    return measureBody(content, terms_);
  };
  if (starts.empty() || termsHoldBlankLine(terms_)) return whole();
  std::vector<std::string_view> views;
  views.reserve(starts.size());
  for (std::size_t i = 0; i < starts.size(); ++i) {
    const std::size_t end = i + 1 < starts.size() ? starts[i + 1] : content.size();
    // Starts must not go down or pass the end of the content; this is checked before substr, which
    // throws on a start past the end.
    if (starts[i] > end || end > content.size()) return whole();
    views.push_back(content.substr(starts[i], end - starts[i]));
  }
  pieces_.resize(views.size());
  for (std::size_t i = 0; i < views.size(); ++i) {
    Piece& piece = pieces_[i];
    // Kept figures are used only when the text is equal, so a splice that was not reported costs
    // time, not correctness.
    if (piece.measured && piece.text == views[i]) continue;
    piece.text.assign(views[i]);
    piece.endsCleanly = views[i].empty() || endsCleanly(views[i]);
    piece.measured = false;
  }
  // The last piece is left out, since no cut follows it. The check runs before any measuring, so a
  // fallback doesn't pay for the pieces too.
  for (std::size_t i = 0; i + 1 < pieces_.size(); ++i) {
    if (!pieces_[i].endsCleanly) return whole();
  }
  BodyFigures body;
  for (std::size_t i = 0; i < views.size(); ++i) {
    Piece& piece = pieces_[i];
    if (!piece.measured) {
      piece.figures = measureBody(views[i], terms_);
      piece.measured = true;
    }
    body.append(piece.figures);
  }
  return body;
}

SeoReport PiecewiseScore::score(const SeoInput& input, const std::vector<std::size_t>& starts) {
  SoughtTerms terms = soughtTerms(input);
  // Kept figures were counted for the old terms, so a change of terms makes them all useless.
  if (terms != terms_) {
    terms_ = terms;
    pieces_.clear();
  }
  BodyFigures body = bodyFigures(input.content, starts);
  // serpValid_ makes the first call build the preview even when title and description are empty
  // and so equal the initial strings.
  if (!serpValid_ || serpTitle_ != input.title || serpDescription_ != input.metaDescription) {
    serp_ = previewSerp(input.title, input.metaDescription, SerpFont::liberationSans());
    serpTitle_ = input.title;
    serpDescription_ = input.metaDescription;
    serpValid_ = true;
  }
  return judgeArticle(measure(input, std::move(terms), std::move(body)), serp_);
}

}  // namespace vellora::seo
