// The text core on a 10,000-word Vietnamese article: each conversion, the score, the three
// together (what one keystroke in the editor costs), the Word export, and md4c's HTML
// renderer on the same Markdown for a throughput reference.
#include <benchmark/benchmark.h>
#include <md4c-html.h>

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

const std::string& article() {
  static const std::string text = bench::vietnameseArticle(10000);
  return text;
}

const std::string& editorHtml() {
  static const std::string html = content::MarkdownToHtml(article());
  return html;
}

seo::SeoInput seoInput() {
  return {.title = "Hướng dẫn SEO toàn diện cho người mới bắt đầu năm 2025",
          .metaDescription = "Tìm hiểu cách tối ưu hóa công cụ tìm kiếm từ khóa chính, nội dung và liên kết "
                             "để bài viết SEO lên top Google nhanh chóng và bền vững.",
          .focusKeyword = "tối ưu hóa",
          .lsiKeywords = {"từ khóa", "liên kết", "thẻ mô tả", "backlink"},
          .content = article()};
}

void BM_MarkdownToHtml(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(content::MarkdownToHtml(article()));
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * article().size()));
}
BENCHMARK(BM_MarkdownToHtml)->Unit(benchmark::kMicrosecond);

void appendOutput(const MD_CHAR* text, MD_SIZE size, void* out) {
  static_cast<std::string*>(out)->append(text, size);
}

void BM_Md4cHtml(benchmark::State& state) {
  const std::string& md = article();
  for (auto _ : state) {
    std::string out;
    out.reserve(md.size() + md.size() / 4);
    md_html(md.data(), static_cast<MD_SIZE>(md.size()), appendOutput, &out, 0, 0);
    benchmark::DoNotOptimize(out);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * md.size()));
}
BENCHMARK(BM_Md4cHtml)->Unit(benchmark::kMicrosecond);

void BM_HtmlToMarkdown(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(content::HtmlToMarkdown(editorHtml()));
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * editorHtml().size()));
}
BENCHMARK(BM_HtmlToMarkdown)->Unit(benchmark::kMicrosecond);

void BM_ScoreArticleSeo(benchmark::State& state) {
  const seo::SeoInput input = seoInput();
  for (auto _ : state) benchmark::DoNotOptimize(seo::ScoreArticleSeo(input));
  // The size of the article, for the record: words as the score counts them, and bytes.
  std::size_t words = 0;
  for (std::size_t i = 0; i < article().size(); ++i) {
    const bool space = article()[i] == ' ' || article()[i] == '\n';
    if (!space && (i == 0 || article()[i - 1] == ' ' || article()[i - 1] == '\n')) ++words;
  }
  state.counters["words"] = static_cast<double>(words);
  state.counters["bytes"] = static_cast<double>(article().size());
}
BENCHMARK(BM_ScoreArticleSeo)->Unit(benchmark::kMicrosecond);

// The two readings of Vietnamese text the score makes of the body.
void BM_NormalizeVietnamese(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(text::normalizeVietnamese(article()));
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * article().size()));
}
BENCHMARK(BM_NormalizeVietnamese)->Unit(benchmark::kMicrosecond);

void BM_FoldVietnameseMarks(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(text::foldVietnameseMarks(article()));
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * article().size()));
}
BENCHMARK(BM_FoldVietnameseMarks)->Unit(benchmark::kMicrosecond);

// One edit in the editor: the HTML back to Markdown, the score of the result, and the
// Markdown shown again.
void BM_Keystroke(benchmark::State& state) {
  seo::SeoInput input = seoInput();
  for (auto _ : state) {
    input.content = content::HtmlToMarkdown(editorHtml());
    benchmark::DoNotOptimize(seo::ScoreArticleSeo(input));
    benchmark::DoNotOptimize(content::MarkdownToHtml(input.content));
  }
}
BENCHMARK(BM_Keystroke)->Unit(benchmark::kMicrosecond);

void BM_ExportArticleDocx(benchmark::State& state) {
  project::Article a = project::sampleArticle(0);
  a.title = seoInput().title;
  a.content = article();
  a.outline = project::ArticleOutline{};
  for (int i = 0; i < 5; ++i) a.outline->faq.push_back({"Câu hỏi số " + std::to_string(i) + "?", "Trả lời.", {}});
  const auto now = std::chrono::system_clock::now();
  for (auto _ : state) benchmark::DoNotOptimize(docx::ExportArticleDocx(a, now));
}
BENCHMARK(BM_ExportArticleDocx)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
