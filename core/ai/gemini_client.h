// GeminiClient: the only road from the program to the generative model.
//
// generateText() sends one prompt with the user's key pool and fails over to the next key
// when a key has run out of quota: each key is tried at most once per call, in pool order
// from the start index with wrap-around, and a failure not classed as quota ends the call at
// once. Keys resting after their per-day quota are left out of that order unless all rest;
// when the start key rests, the call rotates to the first key that does not before sending. Before it moves to another
// key it tells the caller's onKeyRotate and then the client's keyRotated listener (the "gemini-key-rotated" broadcast),
// so the active key moves on even when the next key fails too.
//
// A failure's message is one plain sentence (text/failure_sentences.h) after its prefix; what
// the API or the network said in its own words goes to the details. Every text from the API
// that reaches a message or details is redacted with the call's keys ("[ẩn]"), and so is the
// reply's text, of those keys and of every other secret the program stores
// (GeminiClientHooks::storedSecrets), before it becomes an outline, article text or a rewrite.
// All calls block on the network; run them off the GUI thread. The client keeps nothing
// between calls and is safe to use from several threads at once.
#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ai/daily_quota.h"
#include "ai/model_catalogue.h"
#include "net/http_client.h"
#include "text/json.h"

namespace vellora::ai {

// Google's Gemini API; programs pass it to GeminiClient unless pointed at a test server.
inline constexpr const char* kGeminiApiBase = "https://generativelanguage.googleapis.com";

struct KeyPool;

inline constexpr int kMaxOutputTokens = 8192;
// Bounds of each kind of call. Writing a section takes the model up to a few minutes and its
// reply holds at most kMaxOutputTokens tokens (a few hundred KB with the JSON around them);
// a key test is a connection test.
inline constexpr net::HttpLimits kGeminiGenerateLimits{std::chrono::seconds(10), std::chrono::minutes(5), 2 << 20};
inline constexpr net::HttpLimits kGeminiListModelsLimits{std::chrono::seconds(10), std::chrono::seconds(30), 4 << 20};
inline constexpr net::HttpLimits kGeminiKeyTestLimits{std::chrono::seconds(10), std::chrono::seconds(30), 1 << 20};

struct GeminiRequestOptions {
  std::string apiKey;                // used only when apiKeys yields no key
  std::vector<std::string> apiKeys;  // the pool, in the user's order
  int activeKeyIndex = 0;            // where the call starts; out of range means 0
  std::string model;                 // empty means kDefaultModelId
  bool jsonMode = false;             // ask for a JSON reply
  // Told before the client moves to another key; anything it throws is ignored.
  std::function<void(int nextIndex, const std::string& nextKey, const std::string& reason)> onKeyRotate;
  // Optional: true abandons the request in flight; the call then fails at once, trying no
  // other key.
  std::function<bool()> cancelled;
};

// The content of the "gemini-key-rotated" notification. nextKey stays inside the program:
// it is never shown, logged or sent to the page.
struct KeyRotation {
  int previousIndex = 0;
  int nextIndex = 0;
  std::string nextKey;
  std::string reason;  // kReasonQuotaExceeded or kReasonQuotaOrNetwork
};

// What the page is told of a rotation: {previousIndex, nextIndex, reason}, never the key.
Json keyRotationNotice(const KeyRotation& rotation);

inline constexpr const char* kReasonQuotaExceeded = "Quota Exceeded";
inline constexpr const char* kReasonQuotaOrNetwork = "Quota or Network Failover";

struct KeyTestResult {
  bool success = false;
  std::string message;       // one line
  std::string details = {};  // what the server or the network said, redacted; empty on success
};

struct GeminiClientHooks {
  // Receives the two failover warning lines (they carry key numbers, never a key).
  // Unset: the lines go to standard error.
  std::function<void(const std::string& line)> diagnosticLog;
  // The application-wide "gemini-key-rotated" broadcast; anything it throws is ignored.
  std::function<void(const KeyRotation&)> keyRotated;
  // Keys resting after their per-day quota: generateText skips them unless every key of the
  // pool rests, and every answer of generateText and testApiKey is recorded in it.
  std::shared_ptr<DailyQuotaBook> dailyQuota = nullptr;
  // Every secret the program stores besides the call's keys (connection passwords, tokens,
  // addresses): a reply that quotes one has it replaced by the marker. Unset: none.
  std::function<std::vector<std::string>()> storedSecrets;
};

class GeminiClient {
 public:
  // baseUrl: the Generative Language API's scheme and host (no trailing path), e.g. a test
  // server's "http://127.0.0.1:PORT".
  GeminiClient(std::shared_ptr<net::HttpClient> http, std::string baseUrl, GeminiClientHooks hooks = {});

  // The reply text, untrimmed. Throws UserError with the one message of the failure.
  std::string generateText(const std::string& prompt, const GeminiRequestOptions& options) const;

  // The models one key may use for generateContent (first page of the listing only).
  // Throws UserError ("Không thể lấy danh sách model (...)" or the transport's message).
  std::vector<ModelInfo> listModels(const std::string& apiKey) const;

  // Never throws: the outcome is in the result's message.
  KeyTestResult testApiKey(const std::string& apiKey, const std::string& modelId) const;

 private:
  // Pool indices in the order this call tries them.
  std::vector<int> attemptOrder(const KeyPool& pool) const;
  void recordAnswer(const std::string& key, const net::HttpResponse& response) const;
  void notifyKeyRotation(const GeminiRequestOptions& options, const KeyRotation& rotation) const;
  void log(const std::string& line) const;
  // The reply's text without the call's keys (`keys`) and the stored secrets.
  std::string redactReply(const std::string& text, std::vector<std::string> keys) const;

  std::shared_ptr<net::HttpClient> http_;
  std::string baseUrl_;
  GeminiClientHooks hooks_;
};

// Throws UserError("AI chưa trả về nội dung. Vui lòng thử lại.") when text holds nothing but
// white space. Callers apply it to the text they keep from a reply.
void requireAiText(const std::string& text);

}  // namespace vellora::ai
