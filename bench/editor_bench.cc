// What one keystroke in the editor costs the host, on a 10,000-word Vietnamese article:
// editor_change through the command table, from the splice to the reply, with the events it
// raises serialised as the bridge would (the article's changes for the page's mirror, the save
// status). Saves go to a writer that returns at once, on the save loop's own thread.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "command_table.h"
#include "content/markdown_to_html.h"
#include "host_services.h"
#include "project_session.h"
#include "storage/project_save_loop.h"
#include "vietnamese_article.h"

namespace vellora::host {
void registerProjectCommands(CommandTable& table, HostServices& services);
void registerEditorCommands(CommandTable& table, HostServices& services);
}  // namespace vellora::host

namespace {

using namespace vellora;

// The top-level elements of MarkdownToHtml's output (it writes nothing between them).
std::vector<std::string> topLevelBlocks(const std::string& html) {
  std::vector<std::string> blocks;
  std::size_t at = 0;
  while (at < html.size()) {
    const std::size_t nameEnd = html.find_first_of("> ", at + 1);
    const std::string closing = "</" + html.substr(at + 1, nameEnd - at - 1) + ">";
    const std::size_t end = html.find(closing, at) + closing.size();
    blocks.push_back(html.substr(at, end - at));
    at = end;
  }
  return blocks;
}

project::Article libraryArticle(int n, std::string content) {
  project::Article a;
  a.id = "art-" + std::to_string(n);
  a.title = "Hướng dẫn SEO toàn diện cho người mới bắt đầu năm 2025";
  a.metaDescription = "Tìm hiểu cách tối ưu hóa công cụ tìm kiếm từ khóa chính, nội dung và liên kết.";
  a.focusKeyword = "tối ưu hóa";
  a.lsiKeywords = {"từ khóa", "liên kết", "thẻ mô tả", "backlink"};
  a.content = std::move(content);
  return a;
}

void BM_EditorKeystroke(benchmark::State& state) {
  host::HostServices services;
  services.emitEvent = [](const std::string&, const Json& payload) { benchmark::DoNotOptimize(payload.dump()); };
  services.runInBackground = [](std::function<void()> job) { job(); };
  services.project = std::make_shared<host::ProjectSession>("", nullptr);
  host::CommandTable table;
  host::registerProjectCommands(table, services);
  host::registerEditorCommands(table, services);

  const std::string body = bench::vietnameseArticle(10000);
  storage::ProjectData data;
  data.articles.push_back(libraryArticle(0, body));
  for (int n = 1; n < state.range(0); ++n) data.articles.push_back(libraryArticle(n, bench::vietnameseArticle(1500)));
  storage::ProjectSaveLoop::Writers writers;
  writers.writeGeminiSection = [](const Json&) {};
  writers.writeSnapshot = [](const storage::ProjectData&, std::uint64_t expected, bool,
                             const storage::ChangedArticles&) { return expected + 1; };
  services.project->open(std::move(data), 1, std::move(writers));

  auto call = [&table](const std::string& name, const Json& args) {
    Json answer;
    table.dispatch(name, args, true, host::CommandReply([&answer](host::CommandOutcome o) { answer = *o.value; }));
    return answer;
  };
  const auto version = call("editor_open", {{"articleId", "art-0"}})["version"].get<std::uint64_t>();
  std::vector<std::string> blocks = topLevelBlocks(content::MarkdownToHtml(body));
  call("editor_sync", {{"articleId", "art-0"}, {"version", version}, {"blocks", blocks}});

  // Typing into a paragraph in the middle: the block grows by one letter a keystroke.
  std::size_t target = blocks.size() / 2;
  while (blocks[target].rfind("<p>", 0) != 0) ++target;
  std::string paragraph = blocks[target];
  std::size_t typed = 0;
  for (auto _ : state) {
    paragraph.insert(paragraph.size() - 4, 1, "aeiou"[typed++ % 5]);
    const Json answer = call(
        "editor_change",
        {{"articleId", "art-0"}, {"version", version}, {"from", target}, {"to", target + 1}, {"blocks", {paragraph}}});
    if (answer["applied"] != true) state.SkipWithError("the splice was not applied");
  }
  state.counters["words"] = 10000;
  state.counters["bytes"] = static_cast<double>(body.size());
}
// The library's size (1, 1000 articles) must not show in the figure.
BENCHMARK(BM_EditorKeystroke)->Arg(1)->Arg(1000)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
