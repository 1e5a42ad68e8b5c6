// parse-video, parse-social, parse-newsletter: an AI reply on standard input → the record the
// channel parser makes of it, as JSON. Every text is a reply, so these never refuse input.
#include "cli_command.h"
#include "repurpose/email_newsletter.h"
#include "repurpose/social_post.h"
#include "repurpose/video_script.h"

namespace vellora::cli {
namespace {

// The parser is a template argument, so each instantiation is a plain function with the signature
// the registration takes. Its return type picks the toJson overload, which must be declared in
// repurpose by the headers above, because a qualified name is looked up where the template is
// defined.
template <auto parse>
int parseCommand(const Invocation& invocation) {
  if (!invocation.args.empty()) throw UsageError("this command takes no arguments");
  // The reply goes to the parser untrimmed, a final newline included; the record comes out as
  // compact JSON on one line.
  writeOut(repurpose::toJson(parse(invocation.input)).dump());
  return 0;
}

// The help members left out keep their defaults, and those given must stay in the order the struct
// declares them.
const CommandRegistration parseVideo{"parse-video",
                                     parseCommand<repurpose::parseVideoScript>,
                                     {.summary = "Reads an AI reply into a short-video script.",
                                      .input = "the AI's reply text; any text is read.",
                                      .output = "the script as a JSON object.",
                                      .example = "vellora-cli parse-video < reply.txt"}};
// Differs from its neighbours in the parser alone; another channel needs a parser, a toJson
// overload and a registration like this.
const CommandRegistration parseSocial{"parse-social",
                                      parseCommand<repurpose::parseSocialPost>,
                                      {.summary = "Reads an AI reply into a social-media post.",
                                       .input = "the AI's reply text; any text is read.",
                                       .output = "the post as a JSON object.",
                                       .example = "vellora-cli parse-social < reply.txt"}};
const CommandRegistration parseNewsletter{"parse-newsletter",
                                          parseCommand<repurpose::parseNewsletter>,
                                          {.summary = "Reads an AI reply into an e-mail newsletter.",
                                           .input = "the AI's reply text; any text is read.",
                                           .output = "the newsletter as a JSON object.",
                                           .example = "vellora-cli parse-newsletter < reply.txt"}};

}  // namespace
}  // namespace vellora::cli
