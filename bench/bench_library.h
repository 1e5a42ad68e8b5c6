// What the storage benchmarks share: a temporary folder on the disk under test
// (VELLORA_BENCH_DIR, else /tmp) and the 1,000-article library of 1,500 words each they save.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <random>
#include <stdexcept>
#include <string>

#include "project/article.h"
#include "storage/project_data.h"

namespace vellora::bench {

constexpr int kArticles = 1000;
constexpr int kWordsPerArticle = 1500;

class TempDir {
 public:
  TempDir() {
    const char* base = std::getenv("VELLORA_BENCH_DIR");
    std::string pattern = (std::filesystem::path(base ? base : "/tmp") / "vellora-bench-XXXXXX").string();
    if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp");
    path_ = pattern;
  }
  ~TempDir() { std::filesystem::remove_all(path_); }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

inline storage::ProjectData bigLibrary() {
  static const char* words[] = {"viết",   "bài", "chuẩn", "SEO",   "nội",   "dung", "khách", "hàng",
                                "tối",    "ưu",  "từ",    "khóa",  "trang", "web",  "người", "đọc",
                                "Google", "xếp", "hạng",  "chiến", "lược",  "giá",  "trị",   "thương"};
  std::mt19937 rng(7);
  storage::ProjectData data;
  for (int i = 0; i < kArticles; ++i) {
    project::Article a = project::sampleArticle(1734567890000 + i);
    a.id = "art-" + std::to_string(1734567890000 + i);
    std::string content;
    for (int w = 0; w < kWordsPerArticle; ++w) {
      content += words[rng() % std::size(words)];
      content += (w % 120 == 119) ? "\n\n" : " ";
    }
    a.content = std::move(content);
    data.articles.push_back(std::move(a));
  }
  return data;
}

}  // namespace vellora::bench
