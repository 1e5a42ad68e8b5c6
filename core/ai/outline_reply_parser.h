// Reading the model's outline reply tolerantly. None of these functions throws: a reply
// that is not JSON is repaired, then salvaged by patterns, and the worst case is an empty
// outline. Pure functions, safe from any thread.
#pragma once

#include <string>
#include <string_view>

#include "project/article.h"
#include "text/json.h"

namespace vellora::ai {

// Trimmed reply without a leading ```json / ``` fence opener and a closing ``` fence.
std::string stripJsonFence(std::string_view reply);

// Fence stripping, then strict JSON, then repairTruncatedJson, then salvageOutline.
project::ArticleOutline parseOutlineReply(std::string_view reply);

// Any JSON value to a well-formed outline (a non-object counts as an empty object).
project::ArticleOutline normaliseOutline(const Json& value);

// Closes what a reply cut off by the output limit left open: an open string, then the open
// lists and objects innermost first, dropping dangling commas. No "{" at all gives "{}".
std::string repairTruncatedJson(std::string_view text);

// Pattern extraction of the outline's members from text that will not parse.
project::ArticleOutline salvageOutline(std::string_view text);

}  // namespace vellora::ai
