// Checks of a command's arguments, for its `decode` (host/command_table.h). Each answers nullopt
// when the arguments have what it requires, else the text naming the argument ("`articleId`
// must be text"); the page never shows these texts. allOf composes them and answers the first
// failure, in the order given:
//
//   table.add("editor_change", {allOf(requireArticleId, requireCount("version"), requireTextList("blocks")), ...});
//
// A missing member fails like a wrong one. Pure; thread-safe.
#pragma once

#include <functional>
#include <initializer_list>
#include <optional>
#include <string>

#include "text/json.h"

namespace vellora::host {

using ArgumentCheck = std::function<std::optional<std::string>(const Json& args)>;

// `articleId` is text.
std::optional<std::string> requireArticleId(const Json& args);
// `position` is a whole number from 0 (a key's place in the pool).
std::optional<std::string> requirePosition(const Json& args);
// `record` is an object (a connection's fields as typed).
std::optional<std::string> requireRecord(const Json& args);
// `name` is text.
ArgumentCheck requireText(std::string name);
// `name` is an object.
ArgumentCheck requireObject(std::string name);
// `name` is a whole number from 0.
ArgumentCheck requireCount(std::string name);
// `name` is a list of texts.
ArgumentCheck requireTextList(std::string name);
// `name` is one of `choices`: "`status` must be \"draft\" or \"publish\"".
ArgumentCheck requireOneOf(std::string name, std::initializer_list<const char*> choices);
// `name` is absent or true or false.
ArgumentCheck optionalBool(std::string name);

// The first failure of `checks` in order, or nullopt when all pass.
template <typename... Checks>
ArgumentCheck allOf(Checks... checks) {
  return [checks...](const Json& args) -> std::optional<std::string> {
    std::optional<std::string> failure;
    (void)((failure = checks(args)).has_value() || ...);
    return failure;
  };
}

}  // namespace vellora::host
