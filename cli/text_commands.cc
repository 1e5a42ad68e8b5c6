// md2html, html2md, wp-blocks, seo, docx-name, docx DIR: the text core from a script. What
// each reads and writes is its help, at the end; md2html, html2md and seo are document
// commands, so they also run over many files with --files.
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>

#include "cli_command.h"
#include "content/html_to_markdown.h"
#include "content/markdown_to_html.h"
#include "export/article_docx.h"
#include "project/article.h"
#include "publish/wordpress_blocks.h"
#include "seo/seo_score.h"
#include "text/json.h"
#include "text/user_error.h"
#include "text/utf16.h"

namespace vellora::cli {
namespace {

// Tells the user, in Vietnamese, that the article has no content to export yet. docxCommand throws
// it as a UsageError, so it ends in exit code 2, not 1.
constexpr const char* kEmptyContentMessage =
    "Bài viết chưa có nội dung để xuất file Word. Bạn hãy cho AI viết bài hoặc soạn thảo nội dung trước nhé.";

void requireNoArguments(const Invocation& invocation) {
  if (!invocation.args.empty()) throw UsageError("this command takes no arguments");
}

// Makes a command of a function from text to text. The lambda holds its own copy of convert,
// because it is called long after this function has returned. Arguments are refused before the
// conversion runs, and the result is written without an added newline.
template <typename Convert>
CommandFn textCommand(Convert convert) {
  return [convert](const Invocation& invocation) {
    requireNoArguments(invocation);
    writeOut(convert(invocation.input));
    return 0;
  };
}

// Gives malformed JSON and valid JSON of another type, such as a list, separate messages; callers
// can then look up members by name.
Json parseObject(const std::string& input) {
  const Json in = parseInput(input, "input is not valid JSON");
  if (!in.is_object()) throw UsageError("input must be a JSON object");
  return in;
}

// Each member may be missing or null and then counts as empty, so {} gives an input with no text
// at all; a member of the wrong type is an error that names it.
seo::SeoInput seoInputFrom(const Json& in) {
  // Returns std::string() and not {}, because a lambda's return type cannot be deduced from empty
  // braces.
  const auto text = [&](const char* name) {
    if (!in.contains(name) || in[name].is_null()) return std::string();
    if (!in[name].is_string()) throw UsageError(std::string(name) + " must be text");
    return in[name].get<std::string>();
  };
  seo::SeoInput input{.title = text("title"),
                      .metaDescription = text("metaDescription"),
                      .focusKeyword = text("focusKeyword"),
                      .content = text("content")};
  if (in.contains("lsiKeywords") && !in["lsiKeywords"].is_null()) {
    const Json& list = in["lsiKeywords"];
    // Needed before the loop: iterating over a JSON string visits the string itself, so a single
    // text would otherwise pass as a list of one keyword.
    if (!list.is_array()) throw UsageError("lsiKeywords must be a list of text");
    for (const Json& keyword : list) {
      if (!keyword.is_string()) throw UsageError("lsiKeywords must be a list of text");
      input.lsiKeywords.push_back(keyword.get<std::string>());
    }
  }
  return input;
}

// Returns the report and writes nothing itself, as a document command's function does; bad input
// leaves as the UsageError thrown by the two readers.
Json seoReport(const std::string& input) { return seo::toJson(seo::ScoreArticleSeo(seoInputFrom(parseObject(input)))); }

// Adapts a text converter to the form document commands share: the std::string it returns becomes
// a JSON string. The view given to convert points into input, which outlives the call.
template <std::string (*convert)(std::string_view)>
Json converted(const std::string& input) {
  return convert(input);
}

// `name` with " (n)" before its ".docx" for n > 0.
std::string numbered(const std::string& name, int n) {
  // The name must end in ".docx", as the last five characters are cut off unchecked. For "a.docx"
  // and n = 2 the stem is "a" and the result "a (2).docx".
  if (n == 0) return name;
  const std::string stem = name.substr(0, name.size() - std::strlen(".docx"));
  return stem + " (" + std::to_string(n) + ").docx";
}

// Creates the file exclusively, so an existing one is never opened, let alone replaced.
std::filesystem::path writeNewFile(const std::filesystem::path& dir, const std::string& name,
                                   const std::string& bytes) {
  // Tries the plain name, then (1), (2) and so on. Only a taken name moves on to the next number;
  // any other failure, such as a missing folder, throws at once, since another name would not
  // help.
  for (int n = 0;; ++n) {
    const std::filesystem::path path = dir / numbered(name, n);
    // O_CREAT with O_EXCL tests and creates in one step, so two runs at the same time cannot both
    // get the same name, as they could if existence were checked first.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0 && errno == EEXIST) continue;
    if (fd < 0) throw UserError("Lỗi xuất file Word: " + std::string(std::strerror(errno)));
    std::size_t written = 0;
    // write may accept only part of the bytes, so each pass goes on from what is already written;
    // an interrupted call is simply repeated.
    while (written < bytes.size()) {
      const ssize_t w = ::write(fd, bytes.data() + written, bytes.size() - written);
      if (w < 0 && errno == EINTR) continue;
      if (w <= 0) {
        // The reason is copied before close and remove, which may change errno. The file is then
        // removed so that no partial document stays behind under a valid name.
        const std::string reason = std::strerror(errno);
        ::close(fd);
        std::filesystem::remove(path);
        throw UserError("Lỗi xuất file Word: " + reason);
      }
      written += static_cast<std::size_t>(w);
    }
    // Some file systems report a failed write only at close, so the file counts as written only
    // once this succeeds.
    if (::close(fd) != 0) {
      const std::string reason = std::strerror(errno);
      std::filesystem::remove(path);
      throw UserError("Lỗi xuất file Word: " + reason);
    }
    return path;
  }
}

// Works in two stages that decide the exit code: trouble with the argument or the article leaves
// as a UsageError, which main turns into 2, while a UserError from building or writing the
// document is printed here and gives 1.
int docxCommand(const Invocation& invocation) {
  if (invocation.args.size() != 1 || invocation.args[0].empty()) {
    throw UsageError("usage: vellora-cli docx DIR");
  }
  project::Article article;
  try {
    article = project::articleFromJson(parseObject(invocation.input));
  } catch (const UserError& e) {
    throw UsageError(e.what());
  }
  // Trimmed first, so content of nothing but white space counts as empty.
  if (text::trim(article.content).empty()) throw UsageError(kEmptyContentMessage);
  try {
    // The whole document is built in memory before a file is created, so a failure in the export
    // leaves nothing in the folder.
    const std::string bytes = docx::ExportArticleDocx(article, std::chrono::system_clock::now());
    // Prints the path as joined to DIR, so a relative DIR gives a relative path; it carries the
    // number when the plain name was taken.
    writeOut(writeNewFile(invocation.args[0], docx::docxFileName(article.title), bytes).string());
    return 0;
  } catch (const UserError& e) {
    writeErr(e.what());
    return 1;
  }
}

// The extensions choose which files --files takes from a folder, and filesHelp prints the same
// list, here as ".md, .markdown".
const CommandRegistration md2html{"md2html",
                                  converted<content::MarkdownToHtml>,
                                  {".md", ".markdown"},
                                  {.summary = "Converts an article's Markdown to the editor's HTML.",
                                   .input = "Markdown text.",
                                   .output = "the HTML, exactly.",
                                   .example = R"(printf '# Tiêu đề\n\nĐoạn **đậm**' | vellora-cli md2html)"}};
const CommandRegistration html2md{
    "html2md",
    converted<content::HtmlToMarkdown>,
    {".html", ".htm"},
    {.summary = "Converts the editor's HTML to the Markdown articles are stored in.",
     .input = "HTML text.",
     .output = "the Markdown, exactly.",
     .example = R"(echo '<h2>Hai</h2><p>Đoạn <strong>đậm</strong></p>' | vellora-cli html2md)"}};
// The check and insight counts, the ids and the pixel limits in this text are typed in, not taken
// from the scorer, so a change there has to be repeated here.
const CommandRegistration seo{
    "seo",
    seoReport,
    {".json"},
    {.summary = "Scores an article out of 100 with the nine SEO checks, with insights and its search-result preview.",
     .input = "a JSON object with any of title, metaDescription, focusKeyword, lsiKeywords (a list of texts) "
              "and content (Markdown).",
     .output = "the report as a JSON object. totalScore and checklist: the nine checks (id, title, passed, weight, "
               "points, feedback, group), found in the text whichever tone placement (hòa/hoà) or Unicode "
               "composition it uses. insights: eight findings that earn no points (id, passed, message in "
               "Vietnamese, figures: what was judged, with state naming the case, group): KEYWORD_WITHOUT_MARKS, "
               "KEYWORD_SPELLING_VARIANT, SENTENCE_LENGTH, PARAGRAPH_LENGTH, SUBHEADING_DISTRIBUTION, IMAGE_ALT, "
               "SERP_TITLE_WIDTH, SERP_DESCRIPTION_WIDTH. serp: the title and description as a results page "
               "shows them, desktop.title (Arial 20 px, limit 580 px), desktop.description (14 px, 920 px) and "
               "mobile.description (14 px, 680 px), each shown (cut at the last whole word that fits, with \"…\"), "
               "widthPx (measured in Liberation Sans; null when that font is not installed), limitPx and cut.",
     .example = R"(echo '{"title": "Du lịch Đà Nẵng", "focusKeyword": "đà nẵng", "content": "# Du lịch Đà Nẵng"}' )"
                R"(| vellora-cli seo)"}};
// In the example, -- ends printf's options; without it the text's leading dash would be read as
// one.
const CommandRegistration wpBlocks{"wp-blocks",
                                   textCommand(publish::toWordPressBlocks),
                                   {.summary = "Converts Markdown to the WordPress block markup a publish sends.",
                                    .input = "Markdown text.",
                                    .output = "the block markup, exactly.",
                                    .example = R"(printf -- '- một\n- hai' | vellora-cli wp-blocks)"}};
// Uses the same docxFileName as docxCommand, so it gives the name before any number is added for a
// taken one.
const CommandRegistration docxName{"docx-name",
                                   textCommand(docx::docxFileName),
                                   {.summary = "Gives the file name the Word export of a title gets.",
                                    .input = "an article's title.",
                                    .output = "the file name, exactly, ending in .docx.",
                                    .example = R"(printf 'Hướng dẫn SEO: 10 bước!' | vellora-cli docx-name)"}};
// Not made with textCommand, which refuses arguments and can only return 0; this command needs DIR
// and has a failure code of its own.
const CommandRegistration docxExport{
    "docx",
    docxCommand,
    {.summary = "Writes an article's Word document into a folder, never replacing a file.",
     .usage = "DIR",
     .arguments = "DIR, the folder to write into; it must exist.",
     .input = "an article as JSON, the record the app stores (id, title, content, focusKeyword, ...).",
     .output = "the path of the file written into DIR under the article's download name; a taken name gets "
               "\" (1)\", \" (2)\", ... before \".docx\".",
     .example = "vellora-cli docx ~/Downloads < article.json",
     .exitCodes = "0 written; 1 the file could not be written (the reason on standard error); 2 bad usage, or an "
                  "article that cannot be read or has no content."}};

}  // namespace
}  // namespace vellora::cli
