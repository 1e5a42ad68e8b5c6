/*
 * Scores a site's posts against the phrases an article offers and picks link text for the best
 * ones. phrasesOf collects the keywords and headings, folded and without repeats;
 * rankInternalLinks looks for each phrase in a post's title, then its excerpt, and adds up the
 * scores. Only the posts that survive the limit get a search of the article body for an anchor.
 * All matching compares folded words, held as byte offsets into the folded text.
 */
#include "publish/internal_links.h"

#include <unicode/uchar.h>
#include <unicode/utf8.h>

#include <algorithm>
#include <string_view>

#include "content/inline_spans.h"
#include "content/markdown_rules.h"
#include "text/utf16.h"
#include "text/vietnamese_text.h"

namespace vellora::publish {
namespace {

enum class Source { kFocusKeyword, kRelated, kHeading };

int weightOf(Source source) {
  switch (source) {
    case Source::kFocusKeyword:
      return 6;
    case Source::kRelated:
      return 3;
    case Source::kHeading:
      break;
  }
  return 2;
}

struct Span {
  std::size_t begin;
  std::size_t end;
};

// The words of a folded text: runs of letters and digits.
std::vector<Span> wordsOf(std::string_view folded) {
  std::vector<Span> words;
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(folded.data());
  const auto length = static_cast<std::int32_t>(folded.size());
  std::int32_t i = 0;
  std::optional<std::size_t> start;
  while (i < length) {
    const std::int32_t at = i;
    UChar32 c;
    // U8_NEXT moves i past the character and gives a negative c for malformed UTF-8, which then
    // ends a word as a space would. The offset saved in `at` is therefore where the word stops.
    U8_NEXT(bytes, i, length, c);
    if (c >= 0 && u_isalnum(c)) {
      if (!start) start = static_cast<std::size_t>(at);
    } else if (start) {
      words.push_back({*start, static_cast<std::size_t>(at)});
      start.reset();
    }
  }
  // A word that runs to the end of the text has no separator after it to close it.
  if (start) words.push_back({*start, folded.size()});
  return words;
}

// A folded text with its words.
struct Folded {
  // Must stay declared before words: members are initialised in this order, and words is computed
  // from text. The spans are offsets, not pointers, so they stay right when a Folded is moved into
  // a Phrase.
  std::string text;
  std::vector<Span> words;

  explicit Folded(std::string_view written) : text(text::foldVietnameseMarks(written)), words(wordsOf(text)) {}
  std::string_view word(std::size_t i) const {
    return std::string_view(text).substr(words[i].begin, words[i].end - words[i].begin);
  }
};

// Where `phrase`'s words first stand in `in`, one after another: the index of the first word.
std::optional<std::size_t> findWords(const std::vector<Span>& in, std::string_view inText, const Folded& phrase) {
  const std::size_t n = phrase.words.size();
  // A phrase without words would otherwise match everywhere at index 0.
  if (n == 0 || in.size() < n) return std::nullopt;
  // For "loc khong" in "may loc khong khi", i = 0 fails on the first word and i = 1 matches both,
  // so the result is 1. What separates the words is not compared: "loc-khong" matches too.
  for (std::size_t i = 0; i + n <= in.size(); ++i) {
    std::size_t k = 0;
    while (k < n && inText.substr(in[i + k].begin, in[i + k].end - in[i + k].begin) == phrase.word(k)) ++k;
    if (k == n) return i;
  }
  return std::nullopt;
}

struct Phrase {
  std::string written;
  Folded folded;
  Source source;
};

// Inline Markdown as the editor shows it: links as their text, asterisks gone.
std::string visibleText(std::string_view markdown) {
  std::string out;
  content::forEachLinkPiece(
      markdown, [&](std::string_view plain) { out += plain; },
      [&](std::string_view inner, std::string_view) { out += inner; });
  out.erase(std::remove(out.begin(), out.end(), '*'), out.end());
  return out;
}

template <typename Visit>
void forEachLine(std::string_view content, Visit&& visit) {
  // The <= lets the last line be visited even when it is empty: "a\n" gives "a" and then "". The
  // loop ends because start becomes size + 1 after a line with no newline.
  for (std::size_t start = 0; start <= content.size();) {
    std::size_t end = content.find('\n', start);
    if (end == std::string_view::npos) end = content.size();
    visit(text::trim(content.substr(start, end - start)));
    start = end + 1;
  }
}

bool startsWith(std::string_view s, std::string_view prefix) { return s.substr(0, prefix.size()) == prefix; }

std::vector<Phrase> phrasesOf(const LinkingArticle& article) {
  std::vector<Phrase> phrases;
  const auto add = [&](std::string written, Source source) {
    Folded folded(written);
    if (folded.words.empty()) return;
    // Phrases are the same when their folded words are, whatever their marks, case or punctuation.
    // The first one added wins, so the order of the calls below matters: a heading that repeats
    // the focus keyword is dropped and the phrase keeps the weight 6, counted once.
    const bool seen = std::any_of(phrases.begin(), phrases.end(), [&](const Phrase& p) {
      if (p.folded.words.size() != folded.words.size()) return false;
      for (std::size_t k = 0; k < folded.words.size(); ++k) {
        if (p.folded.word(k) != folded.word(k)) return false;
      }
      return true;
    });
    if (!seen) phrases.push_back({std::move(written), std::move(folded), source});
  };
  add(text::trim(article.focusKeyword), Source::kFocusKeyword);
  for (const std::string& keyword : article.lsiKeywords) add(text::trim(keyword), Source::kRelated);
  forEachLine(article.content, [&](const std::string& line) {
    // Deeper headings do not pass, since the third character of "### " is not a space.
    if (startsWith(line, "## ")) add(text::trim(visibleText(std::string_view(line).substr(3))), Source::kHeading);
  });
  return phrases;
}

// The text of a body line that the editor shows as plain text (a paragraph, a list item, a
// quotation), without its marker; nullopt for a heading or a blank line.
std::optional<std::string_view> plainLineText(std::string_view line) {
  if (line.empty() || startsWith(line, "# ") || startsWith(line, "## ") || startsWith(line, "### "))
    return std::nullopt;
  if (startsWith(line, "- ") || startsWith(line, "* ") || startsWith(line, "> ")) return line.substr(2);
  if (const auto item = content::rules::numberedItemText(line)) return *item;
  return line;
}

// The first whole-word occurrence of `phrase` in a stretch of visible text, as written there.
std::optional<std::string> occurrenceIn(std::string_view visible, const Phrase& phrase) {
  const text::FoldedText mapped = text::foldVietnameseMarksMapped(visible);
  const std::vector<Span> words = wordsOf(mapped.text);
  const auto first = findWords(words, mapped.text, phrase.folded);
  if (!first) return std::nullopt;
  // Folding changes byte lengths ("ọ" is three bytes, "o" is one), so offsets in the folded text
  // must go through mapped.source before they can cut the visible text. The end is mapped from the
  // offset just past the last matched word.
  const std::size_t begin = mapped.source[words[*first].begin];
  const std::size_t end = mapped.source[words[*first + phrase.folded.words.size() - 1].end];
  return std::string(visible.substr(begin, end - begin));
}

std::optional<std::string> firstPlainOccurrence(std::string_view content, const Phrase& phrase) {
  std::optional<std::string> found;
  forEachLine(content, [&](const std::string& line) {
    // forEachLine cannot be stopped early, so later lines are passed over once there is a result.
    if (found) return;
    const auto plain = plainLineText(line);
    if (!plain) return;
    // Text inside a link is not plain: the stretches between links are searched on their own.
    content::forEachLinkPiece(
        *plain,
        [&](std::string_view piece) {
          if (!found) {
            std::string visible(piece);
            // With the asterisks gone, a word that is partly emphasised is still one word, and
            // none of them end up in the anchor.
            visible.erase(std::remove(visible.begin(), visible.end(), '*'), visible.end());
            found = occurrenceIn(visible, phrase);
          }
        },
        [](std::string_view, std::string_view) {});
  });
  return found;
}

struct Ranked {
  // Borrowed pointers: post points into the caller's posts and best into the phrases vector of
  // rankInternalLinks, so neither vector may change while the ranking is in use.
  const SitePost* post;
  int score;
  const Phrase* best;
};

}  // namespace

std::vector<InternalLinkSuggestion> rankInternalLinks(const LinkingArticle& article, const std::vector<SitePost>& posts,
                                                      std::optional<std::int64_t> ownPostId, std::size_t limit) {
  const std::vector<Phrase> phrases = phrasesOf(article);
  std::vector<Ranked> ranked;
  for (const SitePost& post : posts) {
    // An empty ownPostId equals no id, so it excludes nothing. A link counts as present only when
    // its target is exactly the post's link, closing bracket included.
    if (post.id == ownPostId || article.content.find("](" + post.link + ")") != std::string::npos) continue;
    const Folded title(post.title);
    const Folded excerpt(post.excerpt);
    Ranked r{&post, 0, nullptr};
    int bestScore = 0;
    for (const Phrase& phrase : phrases) {
      // The excerpt is searched only when the title has no match, so a phrase found in both counts
      // as 2, not 3.
      const int where = findWords(title.words, title.text, phrase.folded)       ? 2
                        : findWords(excerpt.words, excerpt.text, phrase.folded) ? 1
                                                                                : 0;
      if (where == 0) continue;
      // A four-word focus keyword in the title gives 6 * 2 + 4 = 16; a two-word related keyword in
      // the excerpt gives 3 * 1 + 2 = 5. A post with both scores 21 and names the focus keyword.
      const int score = weightOf(phrase.source) * where + static_cast<int>(phrase.folded.words.size());
      r.score += score;
      // Strictly greater, so on a tie the phrase added earlier stays the best.
      if (score > bestScore) {
        bestScore = score;
        r.best = &phrase;
      }
    }
    if (r.best) ranked.push_back(r);
  }
  std::stable_sort(ranked.begin(), ranked.end(), [](const Ranked& a, const Ranked& b) {
    return a.score != b.score ? a.score > b.score : a.post->id > b.post->id;
  });
  // Cut before the anchors are looked up, because each lookup folds body text line by line until
  // it finds the phrase.
  if (ranked.size() > limit) ranked.resize(limit);

  std::vector<InternalLinkSuggestion> suggestions;
  for (const Ranked& r : ranked) {
    suggestions.push_back(
        {r.post->id, r.post->title, r.post->link, r.best->written, firstPlainOccurrence(article.content, *r.best)});
  }
  return suggestions;
}

}  // namespace vellora::publish
