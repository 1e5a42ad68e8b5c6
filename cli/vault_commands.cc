// redact: {"text": "...", "secrets": ["..."]} on standard input; the text with every secret
// (and its percent-encoded form) replaced by "[ẩn]" on standard output.
// url-check: an address on standard input (one trailing line break ignored); "refused" when
// credentials may not be sent to it, else "allowed". Both exit 0 whenever the input is usable.
#include "cli_command.h"
#include "text/json.h"
#include "vault/redaction.h"

namespace vellora::cli {
namespace {

int redact(const Invocation& inv) {
  if (!inv.args.empty()) throw UsageError(R"(usage: vellora-cli redact < {"text": "...", "secrets": ["..."]})");
  const Json input = parseInput(inv.input, "redact: standard input is not JSON");
  const auto text = input.is_object() ? input.find("text") : input.end();
  const auto secrets = input.is_object() ? input.find("secrets") : input.end();
  if (!input.is_object() || text == input.end() || !text->is_string() || secrets == input.end() ||
      !secrets->is_array()) {
    throw UsageError(R"(redact: expected an object with "text" (text) and "secrets" (list of texts))");
  }
  std::vector<std::string> list;
  for (const auto& secret : *secrets) {
    if (!secret.is_string()) throw UsageError("redact: every secret must be a text");
    list.push_back(secret.get<std::string>());
  }
  writeOut(vault::redactSecrets(text->get_ref<const std::string&>(), list));
  return 0;
}

int urlCheck(const Invocation& inv) {
  if (!inv.args.empty()) throw UsageError("usage: vellora-cli url-check < address");
  std::string_view address = inv.input;
  if (address.ends_with('\n')) address.remove_suffix(1);
  if (address.ends_with('\r')) address.remove_suffix(1);
  writeOut(vault::isInsecureCredentialUrl(address) ? "refused" : "allowed");
  return 0;
}

const CommandRegistration redactCommand{
    "redact",
    redact,
    {.summary = "Hides secrets in a text.",
     .input = R"({"text": "...", "secrets": ["..."]}.)",
     .output = "the text with every secret, and its percent-encoded form, replaced by \"[ẩn]\", exactly.",
     .example = R"(echo '{"text": "token abc123", "secrets": ["abc123"]}' | vellora-cli redact)"}};
const CommandRegistration urlCheckCommand{
    "url-check",
    urlCheck,
    {.summary = "Says whether credentials may be sent to an address.",
     .input = "the address; one trailing line break is ignored. Credentials go only over HTTPS, or plain "
              "HTTP to this machine.",
     .output = "\"allowed\" or \"refused\", exactly.",
     .example = "echo http://example.com/wp-json | vellora-cli url-check"}};

}  // namespace
}  // namespace vellora::cli
