// What one keystroke costs the caller of ProjectSaveLoop::updateArticle (the host's main
// thread), by library size: the merge of one article's changed field plus the queued save. The
// save itself runs on the loop's worker against a writer that takes about one fsync (1 ms).
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>
#include <thread>

#include "storage/project_save_loop.h"

namespace {

using vellora::project::Article;
using vellora::storage::ProjectData;
using vellora::storage::ProjectSaveLoop;

std::string words(int count) {
  std::string text;
  for (int i = 0; i < count; ++i) text += i % 12 ? "chữ " : "\n\n## Mục lục ";
  return text;
}

ProjectData library(int articles) {
  ProjectData data;
  const std::string body = words(1500);
  for (int i = 0; i < articles; ++i) {
    Article a;
    a.id = "art-" + std::to_string(i);
    a.title = "Bài viết " + std::to_string(i);
    a.content = body;
    a.createdAt = a.updatedAt = 1734567890000;
    data.articles.push_back(std::move(a));
  }
  return data;
}

void BM_UpdateArticle(benchmark::State& state) {
  ProjectSaveLoop::Writers writers{[](const vellora::Json&) {},
                                   [revision = std::uint64_t{0}](const ProjectData&, std::uint64_t, bool,
                                                                 const vellora::storage::ChangedArticles&) mutable {
                                     std::this_thread::sleep_for(std::chrono::milliseconds(1));
                                     return ++revision;
                                   }};
  ProjectSaveLoop loop(library(static_cast<int>(state.range(0))), 0, writers);
  const std::string base = words(1500);
  int keystroke = 0;
  for (auto _ : state) {
    auto updated = loop.updateArticle("art-0", {{"content", base + std::to_string(++keystroke)}});
    benchmark::DoNotOptimize(updated);
  }
  loop.retry().get();
}
BENCHMARK(BM_UpdateArticle)->Arg(10)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
