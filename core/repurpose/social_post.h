// SocialPost: a social-network post read from the AI's reply. parseSocialPost never fails:
// missing members take their defaults, a reply that is not JSON gives the fallback post whose
// body is the whole reply.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "text/json.h"

namespace vellora::repurpose {

struct SocialPost {
  std::string platform;
  std::string hook;
  std::string body;  // the text that must hold content for the post to count as an answer
  std::string callToAction;
  std::vector<std::string> hashtags;
};

SocialPost parseSocialPost(std::string_view reply);

// Members in the order platform, hook, body, callToAction, hashtags.
Json toJson(const SocialPost& post);

}  // namespace vellora::repurpose
