// export_docx {articleId} → {fileName}: the article as a Word document, written into the
// Downloads folder under the next free name (core/export, core/storage/download_file.h), its
// featured image in it when the editor has fetched it or it is on this machine.
// open_downloads_folder {fileName} → {shown: "file" | "folder"}: a file written to Downloads,
// selected in the file manager, else the folder (host/downloads_folder.h).
//
// An article whose body is empty or white space only is refused with kDocxNoContentMessage;
// any other failure rejects with "Lỗi xuất file Word: " and its sentence. The document is built
// and written in the command's network lane (the image on this machine may be fetched then:
// host/network_lanes.h) from the article as stored when the command arrives.
#include <chrono>
#include <memory>
#include <optional>
#include <string>

#include "background_reply.h"
#include "command_args.h"
#include "command_table.h"
#include "downloads_folder.h"
#include "export/article_docx.h"
#include "host_services.h"
#include "project_session.h"
#include "publish/featured_image_cache.h"
#include "storage/download_file.h"
#include "text/user_error.h"
#include "text/utf16.h"

namespace vellora::host {
namespace {

constexpr const char* kDocxNoContentMessage =
    "Bài viết chưa có nội dung để xuất file Word.\n\nBạn hãy cho AI viết bài hoặc soạn thảo nội dung trước nhé.";
constexpr const char* kDocxFailurePrefix = "Lỗi xuất file Word: ";
constexpr std::string_view kDocxExtension = ".docx";

// The document's name without its extension, which saveNewDownload adds after any " (n)".
std::string downloadStem(const project::Article& article) {
  std::string name = docx::docxFileName(article.title);
  name.resize(name.size() - kDocxExtension.size());
  return name;
}

// The featured image as the editor fetched it (or, on this machine, fetched now); none when
// it cannot be had without going outside.
std::optional<docx::DocxImage> featuredImageOf(const HostServices& services, const project::Article& article) {
  if (!article.featuredImage || !services.featuredImages || !services.http) return std::nullopt;
  const auto image = publish::featuredImageForExport(*services.featuredImages, *services.http, *article.featuredImage);
  if (!image) return std::nullopt;
  return docx::DocxImage{image->bytes, image->mimeType};
}

void exportDocx(HostServices* svc, const Json& args, CommandReply reply) {
  const auto article = svc->project->requireOpen()->article(args["articleId"].get<std::string>());
  if (!article) throw UserError(kArticleMissingMessage);
  if (text::trim(article->content).empty()) throw UserError(kDocxNoContentMessage);
  answerOnNetwork(
      *svc, "export_docx", std::move(reply),
      [svc, article = *article] {
        try {
          const std::string bytes =
              docx::ExportArticleDocx(article, std::chrono::system_clock::now(), featuredImageOf(*svc, article));
          const auto written =
              storage::saveNewDownload(svc->downloadsDir, downloadStem(article), kDocxExtension, bytes);
          return Json{{"fileName", written.filename().string()}};
        } catch (const UserError& e) {
          throw UserError(kDocxFailurePrefix + std::string(e.what()));
        }
      },
      std::string(kDocxFailurePrefix) + kUnexpectedFailureMessage);
}

void openDownloadsFolder(HostServices* svc, const Json& args, CommandReply reply) {
  answerInBackground(*svc, std::move(reply), [svc, fileName = args["fileName"].get<std::string>()] {
    const Shown shown = showInDownloads(svc->downloadsDir, fileName, svc->folderOpeners);
    return Json{{"shown", shown == Shown::kFile ? "file" : "folder"}};
  });
}

}  // namespace

void registerExportCommands(CommandTable& table, HostServices& services) {
  table.add("export_docx", {requireArticleId, handledBy(&services, exportDocx)});
  table.add("open_downloads_folder", {requireText("fileName"), handledBy(&services, openDownloadsFolder)});
}

VELLORA_HOST_COMMANDS(60, registerExportCommands);

}  // namespace vellora::host
