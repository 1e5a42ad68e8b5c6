/*
 * Turns a request into a finished channel text in one chain: prompt builder, a single model call,
 * parser, content check. The check runs last because the parsers fill gaps with defaults, so a
 * parsed record alone does not show that the model wrote anything.
 */
#include "repurpose/channel_generators.h"

#include "repurpose/repurpose_prompts.h"

namespace vellora::repurpose {

namespace {

// The options are copied so that the caller's jsonMode stays as it was.
std::string send(const ai::GeminiClient& client, const std::string& prompt, const ai::GeminiRequestOptions& options) {
  ai::GeminiRequestOptions plainText = options;
  plainText.jsonMode = false;
  return client.generateText(prompt, plainText);
}

}  // namespace

std::string generateRewrite(const ai::GeminiClient& client, const RepurposeRequest& request,
                            const ai::GeminiRequestOptions& options) {
  std::string markdown = send(client, buildRewritePrompt(request), options);
  ai::requireAiText(markdown);
  return markdown;
}

VideoScript generateVideoScript(const ai::GeminiClient& client, const RepurposeRequest& request,
                                const ai::GeminiRequestOptions& options) {
  VideoScript script = parseVideoScript(send(client, buildVideoScriptPrompt(request), options));
  ai::requireAiText(videoScriptSpokenText(script));
  return script;
}

SocialPost generateSocialPost(const ai::GeminiClient& client, const RepurposeRequest& request,
                              const ai::GeminiRequestOptions& options) {
  SocialPost post = parseSocialPost(send(client, buildSocialPostPrompt(request), options));
  ai::requireAiText(post.body);
  return post;
}

EmailNewsletter generateNewsletter(const ai::GeminiClient& client, const RepurposeRequest& request,
                                   const ai::GeminiRequestOptions& options) {
  // A reply that is not JSON becomes the newsletter's body whole, so it is judged by its own text;
  // a JSON reply without a body reaches the check as empty text.
  EmailNewsletter newsletter = parseNewsletter(send(client, buildNewsletterPrompt(request), options));
  ai::requireAiText(newsletter.body);
  return newsletter;
}

}  // namespace vellora::repurpose
