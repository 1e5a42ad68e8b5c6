// A one-article library for the action tests: the update, lookup and checkpoint services the
// workspace actions are given, recording what they were asked to do.
#pragma once

#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "project/article.h"
#include "text/json.h"

namespace vellora::ai::testing {

class ArticleFixture {
 public:
  explicit ArticleFixture(project::Article article) : article_(std::move(article)) {}

  std::optional<project::Article> update(const Json& partial) {
    std::lock_guard lock(mutex_);
    updates_.push_back(partial);
    if (!article_) return std::nullopt;
    Json merged = *article_;
    for (auto it = partial.begin(); it != partial.end(); ++it) merged[it.key()] = it.value();
    merged["updatedAt"] = merged["updatedAt"].get<double>() + 1;
    article_ = merged.get<project::Article>();
    return article_;
  }
  std::optional<project::Article> updateIfContentIs(const std::string& expected, const Json& partial) {
    {
      std::lock_guard lock(mutex_);
      if (!article_ || article_->content != expected) return std::nullopt;
    }
    return update(partial);
  }
  std::optional<project::Article> find(const std::string& id) const {
    std::lock_guard lock(mutex_);
    if (article_ && article_->id == id) return article_;
    return std::nullopt;
  }
  // What the user does meanwhile: type into the editor, or delete the article.
  void typeContent(const std::string& content) {
    std::lock_guard lock(mutex_);
    article_->content = content;
  }
  void remove() {
    std::lock_guard lock(mutex_);
    article_.reset();
  }

  project::Article article() const {
    std::lock_guard lock(mutex_);
    return *article_;
  }
  std::vector<Json> updates() const {
    std::lock_guard lock(mutex_);
    return updates_;
  }

 private:
  mutable std::mutex mutex_;
  std::optional<project::Article> article_;
  std::vector<Json> updates_;
};

inline project::Article makeArticle() {
  project::Article a;
  a.id = "art-1";
  a.title = "Cà phê sạch";
  a.focusKeyword = "cà phê";
  a.tone = "Thân thiện";
  a.createdAt = a.updatedAt = 1000;
  return a;
}

}  // namespace vellora::ai::testing
