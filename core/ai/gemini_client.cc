/*
 * Builds Gemini REST requests, sends them through the shared HTTP client and turns each outcome
 * into text, a model list or a UserError. generateText resolves the key pool, orders it with
 * attemptOrder and walks that order, recording each answer in the daily quota book and announcing
 * a rotation before it moves on. listModels and testApiKey send one request with one key and never
 * rotate. Server text is redacted before it is put into a message, details or a returned reply.
 */
#include "ai/gemini_client.h"

#include <algorithm>
#include <cctype>
#include <iostream>

#include "ai/key_pool.h"
#include "text/failure_sentences.h"
#include "text/json.h"
#include "text/user_error.h"
#include "text/utf16.h"
#include "vault/redaction.h"

namespace vellora::ai {

namespace {

constexpr const char* kNoKeyMessage = "Vui lòng cài đặt ít nhất một Google Gemini API Key trong phần Cài Đặt.";
constexpr const char* kNoReplyTextMessage = "Không nhận được nội dung phản hồi từ Gemini API.";
// Fallback for a failure that comes with no sentence of its own.
constexpr const char* kRequestFailedMessage = "Gemini request failed";
constexpr const char* kNotJsonMessage = "Phản hồi của Gemini API không phải JSON hợp lệ.";
constexpr const char* kEmptyAiTextMessage = "AI chưa trả về nội dung. Vui lòng thử lại.";
constexpr const char* kUnsendableKeyMessage =
    "Gemini API Key chứa ký tự điều khiển (như xuống dòng), không thể gửi. Hãy nhập lại key.";

bool isSuccess(long status) { return status >= 200 && status <= 299; }

// Compact JSON. The replace handler swaps invalid UTF-8 for U+FFFD; the default handler would
// throw on a prompt holding a broken byte.
std::string dumpJson(const Json& value) { return value.dump(-1, ' ', false, Json::error_handler_t::replace); }

// The model id is one path segment: anything that could end or climb out of it is encoded,
// so a stored id can never address another endpoint with the user's key.
std::string generateContentUrl(const std::string& baseUrl, const std::string& model) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string segment;
  for (const char c : model) {
    // isalnum is undefined for negative values, and the shift below needs 0 to 255, so a plain
    // char that may be signed is converted first.
    const auto byte = static_cast<unsigned char>(c);
    // Bytes from 0x80 up are encoded whatever the locale calls a letter. Example: "a/b" becomes
    // "a%2Fb", since '/' is 0x2F and gives the digits '2' and 'F'.
    if ((byte < 0x80 && std::isalnum(byte)) || c == '-' || c == '.' || c == '_' || c == '~') {
      segment.push_back(c);
    } else {
      segment += {'%', kHex[byte >> 4], kHex[byte & 0xF]};
    }
  }
  return baseUrl + "/v1beta/models/" + segment + ":generateContent";
}

// The key travels in a header, not in the URL, so the address can be built once and used for all
// keys of a call.
net::HttpRequest postJson(std::string url, const std::string& apiKey, const Json& body, const net::HttpLimits& limits) {
  return {"POST",
          std::move(url),
          {{"Content-Type", "application/json"}, {"x-goog-api-key", apiKey}},
          dumpJson(body),
          limits};
}

// Yields [{"parts": [{"text": prompt}]}]. The explicit Json::array calls keep the nested braces
// from being read as a different JSON shape.
Json promptContents(const std::string& prompt) { return Json::array({{{"parts", Json::array({{{"text", prompt}}})}}}); }

// candidates[0].content.parts[0].text, or empty when any step is missing or not text.
std::string replyText(const Json& reply) {
  // Checks type and presence first, because operator[] on a const Json must not be given a missing
  // name. The pointers returned here point into the reply and live only as long as it does.
  const auto member = [](const Json& node, const char* name) -> const Json* {
    return node.is_object() && node.contains(name) ? &node[name] : nullptr;
  };
  const auto first = [](const Json* node) -> const Json* {
    return node && node->is_array() && !node->empty() ? &(*node)[0] : nullptr;
  };
  const Json* candidate = first(member(reply, "candidates"));
  const Json* content = candidate ? member(*candidate, "content") : nullptr;
  const Json* part = content ? first(member(*content, "parts")) : nullptr;
  const Json* text = part ? member(*part, "text") : nullptr;
  return text && text->is_string() ? text->get<std::string>() : std::string();
}

// Pool indices count from 0, the log lines from 1: index 0 is shown as "Key #1".
std::string keyNumber(int index) { return std::to_string(index + 1); }

bool mentionsApiKey(std::string_view body) {
  const std::string lower = text::toLower(body);
  return lower.find("api key") != std::string::npos || lower.find("api_key") != std::string::npos;
}

// A refusal in the writer's words. Google answers a bad key with 400 (naming the key), 401 or
// 403, and a model the key cannot use with 404.
std::string refusalSentence(long status, std::string_view body) {
  using text::FailureKind;
  // Stays kRefused when no case below matches, such as a 400 that does not mention the key. Quota
  // is tested first, so a quota answer is not reported as a refused key whatever its status.
  FailureKind kind = FailureKind::kRefused;
  if (isQuotaError(status, body)) {
    kind = FailureKind::kQuota;
  } else if (status == 401 || status == 403 || (status == 400 && mentionsApiKey(body))) {
    kind = FailureKind::kKeyRefused;
  } else if (status == 404) {
    kind = FailureKind::kModelNotFound;
  } else if (status >= 500) {
    kind = FailureKind::kServerBusy;
  }
  return std::string(text::failureSentence(kind));
}

// The reply as the API gave it, for "Chi tiết".
std::string replyDetails(long status, std::string_view body) {
  // The body goes in as given, so callers redact it beforehand.
  return "Gemini API Error (" + std::to_string(status) + "): " + std::string(body);
}

}  // namespace

GeminiClient::GeminiClient(std::shared_ptr<net::HttpClient> http, std::string baseUrl, GeminiClientHooks hooks)
    : http_(std::move(http)), baseUrl_(std::move(baseUrl)), hooks_(std::move(hooks)) {
  while (!baseUrl_.empty() && baseUrl_.back() == '/') baseUrl_.pop_back();
}

// Each pass of the loop returns the text, continues with the next key, or throws. Both continues
// require anotherKeyLeft, so the last key in the order always ends the call.
std::string GeminiClient::generateText(const std::string& prompt, const GeminiRequestOptions& options) const {
  const KeyPool pool = resolveKeyPool(options);
  if (pool.keys.empty()) throw UserError(kNoKeyMessage);

  // Covers the whole pool plus the single key, not just the key in use, since one list serves the
  // messages of all attempts.
  std::vector<std::string> secrets = pool.keys;
  secrets.push_back(text::trim(options.apiKey));
  const auto redact = [&secrets](std::string_view s) { return vault::redactSecrets(s, secrets); };

  const std::string model = options.model.empty() ? kDefaultModelId : options.model;
  Json body = {{"contents", promptContents(prompt)},
               {"generationConfig", {{"temperature", 0.7}, {"maxOutputTokens", kMaxOutputTokens}}}};
  if (options.jsonMode) body["generationConfig"]["responseMimeType"] = "application/json";
  const std::string url = generateContentUrl(baseUrl_, model);

  const std::vector<int> order = attemptOrder(pool);
  // The order is not empty here, because an empty pool was turned away above. Its front differs
  // from the start index only when the start key rests and another key does not; that skip is
  // announced like any other rotation, before anything is sent.
  if (order.front() != pool.start) {
    log("[Gemini Auto Failover] Key #" + keyNumber(pool.start) +
        " hết hạn ngạch (429/Quota). Tự động chuyển sang Key #" + keyNumber(order.front()) + "...");
    notifyKeyRotation(options, {pool.start, order.front(), pool.keys[order.front()], kReasonQuotaExceeded});
  }
  const int n = static_cast<int>(order.size());
  long lastStatus = 0;
  std::string lastBody;
  for (int a = 0; a < n; ++a) {
    const int k = order[a];
    // The modulo keeps the index valid on the last pass, where it wraps to the front; the value is
    // used only when anotherKeyLeft holds.
    const int j = order[(a + 1) % n];
    const bool anotherKeyLeft = n > 1 && a < n - 1;
    const auto rotate = [&](const char* reason) { notifyKeyRotation(options, {k, j, pool.keys[j], reason}); };

    std::string failure;
    std::string details;
    net::HttpRequest request = postJson(url, pool.keys[k], body, kGeminiGenerateLimits);
    request.cancelled = options.cancelled;
    // A key that cannot be a header value is never handed to the HTTP client. It gets an outcome
    // without a response and takes the same path as a transport failure.
    const net::HttpOutcome outcome = net::isSendableHeaderValue(pool.keys[k])
                                         ? http_->send(request)
                                         : net::HttpOutcome{std::nullopt, kUnsendableKeyMessage};
    // Checked before the outcome is looked at: once cancelled, even a good answer is dropped,
    // nothing is recorded and no other key is tried.
    if (options.cancelled && options.cancelled()) throw UserError(net::kCancelledMessage);
    // Runs ahead of the status branches, so the quota book sees successes as well as refusals.
    // Without a response there is nothing to record.
    if (outcome.ok()) recordAnswer(pool.keys[k], *outcome.response);
    if (!outcome.ok()) {
      const net::TransportFailure transport = net::describeTransportFailure(outcome);
      failure = transport.sentence;
      details = transport.details;
    } else if (!isSuccess(outcome.response->status)) {
      // Kept across passes on purpose; the quota test after the branches reads both values. The
      // body is stored already redacted, so what is derived from it below holds no key.
      lastStatus = outcome.response->status;
      lastBody = redact(outcome.response->body);
      if (isQuotaError(lastStatus, lastBody) && anotherKeyLeft) {
        log("[Gemini Auto Failover] Key #" + keyNumber(k) + " hết hạn ngạch (429/Quota). Tự động chuyển sang Key #" +
            keyNumber(j) + "...");
        rotate(kReasonQuotaExceeded);
        continue;
      }
      failure = refusalSentence(lastStatus, lastBody);
      details = replyDetails(lastStatus, lastBody);
    } else {
      const Json reply = parseJsonOrDiscarded(outcome.response->body);
      if (reply.is_discarded()) {
        failure = kNotJsonMessage;
      } else {
        std::string text = replyText(reply);
        // Only an empty text counts as missing here. A reply of white space alone is returned, and
        // requireAiText is there for callers to reject it.
        if (!text.empty()) return redactReply(text, secrets);
        failure = kNoReplyTextMessage;
      }
    }

    // A quota reply earlier in this call still counts: a key that then fails in any other
    // way hands over to the next key instead of ending the call.
    const std::string& said = !lastBody.empty() ? lastBody : !details.empty() ? details : failure;
    // Example with keys A, B and C: A answers 429 with a quota body, then B's connection fails. B
    // had no status to store, so lastStatus and lastBody are still A's, the test holds again and C
    // is tried. Had B been the first key, lastStatus would be 0 and the test would rest on the
    // failure's own words.
    if (isQuotaError(lastStatus, said) && anotherKeyLeft) {
      log("[Gemini Auto Failover] Lỗi kết nối key #" + keyNumber(k) + ". Tự động chuyển sang Key #" + keyNumber(j) +
          "...");
      rotate(kReasonQuotaOrNetwork);
      continue;
    }
    // Transport sentences and details have not been redacted yet at this point, so both texts pass
    // through redact here.
    throw UserError(failure.empty() ? std::string(kRequestFailedMessage) : redact(failure), redact(details));
  }
  throw UserError(kRequestFailedMessage);
}

// Throws on an unsendable key, a transport failure, a non-2xx status or a body that is not JSON.
// Valid JSON without a "models" array gives an empty list instead.
std::vector<ModelInfo> GeminiClient::listModels(const std::string& apiKey) const {
  const std::vector<std::string> secrets = {apiKey};
  if (!net::isSendableHeaderValue(apiKey)) throw UserError(kUnsendableKeyMessage);
  const net::HttpOutcome outcome = http_->send(
      {"GET", baseUrl_ + "/v1beta/models", {{"x-goog-api-key", apiKey}}, std::nullopt, kGeminiListModelsLimits});
  if (!outcome.ok()) {
    const net::TransportFailure transport = net::describeTransportFailure(outcome);
    throw UserError(transport.sentence.empty() ? std::string(kRequestFailedMessage)
                                               : vault::redactSecrets(transport.sentence, secrets),
                    vault::redactSecrets(transport.details, secrets));
  }
  if (const long status = outcome.response->status; !isSuccess(status)) {
    const std::string body = vault::redactSecrets(outcome.response->body, secrets);
    throw UserError("Không thể lấy danh sách model (" + std::to_string(status) + "): " + refusalSentence(status, body),
                    replyDetails(status, body));
  }
  const Json reply = parseJsonOrDiscarded(outcome.response->body);
  if (reply.is_discarded()) throw UserError(kNotJsonMessage);

  std::vector<ModelInfo> models;
  if (!reply.is_object() || !reply.contains("models") || !reply["models"].is_array()) return models;
  for (const Json& model : reply["models"]) {
    if (!model.is_object() || !model.contains("name") || !model["name"].is_string()) continue;
    // A model without this member gets an empty array and is skipped, as is one whose member is
    // not an array.
    const Json methods = model.value("supportedGenerationMethods", Json::array());
    if (!methods.is_array() || std::find(methods.begin(), methods.end(), "generateContent") == methods.end()) {
      continue;
    }
    ModelInfo info;
    info.id = model["name"].get<std::string>();
    // Removes the 7 characters of "models/". generateContentUrl adds that prefix itself and would
    // encode the slash of a second one as %2F.
    if (info.id.rfind("models/", 0) == 0) info.id.erase(0, 7);
    const auto text = [&model](const char* member) {
      return model.contains(member) && model[member].is_string() ? model[member].get<std::string>() : std::string();
    };
    const std::string displayName = text("displayName");
    info.name = !displayName.empty() ? displayName + " (" + info.id + ")" : info.id;
    const std::string lower = text::toLower(info.id);
    // "flash" is looked for first, so an id holding both words is badged Flash.
    info.badge = lower.find("flash") != std::string::npos ? "Flash"
                 : lower.find("pro") != std::string::npos ? "Pro"
                                                          : "Gemini";
    const std::string description = text("description");
    info.description = description.empty() ? "Mã mô hình chính thức: " + info.id : description;
    models.push_back(std::move(info));
  }
  return models;
}

// Judges the key by the status alone; the reply's text is not parsed. Failures come back as a
// result with success false, not as a UserError.
KeyTestResult GeminiClient::testApiKey(const std::string& apiKey, const std::string& modelId) const {
  const std::vector<std::string> secrets = {apiKey};
  const Json body = {{"contents", promptContents("Respond with OK")}};
  const std::string model = modelId.empty() ? kDefaultModelId : modelId;
  if (!net::isSendableHeaderValue(apiKey)) return {false, kUnsendableKeyMessage};
  const net::HttpOutcome outcome =
      http_->send(postJson(generateContentUrl(baseUrl_, model), apiKey, body, kGeminiKeyTestLimits));
  // A passing test therefore also ends the key's rest in the quota book, and a per-day refusal
  // starts one.
  if (outcome.ok()) recordAnswer(apiKey, *outcome.response);
  if (!outcome.ok()) {
    const net::TransportFailure transport = net::describeTransportFailure(outcome);
    return {false, "Không thể kết nối: " + vault::redactSecrets(transport.sentence, secrets),
            vault::redactSecrets(transport.details, secrets)};
  }
  const long status = outcome.response->status;
  if (isSuccess(status)) return {true, "Hoạt động tốt! API đã phản hồi thành công."};
  // One line: the server's reply goes to the details whole, not cut into the line.
  const std::string reply = vault::redactSecrets(outcome.response->body, secrets);
  return {false, "Lỗi (" + std::to_string(status) + "): " + refusalSentence(status, reply),
          replyDetails(status, reply)};
}

// Lists the pool from the start index with wrap-around, then prefers the keys that are not
// resting. Example: 3 keys with start 1 give 1, 2, 0; if key 1 rests the result is 2, 0; if all
// rest it is 1, 2, 0 again. Requires pool.start to be a valid index.
std::vector<int> GeminiClient::attemptOrder(const KeyPool& pool) const {
  const int n = static_cast<int>(pool.keys.size());
  std::vector<int> all;
  std::vector<int> awake;
  for (int a = 0; a < n; ++a) {
    const int k = (pool.start + a) % n;
    all.push_back(k);
    // With no quota book no key counts as resting.
    if (!hooks_.dailyQuota || !hooks_.dailyQuota->resting(pool.keys[k])) awake.push_back(k);
  }
  return awake.empty() ? all : awake;
}

// Passes the body as received, because the book looks in it for the name of a per-day limit.
void GeminiClient::recordAnswer(const std::string& key, const net::HttpResponse& response) const {
  if (hooks_.dailyQuota) hooks_.dailyQuota->recordAnswer(key, response.status, response.body);
}

// The caller's callback runs first, then the broadcast. Each has its own try, so a throw from the
// first does not keep the second from being told.
void GeminiClient::notifyKeyRotation(const GeminiRequestOptions& options, const KeyRotation& rotation) const {
  if (options.onKeyRotate) {
    try {
      options.onKeyRotate(rotation.nextIndex, rotation.nextKey, rotation.reason);
    } catch (...) {
      // The caller's bookkeeping must not stop the failover.
    }
  }
  if (hooks_.keyRotated) {
    try {
      hooks_.keyRotated(rotation);
    } catch (...) {
      // Nor may a listener of the broadcast.
    }
  }
}

// keys is taken by value so the stored secrets can be appended without changing the caller's list.
// The hook is asked per reply, so secrets stored while the request ran are covered if the hook
// reports them.
std::string GeminiClient::redactReply(const std::string& text, std::vector<std::string> keys) const {
  if (hooks_.storedSecrets) {
    for (std::string& secret : hooks_.storedSecrets()) keys.push_back(std::move(secret));
  }
  return vault::redactSecrets(text, keys);
}

void GeminiClient::log(const std::string& line) const {
  if (hooks_.diagnosticLog) {
    hooks_.diagnosticLog(line);
  } else {
    std::cerr << line << '\n';
  }
}

Json keyRotationNotice(const KeyRotation& rotation) {
  return {{"previousIndex", rotation.previousIndex}, {"nextIndex", rotation.nextIndex}, {"reason", rotation.reason}};
}

void requireAiText(const std::string& text) {
  if (text::trim(text).empty()) throw UserError(kEmptyAiTextMessage);
}

}  // namespace vellora::ai
