// repurposeArticle: one run of the repurposing panel on an article, for one channel kind.
//
// An article whose content is empty or white space is refused before any request, with the
// kind's no-content sentence. Otherwise the prompt gets the article's Markdown and its focus
// keyword (or its title, or "SEO" when both are empty), plus the tone (rewrite, always asking
// for Vietnamese), the duration (video script) or the platform (social post) from `choices`.
// A failed run throws UserError with the kind's prefix ("Lỗi tạo kịch bản video: ", ...)
// before the failure's message. Blocks on the network; run off the GUI thread.
#pragma once

#include <optional>
#include <string_view>

#include "ai/gemini_client.h"
#include "project/article.h"
#include "repurpose/repurpose_request.h"
#include "text/json.h"

namespace vellora::repurpose {

enum class RepurposeKind { Rewrite, VideoScript, SocialPost, Newsletter };

// "rewrite", "video", "social", "newsletter"; nullopt for any other name.
std::optional<RepurposeKind> repurposeKindFromName(std::string_view name);

// The result as JSON: {"markdown": text} for a rewrite, the kind's record for the others.
Json repurposeArticle(const ai::GeminiClient& client, RepurposeKind kind, const project::Article& article,
                      const RepurposeRequest& choices, const ai::GeminiRequestOptions& options);

}  // namespace vellora::repurpose
