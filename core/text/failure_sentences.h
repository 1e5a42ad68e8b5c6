// The plain sentence for each kind of failure a writer meets when the program talks to a
// server (Gemini, WordPress, a shop, a webhook), in Vietnamese and English: one table.
//
// Messages are built in Vietnamese, each action's prefix followed by the kind's sentence; the
// server's own text goes to UserError::details / a result's details. inLanguage() turns the
// table's sentences in a message into the interface language, so the host can answer in it
// while the core and the command line speak Vietnamese. Pure; safe from any thread.
#pragma once

#include <string>
#include <string_view>

namespace vellora::text {

enum class FailureKind {
  kKeyRefused,             // Gemini: 400 naming the key, 401, 403
  kQuota,                  // 429, every key of the pool tried
  kModelNotFound,          // Gemini: 404
  kRefused,                // any other refusal the table has no sentence for
  kServerBusy,             // 5xx
  kNoConnection,           // refused, unreachable, reset, nothing answered
  kNameNotFound,           // the host name does not resolve
  kTimedOut,               // connected, but the answer did not come in time
  kTls,                    // the secure connection could not be made or verified
  kWordPressUnauthorized,  // 401
  kWordPressForbidden,     // 403
  kWordPressNotFound,      // 404
};

// The kind's sentence in Vietnamese ("vi") or English (any other language).
std::string_view failureSentence(FailureKind kind, std::string_view language = "vi");

// `message` with every Vietnamese sentence of the table in it replaced by the sentence for
// `language`; unchanged for "vi".
std::string inLanguage(std::string message, std::string_view language);

}  // namespace vellora::text
