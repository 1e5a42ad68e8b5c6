// The benchmarks' Vietnamese articles, the same text on every run and machine: mostly prose
// (headings, paragraphs with a bold phrase, a short list and a quotation a section, an FAQ),
// one with marks in nearly every sentence, and a whole file of the first kind.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace vellora::bench {

// A fixed pseudo-random article: the same text on every run and machine.
class ArticleGenerator {
 public:
  static const std::vector<std::string>& vocabulary() {
    static const std::vector<std::string> kWords = {
        "tối",   "ưu",    "hóa",    "công", "cụ",   "tìm",   "kiếm", "nội", "dung",  "bài",   "viết", "chất",  "lượng",
        "người", "đọc",   "Google", "từ",   "khóa", "chính", "phụ",  "thứ", "hạng",  "trang", "web",  "doanh", "nghiệp",
        "khách", "hàng",  "sản",    "phẩm", "dịch", "vụ",    "hiệu", "quả", "chiến", "lược",  "xây",  "dựng",  "liên",
        "kết",   "đường", "dẫn",    "thẻ",  "mô",   "tả",    "tiêu", "đề",  "năm",   "2025",  "SEO"};
    return kWords;
  }

  std::string markdown(std::size_t words) {
    const std::vector<std::string>& kWords = vocabulary();
    std::string out = "# Hướng dẫn SEO toàn diện cho người mới bắt đầu năm 2025\n\n";
    std::size_t written = 0;
    std::size_t section = 0;
    while (written < words) {
      if (section++ % 4 == 0) {
        out += "## Phần " + std::to_string(section) + ": " + sentence(kWords, 6) + "\n\n";
        written += 8;
      }
      for (int p = 0; p < 3 && written < words; ++p) {
        for (int s = 0; s < 5; ++s) {
          out += (s == 2 ? "**" + sentence(kWords, 3) + "** " : "") + sentence(kWords, 12) + ". ";
          written += s == 2 ? 15 : 12;
        }
        out += "\n\n";
      }
      for (int item = 0; item < 4; ++item) {
        out += "- " + sentence(kWords, 8) + " *" + sentence(kWords, 2) + "*\n";
        written += 11;
      }
      out += "\n> " + sentence(kWords, 10) + "\n\n";
      written += 11;
    }
    out += "## Câu hỏi thường gặp (FAQ)\n\n### SEO là gì?\n\nSEO là tối ưu hóa công cụ tìm kiếm.\n";
    return out;
  }

  // `n` words, joined by spaces.
  std::string phrase(int n) { return sentence(vocabulary(), n); }

 private:
  std::string sentence(const std::vector<std::string>& words, int n) {
    std::string s;
    for (int i = 0; i < n; ++i) {
      state_ = state_ * 6364136223846793005ULL + 1442695040888963407ULL;
      if (i > 0) s += ' ';
      s += words[(state_ >> 33) % words.size()];
    }
    return s;
  }
  std::uint64_t state_ = 20251219;
};

inline std::string vietnameseArticle(std::size_t words) { return ArticleGenerator().markdown(words); }

// The same words with marks in nearly every sentence: bold, emphasis, bullet and numbered
// lists, quotations and links (text to the dialect: they pass through as they are written).
inline std::string markupRichArticle(std::size_t words) {
  ArticleGenerator g;
  std::string out = "# Hướng dẫn SEO toàn diện cho người mới bắt đầu năm 2025\n\n";
  std::size_t written = 0;
  for (int section = 1; written < words; ++section) {
    out += "## Phần " + std::to_string(section) + ": **" + g.phrase(5) + "**\n\n";
    for (int s = 0; s < 4; ++s) {
      out += "**" + g.phrase(3) + "** " + g.phrase(5) + " *" + g.phrase(2) + "* " + g.phrase(4) + " [" + g.phrase(2) +
             "](https://vi.example.com/bai-viet-" + std::to_string(section * 10 + s) + ") " + g.phrase(3) + ". ";
    }
    out += "\n\n";
    for (int item = 0; item < 5; ++item)
      out += "- **" + g.phrase(2) + "**: " + g.phrase(6) + " *" + g.phrase(2) + "*\n";
    out += "\n";
    for (int item = 1; item <= 4; ++item)
      out += std::to_string(item) + ". " + g.phrase(4) + " **" + g.phrase(2) + "**\n";
    out += "\n> *" + g.phrase(8) + "* **" + g.phrase(3) + "**\n\n";
    written += 8 + 4 * 19 + 5 * 10 + 4 * 6 + 11;
  }
  return out;
}

// At least `bytes` of the first article's kind: a whole Markdown file's worth.
inline std::string vietnameseFile(std::size_t bytes) {
  std::string out = vietnameseArticle(bytes / 6);
  while (out.size() < bytes) out += "\n\n" + vietnameseArticle(10000);
  return out;
}

}  // namespace vellora::bench
