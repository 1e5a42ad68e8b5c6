// Header-only so that the CLI tests can use it too.
// A Gemini-compatible server on 127.0.0.1 for the ai tests: each API key is given a
// behaviour, and every request is recorded (key, path, body) in arrival order.
#pragma once

#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "support/local_server.h"
#include "text/json.h"

namespace vellora::ai::testing {

struct Reply {
  int status = 200;
  std::string body;
  bool dropConnection = false;  // send headers, then close before the body: no HTTP response
};

// A success reply carrying text as the first part of the first candidate.
inline Reply textReply(const std::string& text) {
  const Json body = {{"candidates", Json::array({{{"content", {{"parts", Json::array({{{"text", text}}})}}}}})}};
  return {200, body.dump(), false};
}

struct RecordedRequest {
  std::string method;
  std::string path;    // decoded
  std::string target;  // as sent
  std::string apiKey;
  std::string body;
};

class FakeGemini {
 public:
  FakeGemini();

  // Replies to generateContent requests made with `key`; a key with no behaviour gets 401.
  void on(const std::string& key, Reply reply);
  // Replies with `replies` in turn to successive generateContent requests, whatever the key.
  void queue(std::vector<Reply> replies);
  // The listing's reply (GET /v1beta/models).
  void onList(Reply reply);
  // Called with each generateContent request before it is answered (on the server thread).
  void onRequest(std::function<void(const RecordedRequest&)> hook);

  std::vector<RecordedRequest> requests() const;
  std::vector<std::string> keysTried() const;
  std::string url() const { return server_.url(); }

 private:
  void answer(const Reply& reply, httplib::Response& res);

  mutable std::mutex mutex_;
  std::map<std::string, Reply> byKey_;
  std::vector<Reply> queued_;
  std::size_t nextQueued_ = 0;
  Reply list_;
  std::function<void(const RecordedRequest&)> hook_;
  std::vector<RecordedRequest> requests_;
  vellora::testing::LocalServer server_;
};

inline FakeGemini::FakeGemini() {
  server_.http.Post(R"(/v1beta/models/(.+))", [this](const httplib::Request& req, httplib::Response& res) {
    RecordedRequest seen{"POST", req.path, req.target, req.get_header_value("x-goog-api-key"), req.body};
    Reply reply{401, R"({"error":{"message":"API key not valid"}})", false};
    std::function<void(const RecordedRequest&)> hook;
    {
      std::lock_guard lock(mutex_);
      requests_.push_back(seen);
      hook = hook_;
      if (nextQueued_ < queued_.size()) {
        reply = queued_[nextQueued_++];
      } else if (const auto it = byKey_.find(seen.apiKey); it != byKey_.end()) {
        reply = it->second;
      }
    }
    if (hook) hook(seen);
    answer(reply, res);
  });
  server_.http.Get("/v1beta/models", [this](const httplib::Request& req, httplib::Response& res) {
    Reply reply;
    {
      std::lock_guard lock(mutex_);
      requests_.push_back({"GET", req.path, req.target, req.get_header_value("x-goog-api-key"), req.body});
      reply = list_;
    }
    answer(reply, res);
  });
  server_.start();
}

inline void FakeGemini::answer(const Reply& reply, httplib::Response& res) {
  res.status = reply.status;
  if (reply.dropConnection) {
    res.set_content_provider(64, "application/json", [](std::size_t, std::size_t, httplib::DataSink&) {
      return false;  // abort: the client sees the connection close before the promised body
    });
    return;
  }
  res.set_content(reply.body, "application/json");
}

inline void FakeGemini::on(const std::string& key, Reply reply) {
  std::lock_guard lock(mutex_);
  byKey_[key] = std::move(reply);
}

inline void FakeGemini::queue(std::vector<Reply> replies) {
  std::lock_guard lock(mutex_);
  queued_ = std::move(replies);
  nextQueued_ = 0;
}

inline void FakeGemini::onList(Reply reply) {
  std::lock_guard lock(mutex_);
  list_ = std::move(reply);
}

inline void FakeGemini::onRequest(std::function<void(const RecordedRequest&)> hook) {
  std::lock_guard lock(mutex_);
  hook_ = std::move(hook);
}

inline std::vector<RecordedRequest> FakeGemini::requests() const {
  std::lock_guard lock(mutex_);
  return requests_;
}

inline std::vector<std::string> FakeGemini::keysTried() const {
  std::vector<std::string> keys;
  for (const auto& r : requests()) keys.push_back(r.apiKey);
  return keys;
}

}  // namespace vellora::ai::testing
