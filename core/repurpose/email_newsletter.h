// EmailNewsletter: an e-mail newsletter read from the AI's reply. parseNewsletter never
// fails: missing members take their defaults, a reply that is not JSON gives the fallback
// newsletter whose body is the whole reply.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "text/json.h"

namespace vellora::repurpose {

struct NewsletterCallToAction {
  std::string buttonText;
  std::string targetUrlHint;
};

struct EmailNewsletter {
  std::vector<std::string> subjectLines;
  std::string previewText;
  std::string greeting;
  std::string body;  // the text that must hold content for the newsletter to count as an answer
  NewsletterCallToAction callToAction;
  std::string signOff;
};

EmailNewsletter parseNewsletter(std::string_view reply);

// Members in the order subjectLines, previewText, greeting, body, callToAction {buttonText,
// targetUrlHint}, signOff.
Json toJson(const EmailNewsletter& newsletter);

}  // namespace vellora::repurpose
