/*
 * Builds predicates over a call's JSON arguments, each giving nullopt on a pass or a sentence
 * naming the member at fault. The factories capture the member's name by value, so a returned
 * check can be kept and called repeatedly. A check looks its member up through memberOf, where a
 * null pointer stands for absence, then tests the JSON type or value; the arguments are only read.
 */
#include "command_args.h"

#include <cstdint>
#include <utility>
#include <vector>

namespace vellora::host {
namespace {

// The pointer reaches into `args` and is good only while `args` lives. A member holding JSON null
// gives a non-null pointer, so it counts as present.
const Json* memberOf(const Json& args, const std::string& name) {
  if (!args.is_object()) return nullptr;
  const auto it = args.find(name);
  return it == args.end() ? nullptr : &*it;
}

std::string inBackticks(const std::string& name) { return "`" + name + "`"; }

// A number written 3.0 is a float and fails. An unsigned value past the int64 range, such as
// 9223372036854775808, turns negative in the conversion and fails too.
bool isCount(const Json* value) { return value && value->is_number_integer() && value->get<std::int64_t>() >= 0; }

}  // namespace

std::optional<std::string> requireArticleId(const Json& args) {
  static const ArgumentCheck check = requireText("articleId");
  return check(args);
}

std::optional<std::string> requirePosition(const Json& args) {
  static const ArgumentCheck check = requireCount("position");
  return check(args);
}

std::optional<std::string> requireRecord(const Json& args) {
  static const ArgumentCheck check = requireObject("record");
  return check(args);
}

ArgumentCheck requireText(std::string name) {
  return [name = std::move(name)](const Json& args) -> std::optional<std::string> {
    const Json* value = memberOf(args, name);
    if (!value || !value->is_string()) return inBackticks(name) + " must be text";
    return std::nullopt;
  };
}

ArgumentCheck requireObject(std::string name) {
  return [name = std::move(name)](const Json& args) -> std::optional<std::string> {
    const Json* value = memberOf(args, name);
    if (!value || !value->is_object()) return inBackticks(name) + " must be an object";
    return std::nullopt;
  };
}

ArgumentCheck requireCount(std::string name) {
  return [name = std::move(name)](const Json& args) -> std::optional<std::string> {
    if (!isCount(memberOf(args, name))) return inBackticks(name) + " must be a whole number from 0";
    return std::nullopt;
  };
}

ArgumentCheck requireTextList(std::string name) {
  return [name = std::move(name)](const Json& args) -> std::optional<std::string> {
    const Json* value = memberOf(args, name);
    bool texts = value && value->is_array();
    // `texts` ends the loop at the first element that is not text; an empty list never enters it
    // and passes.
    for (std::size_t i = 0; texts && i < value->size(); ++i) texts = (*value)[i].is_string();
    if (!texts) return inBackticks(name) + " must be a list of texts";
    return std::nullopt;
  };
}

ArgumentCheck requireOneOf(std::string name, std::initializer_list<const char*> choices) {
  std::string listed;
  std::vector<std::string> allowed;
  for (const char* choice : choices) {
    // `allowed` lacks the current choice here, so its size + 1 is that choice's place: of three,
    // the second gets a comma (2 of 3) and the third " or " (3 of 3).
    if (!listed.empty()) listed += allowed.size() + 1 == choices.size() ? " or " : ", ";
    listed += std::string("\"") + choice + "\"";
    allowed.emplace_back(choice);
  }
  std::string sentence = inBackticks(name) + " must be " + listed;
  return [name = std::move(name), allowed = std::move(allowed),
          sentence = std::move(sentence)](const Json& args) -> std::optional<std::string> {
    const Json* value = memberOf(args, name);
    for (const auto& choice : allowed) {
      if (value && *value == choice) return std::nullopt;
    }
    return sentence;
  };
}

ArgumentCheck optionalBool(std::string name) {
  return [name = std::move(name)](const Json& args) -> std::optional<std::string> {
    const Json* value = memberOf(args, name);
    // Absence passes, but a JSON null is present and not a boolean, so it is refused.
    if (value && !value->is_boolean()) return inBackticks(name) + " must be true or false";
    return std::nullopt;
  };
}

}  // namespace vellora::host
