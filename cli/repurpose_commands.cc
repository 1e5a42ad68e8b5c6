// parse-video, parse-social, parse-newsletter: an AI reply on standard input → the record the
// channel parser makes of it, as JSON. Every text is a reply, so these never refuse input.
#include "cli_command.h"
#include "repurpose/email_newsletter.h"
#include "repurpose/social_post.h"
#include "repurpose/video_script.h"

namespace vellora::cli {
namespace {

template <auto parse>
int parseCommand(const Invocation& invocation) {
  if (!invocation.args.empty()) throw UsageError("this command takes no arguments");
  writeOut(repurpose::toJson(parse(invocation.input)).dump());
  return 0;
}

}  // namespace

VELLORA_CLI_COMMAND("parse-video", parseCommand<repurpose::parseVideoScript>);
VELLORA_CLI_COMMAND("parse-social", parseCommand<repurpose::parseSocialPost>);
VELLORA_CLI_COMMAND("parse-newsletter", parseCommand<repurpose::parseNewsletter>);

}  // namespace vellora::cli
