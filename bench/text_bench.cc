// The text core on three Vietnamese inputs (a 10,000-word article of mostly prose, one of the
// same length with marks in nearly every sentence, a 1 MB file): each conversion, the score,
// and md4c's HTML renderer on the same Markdown for a throughput reference; then what one
// keystroke in the editor costs the core, and the Word export. For ratios, run with
// --benchmark_enable_random_interleaving=true: the repetitions of every benchmark are then
// run in a shuffled order, side by side.
#include <benchmark/benchmark.h>
#include <md4c-html.h>

#include <array>
#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#include "content/html_to_markdown.h"
#include "content/markdown_to_html.h"
#include "export/article_docx.h"
#include "project/article.h"
#include "seo/seo_score.h"
#include "text/vietnamese_text.h"
#include "vietnamese_article.h"

namespace {

using namespace vellora;

struct Input {
  std::string markdown;
  std::string html;  // MarkdownToHtml of it, as the editor holds it
};

const Input& input(std::int64_t which) {
  static const std::array<Input, 3> inputs = [] {
    std::array<Input, 3> all{Input{bench::vietnameseArticle(10000), {}}, Input{bench::markupRichArticle(10000), {}},
                             Input{bench::vietnameseFile(1 << 20), {}}};
    for (Input& i : all) i.html = content::MarkdownToHtml(i.markdown);
    return all;
  }();
  return inputs[static_cast<std::size_t>(which)];
}

void inputs(benchmark::internal::Benchmark* b) {
  b->ArgName("input")->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);
}

void describe(benchmark::State& state, std::size_t bytes) {
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));
  state.SetLabel(std::array{"prose", "markup-rich", "1 MB file"}[static_cast<std::size_t>(state.range(0))]);
}

seo::SeoInput seoInput(const std::string& content) {
  return {.title = "Hướng dẫn SEO toàn diện cho người mới bắt đầu năm 2025",
          .metaDescription =
              "Tìm hiểu cách tối ưu hóa công cụ tìm kiếm từ khóa chính, nội dung và liên kết "
              "để bài viết SEO lên top Google nhanh chóng và bền vững.",
          .focusKeyword = "tối ưu hóa",
          .lsiKeywords = {"từ khóa", "liên kết", "thẻ mô tả", "backlink"},
          .content = content};
}

void BM_MarkdownToHtml(benchmark::State& state) {
  const std::string& md = input(state.range(0)).markdown;
  for (auto _ : state) benchmark::DoNotOptimize(content::MarkdownToHtml(md));
  describe(state, md.size());
}
BENCHMARK(BM_MarkdownToHtml)->Apply(inputs);

void appendOutput(const MD_CHAR* text, MD_SIZE size, void* out) { static_cast<std::string*>(out)->append(text, size); }

// md4c's renderer (Debian libmd4c-html0, default flags), into a string sized as ours is.
void BM_Md4cHtml(benchmark::State& state) {
  const std::string& md = input(state.range(0)).markdown;
  for (auto _ : state) {
    std::string out;
    out.reserve(md.size() + md.size() / 4);
    md_html(md.data(), static_cast<MD_SIZE>(md.size()), appendOutput, &out, 0, 0);
    benchmark::DoNotOptimize(out);
  }
  describe(state, md.size());
}
BENCHMARK(BM_Md4cHtml)->Apply(inputs);

void BM_HtmlToMarkdown(benchmark::State& state) {
  const std::string& html = input(state.range(0)).html;
  for (auto _ : state) benchmark::DoNotOptimize(content::HtmlToMarkdown(html));
  describe(state, html.size());
}
BENCHMARK(BM_HtmlToMarkdown)->Apply(inputs);

void BM_ScoreArticleSeo(benchmark::State& state) {
  const seo::SeoInput in = seoInput(input(state.range(0)).markdown);
  for (auto _ : state) benchmark::DoNotOptimize(seo::ScoreArticleSeo(in));
  describe(state, in.content.size());
}
BENCHMARK(BM_ScoreArticleSeo)->Apply(inputs);

// The two readings of Vietnamese text the score makes of the body.
void BM_NormalizeVietnamese(benchmark::State& state) {
  const std::string& md = input(state.range(0)).markdown;
  for (auto _ : state) benchmark::DoNotOptimize(text::normalizeVietnamese(md));
  describe(state, md.size());
}
BENCHMARK(BM_NormalizeVietnamese)->Apply(inputs);

void BM_FoldVietnameseMarks(benchmark::State& state) {
  const std::string& md = input(state.range(0)).markdown;
  for (auto _ : state) benchmark::DoNotOptimize(text::foldVietnameseMarks(md));
  describe(state, md.size());
}
BENCHMARK(BM_FoldVietnameseMarks)->Apply(inputs);

// One edit in the editor done the whole-text way: the HTML back to Markdown, the score of the
// result, and the Markdown shown again (the host's editor does less: see bench_editor).
void BM_Keystroke(benchmark::State& state) {
  seo::SeoInput in = seoInput(input(0).markdown);
  for (auto _ : state) {
    in.content = content::HtmlToMarkdown(input(0).html);
    benchmark::DoNotOptimize(seo::ScoreArticleSeo(in));
    benchmark::DoNotOptimize(content::MarkdownToHtml(in.content));
  }
}
BENCHMARK(BM_Keystroke)->Unit(benchmark::kMicrosecond);

void BM_ExportArticleDocx(benchmark::State& state) {
  project::Article a = project::sampleArticle(0);
  a.title = seoInput("").title;
  a.content = input(0).markdown;
  a.outline = project::ArticleOutline{};
  for (int i = 0; i < 5; ++i) a.outline->faq.push_back({"Câu hỏi số " + std::to_string(i) + "?", "Trả lời.", {}});
  const auto now = std::chrono::system_clock::now();
  for (auto _ : state) benchmark::DoNotOptimize(docx::ExportArticleDocx(a, now));
}
BENCHMARK(BM_ExportArticleDocx)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
