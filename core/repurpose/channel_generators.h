// One AI run per channel kind: build the kind's prompt, send it with one generateText call
// (JSON output mode off for every kind, although three prompts ask for JSON; no other setting
// of its own), parse the reply, and check with requireAiText the text the kind keeps: the
// whole reply (rewrite), the scenes' spoken text (video script), the body (social post,
// newsletter).
//
// Each throws UserError: the client's failure message unchanged, or requireAiText's. Blocks
// on the network; run off the GUI thread. Thread-safe as the client is.
#pragma once

#include <string>

#include "ai/gemini_client.h"
#include "repurpose/email_newsletter.h"
#include "repurpose/repurpose_request.h"
#include "repurpose/social_post.h"
#include "repurpose/video_script.h"

namespace vellora::repurpose {

// The new article's Markdown, as the AI wrote it.
std::string generateRewrite(const ai::GeminiClient& client, const RepurposeRequest& request,
                            const ai::GeminiRequestOptions& options);
VideoScript generateVideoScript(const ai::GeminiClient& client, const RepurposeRequest& request,
                                const ai::GeminiRequestOptions& options);
SocialPost generateSocialPost(const ai::GeminiClient& client, const RepurposeRequest& request,
                              const ai::GeminiRequestOptions& options);
EmailNewsletter generateNewsletter(const ai::GeminiClient& client, const RepurposeRequest& request,
                                   const ai::GeminiRequestOptions& options);

}  // namespace vellora::repurpose
