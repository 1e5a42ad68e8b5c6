// prompt KIND: the builder's inputs as a JSON object on standard input → the filled prompt.
// Each kind is one row of the table below, with the members its builder reads; a member
// that is missing or null takes the builder's empty value.
#include <functional>
#include <map>

#include "ai/outline_prompt.h"
#include "ai/section_prompts.h"
#include "cli_command.h"
#include "repurpose/repurpose_prompts.h"
#include "text/json.h"

namespace vellora::cli {
namespace {

// The object check matters beyond the message: an array has no named members, so every lookup
// would count as missing and the prompt would be filled with empty values.
Json inputObject(const std::string& input) {
  Json value = parseInput(input, "input must be a JSON object");
  if (!value.is_object()) throw UsageError("input must be a JSON object");
  return value;
}

// contains() has to come first: on a const Json, operator[] with a missing key is undefined
// behaviour. The readers below call this before they index.
bool absent(const Json& in, const char* name) { return !in.contains(name) || in[name].is_null(); }

std::string text(const Json& in, const char* name) {
  if (absent(in, name)) return {};
  if (!in[name].is_string()) throw UsageError(std::string(name) + " must be text");
  return in[name].get<std::string>();
}

std::vector<std::string> textList(const Json& in, const char* name) {
  std::vector<std::string> out;
  if (absent(in, name)) return out;
  // Iterating over a JSON string visits the string itself once, so without this check "keyPoints":
  // "a" would pass as a list of one.
  if (!in[name].is_array()) throw UsageError(std::string(name) + " must be a list of text");
  for (const Json& item : in[name]) {
    if (!item.is_string()) throw UsageError(std::string(name) + " must be a list of text");
    out.push_back(item.get<std::string>());
  }
  return out;
}

// The fallback stands in only for a missing or null member; an explicit 0 is kept.
int integer(const Json& in, const char* name, int fallback) {
  if (absent(in, name)) return fallback;
  // The range is tested on the JSON value, before the conversion to int, so 4294967296 is refused
  // and cannot wrap to 0. A value written as 300.0 is a floating-point number and is refused too.
  if (!in[name].is_number_integer() || in[name] < 0 || in[name] > 1000000) {
    throw UsageError(std::string(name) + " must be a whole number from 0 to 1000000");
  }
  return in[name].get<int>();
}

// The article and keyword every channel prompt reads.
repurpose::RepurposeRequest channelInput(const Json& in) {
  // Members not set here keep the struct's defaults; the channel's row then fills in the ones it
  // reads.
  repurpose::RepurposeRequest request;
  request.originalContent = text(in, "originalContent");
  request.focusKeyword = text(in, "focusKeyword");
  return request;
}

using PromptBuilder = std::function<std::string(const Json& input)>;

const std::map<std::string, PromptBuilder>& promptKinds() {
  // Built on the first call and kept until the program ends, so references and iterators into it
  // stay valid. The map is sorted by key, which also orders the kinds in the error message.
  static const std::map<std::string, PromptBuilder> kinds = {
      {"outline",
       [](const Json& in) {
         return ai::buildOutlinePrompt(text(in, "focusKeyword"), textList(in, "lsiKeywords"), text(in, "tone"),
                                       text(in, "targetAudience"));
       }},
      {"intro", [](const Json& in) { return ai::buildIntroPrompt(text(in, "title")); }},
      {"section",
       [](const Json& in) {
         // The values are matched to the struct's members by position: two texts swapped here
         // would still compile and fill the wrong places in the prompt.
         return ai::buildSectionPrompt({text(in, "focusKeyword"), text(in, "sectionTitle"), textList(in, "keyPoints"),
                                        text(in, "tone"), integer(in, "wordCountTarget", 300)});
       }},
      {"rewrite",
       [](const Json& in) {
         repurpose::RepurposeRequest request = channelInput(in);
         request.tone = text(in, "tone");
         request.language = text(in, "language");
         // An empty tone is let through, as the member may be left out; any other text must be one
         // toneStyle knows.
         if (!request.tone.empty() && !repurpose::toneStyle(request.tone)) {
           throw UsageError("tone must be expert, conversational, comparison or action_driven");
         }
         return repurpose::buildRewritePrompt(request);
       }},
      {"video",
       [](const Json& in) {
         repurpose::RepurposeRequest request = channelInput(in);
         // With 0 as the fallback, a missing durationSeconds and an explicit 0 reach the builder
         // alike, unlike wordCountTarget, where a missing member gives 300.
         request.durationSeconds = integer(in, "durationSeconds", 0);
         return repurpose::buildVideoScriptPrompt(request);
       }},
      {"social",
       [](const Json& in) {
         repurpose::RepurposeRequest request = channelInput(in);
         request.platform = text(in, "platform");
         return repurpose::buildSocialPostPrompt(request);
       }},
      {"newsletter", [](const Json& in) { return repurpose::buildNewsletterPrompt(channelInput(in)); }},
  };
  return kinds;
}

// The kind is looked up before the input is parsed, so a misspelt kind is reported even when the
// JSON is bad too.
int promptCommand(const Invocation& invocation) {
  if (invocation.args.size() != 1) throw UsageError("usage: vellora-cli prompt KIND");
  const auto& kinds = promptKinds();
  const auto kind = kinds.find(invocation.args[0]);
  if (kind == kinds.end()) {
    std::string names;
    for (const auto& [name, builder] : kinds) names += (names.empty() ? "" : ", ") + name;
    throw UsageError("unknown prompt kind: " + invocation.args[0] + " (kinds: " + names + ")");
  }
  // The prompt is complete before anything is written, so a bad member leaves standard output
  // empty.
  writeOut(kind->second(inputObject(invocation.input)));
  return 0;
}

// The kinds in usage are written by hand, while the unknown-kind message takes them from
// promptKinds(): a new row there needs its name, and the members it reads, added here.
const CommandRegistration prompt{
    "prompt",
    promptCommand,
    {.summary = "Fills one of the AI prompts the app sends.",
     .usage = "outline|intro|section|rewrite|video|social|newsletter",
     .arguments = "which prompt: the outline, an article's opening, one section, or one of the four channels.",
     .input = "a JSON object with what the prompt reads: focusKeyword, lsiKeywords, tone, targetAudience "
              "(outline); title (intro); focusKeyword, sectionTitle, keyPoints, tone, wordCountTarget (section); "
              "originalContent, focusKeyword and tone, language (rewrite), durationSeconds (video) or platform "
              "(social). A missing member is empty.",
     .output = "the filled prompt, exactly.",
     .example = R"(echo '{"title": "Du lịch Đà Nẵng"}' | vellora-cli prompt intro)"}};

}  // namespace
}  // namespace vellora::cli
