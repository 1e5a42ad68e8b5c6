/*
 * Runs one repurposing job on an article: the kind selects its messages from a table, the
 * article's fields are laid over the caller's choices, and a switch calls the matching generator
 * and turns its record into JSON. A new kind needs both a table row and a switch case.
 */
#include "repurpose/article_repurposing.h"

#include <array>

#include "repurpose/channel_generators.h"
#include "text/user_error.h"
#include "text/utf16.h"

namespace vellora::repurpose {

namespace {

struct KindTexts {
  RepurposeKind kind;
  std::string_view name;
  const char* noContentMessage;
  const char* errorPrefix;
};

constexpr std::array<KindTexts, 4> kKinds{{
    {RepurposeKind::Rewrite, "rewrite",
     "Bài viết chưa có nội dung để AI biến tấu. Vui lòng cho AI viết hoặc soạn thảo nội dung trước.",
     "Lỗi tạo nội dung mới: "},
    {RepurposeKind::VideoScript, "video", "Bài viết chưa có nội dung để chuyển hóa thành kịch bản video.",
     "Lỗi tạo kịch bản video: "},
    {RepurposeKind::SocialPost, "social", "Bài viết chưa có nội dung để tạo bài đăng mạng xã hội.",
     "Lỗi tạo bài đăng: "},
    {RepurposeKind::Newsletter, "newsletter", "Bài viết chưa có nội dung để tạo email newsletter.", "Lỗi tạo email: "},
}};

// A kind without a row gets the first row's texts, so the result is always a valid reference into
// the static table.
const KindTexts& textsOf(RepurposeKind kind) {
  for (const auto& texts : kKinds) {
    if (texts.kind == kind) return texts;
  }
  return kKinds.front();
}

Json run(const ai::GeminiClient& client, RepurposeKind kind, const RepurposeRequest& request,
         const ai::GeminiRequestOptions& options) {
  switch (kind) {
    case RepurposeKind::Rewrite:
      return Json{{"markdown", generateRewrite(client, request, options)}};
    case RepurposeKind::VideoScript:
      return toJson(generateVideoScript(client, request, options));
    case RepurposeKind::SocialPost:
      return toJson(generateSocialPost(client, request, options));
    case RepurposeKind::Newsletter:
      return toJson(generateNewsletter(client, request, options));
  }
  return Json();
}

}  // namespace

std::optional<RepurposeKind> repurposeKindFromName(std::string_view name) {
  for (const auto& texts : kKinds) {
    if (texts.name == name) return texts.kind;
  }
  return std::nullopt;
}

Json repurposeArticle(const ai::GeminiClient& client, RepurposeKind kind, const project::Article& article,
                      const RepurposeRequest& choices, const ai::GeminiRequestOptions& options) {
  const KindTexts& texts = textsOf(kind);
  // Thrown outside the try block below, so this sentence reaches the user without the kind's error
  // prefix.
  if (text::trim(article.content).empty()) throw UserError(texts.noContentMessage);

  // Works on a copy: tone, duration and platform stay as chosen, while the fields set below
  // overwrite whatever the caller put there.
  RepurposeRequest request = choices;
  request.originalContent = article.content;
  request.focusKeyword = !article.focusKeyword.empty() ? article.focusKeyword
                         : !article.title.empty()      ? article.title
                                                       : "SEO";
  request.language = "vi";
  // Just UserError is reworded, keeping its details; other exceptions pass through unchanged.
  try {
    return run(client, kind, request, options);
  } catch (const UserError& failure) {
    throw UserError(texts.errorPrefix + std::string(failure.what()), failure.details());
  }
}

}  // namespace vellora::repurpose
