// The benchmarks' Vietnamese article: headings, paragraphs with bold, lists with emphasis,
// quotations and an FAQ, the same text on every run and machine.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace vellora::bench {

// A fixed pseudo-random article: the same text on every run and machine.
class ArticleGenerator {
 public:
  std::string markdown(std::size_t words) {
    static const std::vector<std::string> kWords = {
        "tối",   "ưu",   "hóa",   "công",  "cụ",    "tìm",  "kiếm",  "nội",   "dung",  "bài",
        "viết",  "chất", "lượng", "người", "đọc",   "Google", "từ",  "khóa",  "chính", "phụ",
        "thứ",   "hạng", "trang", "web",   "doanh", "nghiệp", "khách", "hàng", "sản",   "phẩm",
        "dịch",  "vụ",   "hiệu",  "quả",   "chiến", "lược", "xây",   "dựng",  "liên",  "kết",
        "đường", "dẫn",  "thẻ",   "mô",    "tả",    "tiêu", "đề",    "năm",   "2025",  "SEO"};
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

}  // namespace vellora::bench
