// The library's figures on 1,000 articles of about 800 words each: scoring the whole list when
// the project opens, a whole-list change that alters nothing scored (a new article, a delete),
// one article's edit, and building the summary the page gets in one call.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <vector>

#include "seo/library_figures.h"

namespace {

using namespace vellora;

std::vector<seo::LibraryArticle> library(std::size_t count) {
  static const std::vector<std::string> kWords = {"tối",  "ưu",   "hóa",   "nội",   "dung", "bài",
                                                  "viết", "chất", "lượng", "người", "đọc",  "Google",
                                                  "từ",   "khóa", "trang", "web",   "SEO"};
  std::uint64_t state = 20251219;
  const auto word = [&] {
    state = state * 6364136223846793005ULL + 1442695040888963407ULL;
    return kWords[(state >> 33) % kWords.size()];
  };
  std::vector<seo::LibraryArticle> out;
  for (std::size_t i = 0; i < count; ++i) {
    seo::SeoInput input;
    input.focusKeyword = word() + " " + word();
    input.title = "Hướng dẫn " + input.focusKeyword + " " + std::to_string(i);
    input.metaDescription = "Tìm hiểu " + input.focusKeyword + " cho người mới bắt đầu.";
    input.lsiKeywords = {word(), word()};
    for (int section = 0; section < 8; ++section) {
      input.content += "## " + word() + " " + input.focusKeyword + "\n\n";
      for (int w = 0; w < 100; ++w) input.content += word() + (w % 12 == 11 ? ". " : " ");
      input.content += "\n\n";
    }
    out.push_back({"art-" + std::to_string(i), std::move(input)});
  }
  return out;
}

const std::vector<seo::LibraryArticle>& thousand() {
  static const auto articles = library(1000);
  return articles;
}

void BM_ScoreWholeLibrary(benchmark::State& state) {
  for (auto _ : state) {
    seo::LibraryFigures figures;
    figures.replaceAll(thousand());
    benchmark::DoNotOptimize(figures.totals());
  }
}
BENCHMARK(BM_ScoreWholeLibrary)->Unit(benchmark::kMillisecond);

void BM_ListChangeWithNothingScoredChanged(benchmark::State& state) {
  seo::LibraryFigures figures;
  figures.replaceAll(thousand());
  for (auto _ : state) {
    figures.replaceAll(thousand());
    benchmark::DoNotOptimize(figures.totals());
  }
}
BENCHMARK(BM_ListChangeWithNothingScoredChanged)->Unit(benchmark::kMillisecond);

void BM_OneArticleEdited(benchmark::State& state) {
  seo::LibraryFigures figures;
  figures.replaceAll(thousand());
  seo::LibraryArticle edited = thousand()[500];
  std::size_t n = 0;
  for (auto _ : state) {
    edited.input.content += (n++ % 2 == 0) ? "x " : "y ";
    benchmark::DoNotOptimize(figures.update(edited));
    benchmark::DoNotOptimize(figures.totals());
  }
}
BENCHMARK(BM_OneArticleEdited)->Unit(benchmark::kMicrosecond);

void BM_SummaryForThePage(benchmark::State& state) {
  seo::LibraryFigures figures;
  figures.replaceAll(thousand());
  for (auto _ : state) {
    Json rows = Json::array();
    for (const auto& f : figures.figures()) rows.push_back(seo::toJson(f));
    const std::string text = Json{{"figures", std::move(rows)}, {"totals", seo::toJson(figures.totals())}}.dump();
    benchmark::DoNotOptimize(text.size());
  }
}
BENCHMARK(BM_SummaryForThePage)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
