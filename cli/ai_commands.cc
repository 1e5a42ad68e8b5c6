// generate, outline-parse, repair-json: the Gemini client and the outline reader from a script.
//
// generate [--base-url URL]: standard input is a JSON object with `prompt` and the request
// options (apiKey, apiKeys, activeKeyIndex, model, jsonMode); standard output the reply text.
// Each key rotation is one JSON line {previousIndex, nextIndex, reason} on standard error,
// never the key; a failed call exits 1 with its (redacted) message.
#include "ai/gemini_client.h"
#include "ai/outline_reply_parser.h"
#include "cli_command.h"
#include "net/http_client.h"
#include "text/json.h"
#include "text/user_error.h"
#include "vault/redaction.h"

namespace vellora::cli {
namespace {

void requireNoArguments(const Invocation& invocation) {
  if (!invocation.args.empty()) throw UsageError("this command takes no arguments");
}

std::string baseUrlFrom(const std::vector<std::string>& args) {
  if (args.empty()) return ai::kGeminiApiBase;
  if (args.size() != 2 || args[0] != "--base-url" || args[1].empty()) {
    throw UsageError("usage: vellora-cli generate [--base-url URL]");
  }
  // The key travels in a header to this address, so it gets the rule of every credentialed one.
  if (vault::isInsecureCredentialUrl(args[1])) throw UsageError(vault::kInsecureCredentialUrlMessage);
  return *vault::browserUrl(args[1]);
}

ai::GeminiRequestOptions optionsFrom(const Json& in) {
  const auto wrong = [](const char* name, const char* what) {
    return UsageError(std::string(name) + " must be " + what);
  };
  const auto present = [&in](const char* name) { return in.contains(name) && !in[name].is_null(); };
  ai::GeminiRequestOptions options;
  if (present("apiKey")) {
    if (!in["apiKey"].is_string()) throw wrong("apiKey", "text");
    options.apiKey = in["apiKey"].get<std::string>();
  }
  if (present("apiKeys")) {
    if (!in["apiKeys"].is_array()) throw wrong("apiKeys", "a list of text");
    for (const Json& key : in["apiKeys"]) {
      if (!key.is_string()) throw wrong("apiKeys", "a list of text");
      options.apiKeys.push_back(key.get<std::string>());
    }
  }
  if (present("activeKeyIndex")) {
    const Json& index = in["activeKeyIndex"];
    if (!index.is_number_integer()) throw wrong("activeKeyIndex", "a whole number");
    // Any index outside the pool starts at the first key, however far outside it is.
    const bool fits = index.is_number_unsigned()
                          ? index.get<std::uint64_t>() <= 0x7fffffffu
                          : index.get<std::int64_t>() >= -0x7fffffffLL && index.get<std::int64_t>() <= 0x7fffffffLL;
    options.activeKeyIndex = fits ? index.get<int>() : -1;
  }
  if (present("model")) {
    if (!in["model"].is_string()) throw wrong("model", "text");
    options.model = in["model"].get<std::string>();
  }
  if (present("jsonMode")) {
    if (!in["jsonMode"].is_boolean()) throw wrong("jsonMode", "true or false");
    options.jsonMode = in["jsonMode"].get<bool>();
  }
  return options;
}

int generateCommand(const Invocation& invocation) {
  const std::string baseUrl = baseUrlFrom(invocation.args);
  const Json in = parseInput(invocation.input, "input must be a JSON object");
  if (!in.is_object()) throw UsageError("input must be a JSON object");
  if (!in.contains("prompt") || !in["prompt"].is_string()) throw UsageError("prompt must be text");
  const ai::GeminiRequestOptions options = optionsFrom(in);

  ai::GeminiClientHooks hooks;
  // The rotation lines below say what the warning lines would; standard error stays JSON lines.
  hooks.diagnosticLog = [](const std::string&) {};
  hooks.keyRotated = [](const ai::KeyRotation& rotation) { writeErr(ai::keyRotationNotice(rotation).dump()); };
  const ai::GeminiClient client(net::makeCurlHttpClient(), baseUrl, hooks);
  try {
    writeOut(client.generateText(in["prompt"].get<std::string>(), options));
  } catch (const UserError& e) {
    writeErr(e.what());
    if (!e.details().empty()) writeErr(e.details());
    return 1;
  }
  return 0;
}

int outlineParseCommand(const Invocation& invocation) {
  requireNoArguments(invocation);
  writeOut(Json(ai::parseOutlineReply(invocation.input)).dump(-1, ' ', false, Json::error_handler_t::replace));
  return 0;
}

int repairJsonCommand(const Invocation& invocation) {
  requireNoArguments(invocation);
  writeOut(ai::repairTruncatedJson(invocation.input));
  return 0;
}

const CommandRegistration generate{
    "generate",
    generateCommand,
    {.summary = "Sends a prompt to Gemini and prints the reply, trying the next key on quota.",
     .usage = "[--base-url URL]",
     .arguments = "--base-url URL, the Gemini API's address (by default Google's); HTTPS, or plain HTTP to this "
                  "machine only, since the key is sent to it.",
     .input = "a JSON object: prompt, and any of apiKey, apiKeys (a list), activeKeyIndex, model and jsonMode "
              "(true or false).",
     .output = "the reply text, exactly. Each key rotation is a JSON line {previousIndex, nextIndex, reason} on "
               "standard error, never the key.",
     .example = R"(printf '{"prompt": "Xin chào", "apiKey": "%s"}' "$GEMINI_API_KEY" | vellora-cli generate)",
     .exitCodes = "0 done; 1 the call failed (its message, redacted, on standard error); 2 bad usage or "
                  "unreadable input, or a URL that is neither HTTPS nor plain HTTP to this machine."}};
const CommandRegistration outlineParse{
    "outline-parse",
    outlineParseCommand,
    {.summary = "Reads an AI outline reply, however broken, into an outline.",
     .input = "the AI's reply text: JSON, fenced, cut off or not JSON at all.",
     .output = "the outline as a JSON object: searchIntent, titles, metaDescription, outline (the sections) and "
               "faq.",
     .example = "vellora-cli outline-parse < reply.txt"}};
const CommandRegistration repairJson{
    "repair-json",
    repairJsonCommand,
    {.summary = "Closes what a reply cut off by the output limit left open.",
     .input = "the cut-off JSON text.",
     .output = "the text with its open string, lists and objects closed, exactly (\"{}\" when it has no \"{\").",
     .example = R"(printf '{"titles": ["Một", "Ha' | vellora-cli repair-json)"}};

}  // namespace
}  // namespace vellora::cli
