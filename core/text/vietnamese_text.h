// Vietnamese text compared as a writer means it, not as its bytes happen to be.
//
// The same word reaches us in several spellings: composed or decomposed (pasted text is often
// NFD), and with the tone of an open oa, oe or uy rhyme on either vowel (hòa and hoà, khỏe and
// khoẻ, thủy and thuỷ), since input methods and house styles differ. normalizeVietnamese gives
// each word one spelling, so that a plain substring test then finds it whichever was typed.
// foldVietnameseMarks goes further and drops every mark, for matching what was typed without
// any (a search for "loc khong khi" finding "lọc không khí").
//
// Both take UTF-8 (an ill-formed sequence reads as U+FFFD) and return UTF-8. Both are pure
// and thread-safe. Both work character by character within a word, so the result of a text
// cut between words is the concatenation of the results of its pieces.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace vellora::text {

// NFC, then the tone of an open oa, oe or uy rhyme on its first vowel ("hoà" → "hòa", "uỷ" →
// "ủy", "KHOẺ" → "KHỎE"), which is the placement of the program's own texts ("từ khóa"). A
// rhyme that goes on (hoàng, khuya, thuyền) has one placement and is left as it is, and so
// are the onsets qu- and gi- ("quý", "gia": the u and the i belong to the onset). Case is
// kept. Text that is NFC and already uses this placement comes back unchanged.
std::string normalizeVietnamese(std::string_view utf8);

// normalizeVietnamese, lower-cased by the Unicode default mapping taken one character at a
// time (so a final capital sigma folds as σ), with every combining mark stripped and đ read
// as d: "Lọc KHÔNG khí" → "loc khong khi", "Đường" → "duong".
std::string foldVietnameseMarks(std::string_view utf8);

// foldVietnameseMarks together with where each folded byte came from: `source[i]` is the
// byte offset in the input of the character that gave `text[i]`, and `source[text.size()]` is
// the input's size. A match [b, e) in `text` is then the input's [source[b], source[e]): the
// marks the fold dropped after its last character are inside it.
struct FoldedText {
  std::string text;
  std::vector<std::size_t> source;
};
FoldedText foldVietnameseMarksMapped(std::string_view utf8);

}  // namespace vellora::text
