/*
 * Keeps the live project under one mutex and writes it out from a worker thread. An edit changes
 * current_, notes which article moved, tells the listener and queues a request numbered with the
 * new version; the worker drops superseded requests, brings its own copy saving_ up to date under
 * the lock, then writes without it. Comparing currentVersion_, storedVersion_ and
 * lastSavedVersion_ tells what is still to be written. Closing the window goes through the same
 * queue and repeats until nothing newer is left.
 */
#include "storage/project_save_loop.h"

#include <algorithm>
#include <chrono>
#include <exception>
#include <utility>

#include "project/json_values.h"
#include "text/user_error.h"

namespace vellora::storage {
namespace {

double systemNowMs() {
  using namespace std::chrono;
  return static_cast<double>(duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count());
}

// Rethrows to learn the type. A foreign exception or an empty UserError text becomes
// kSaveFailedMessage, so an error status carries a sentence to show.
std::string sentenceOf(std::exception_ptr failure) {
  try {
    std::rethrow_exception(failure);
  } catch (const UserError& e) {
    const std::string message = e.what();
    return message.empty() ? kSaveFailedMessage : message;
  } catch (...) {
    return kSaveFailedMessage;
  }
}

// The article with this id in a list, or the list's end.
template <class Articles>
auto findArticle(Articles& articles, std::string_view id) {
  return std::find_if(articles.begin(), articles.end(), [&](const project::Article& a) { return a.id == id; });
}

// Both sets of unsaved articles at once; not knowing stays not knowing.
void merge(ChangedArticles& into, ChangedArticles&& from) {
  if (!from) {
    into.reset();
  } else if (into) {
    into->merge(*from);
  }
}

}  // namespace

// The version counters all start at 0, so loaded data count as saved and a retry() before any
// change settles without writing. loadedRevision is what the first snapshot expects to follow.
ProjectSaveLoop::ProjectSaveLoop(ProjectData loaded, std::uint64_t loadedRevision, Writers writers, Listener listener,
                                 Clock clock)
    : writers_(std::move(writers)),
      listener_(std::move(listener)),
      clock_(clock ? std::move(clock) : Clock(systemNowMs)),
      current_(std::move(loaded)),
      lastRevision_(loadedRevision),
      worker_([this] { runWorker(); }) {}

// The flag is set under the mutex so the worker cannot miss it between testing its condition and
// going to sleep. The join lasts until the queue is drained.
ProjectSaveLoop::~ProjectSaveLoop() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_all();
  worker_.join();
}

ProjectData ProjectSaveLoop::data() const {
  std::lock_guard lock(mutex_);
  return current_;
}

std::vector<project::Article> ProjectSaveLoop::articles() const {
  std::lock_guard lock(mutex_);
  return current_.articles;
}

project::AppSettings ProjectSaveLoop::settings() const {
  std::lock_guard lock(mutex_);
  return current_.settings;
}

// Returns a copy, because a reference into the list would outlive the lock.
std::optional<project::Article> ProjectSaveLoop::article(std::string_view id) const {
  std::lock_guard lock(mutex_);
  const auto found = findArticle(current_.articles, id);
  return found == current_.articles.end() ? std::nullopt : std::optional<project::Article>(*found);
}

std::optional<project::Article> ProjectSaveLoop::updateArticle(const std::string& id, const Json& partial) {
  return updateArticleIf(id, partial, [](const project::Article&) { return true; });
}

std::optional<project::Article> ProjectSaveLoop::updateArticleIf(
    const std::string& id, const Json& partial, const std::function<bool(const project::Article&)>& stillCurrent) {
  if (!partial.is_object()) throw UserError(project::kArticleBrokenMessage);
  // A null id is refused here too, so the merge below can never erase the id.
  if (const auto it = partial.find("id"); it != partial.end() && *it != id) {
    throw UserError(project::kArticleBrokenMessage);
  }
  std::lock_guard lock(mutex_);
  const auto found = findArticle(current_.articles, id);
  if (found == current_.articles.end() || !stillCurrent(*found)) return std::nullopt;

  // Works on a JSON copy, so a conversion that throws leaves the stored article as it was.
  Json merged = *found;
  for (const auto& [key, value] : partial.items()) {
    if (value.is_null()) {
      merged.erase(key);
    } else {
      merged[key] = value;
    }
  }
  // Stamped after the merge, so an updatedAt inside `partial` is overridden.
  merged["updatedAt"] = project::jsonNumber(clock_());
  // Reading it back checks the one article; the others are unchanged and the id is the same.
  *found = merged.get<project::Article>();
  // With no set, the whole list already counts as changed and single ids need no record.
  if (unsavedArticles_) unsavedArticles_->insert(id);
  if (listener_.articleChanged) listener_.articleChanged(*found);
  changed();
  return *found;
}

// Validates before taking the lock and leaves updatedAt alone, unlike the two update methods.
bool ProjectSaveLoop::putArticleIf(const project::Article& article,
                                   const std::function<bool(const project::Article&)>& stillCurrent) {
  project::validateArticle(article);
  std::lock_guard lock(mutex_);
  const auto found = findArticle(current_.articles, article.id);
  if (found == current_.articles.end() || !stillCurrent(*found)) return false;
  *found = article;
  if (unsavedArticles_) unsavedArticles_->insert(article.id);
  if (listener_.articleChanged) listener_.articleChanged(*found);
  changed();
  return true;
}

bool ProjectSaveLoop::updateArticleContentIf(const std::string& id, std::string content,
                                             const std::function<bool(const project::Article&)>& stillCurrent) {
  std::lock_guard lock(mutex_);
  const auto found = findArticle(current_.articles, id);
  if (found == current_.articles.end() || !stillCurrent(*found)) return false;
  // A body is any text, and the clock's time a valid updatedAt: nothing else to check.
  found->content = std::move(content);
  found->updatedAt = clock_();
  if (unsavedArticles_) unsavedArticles_->insert(id);
  if (listener_.articleChanged) listener_.articleChanged(*found);
  changed();
  return true;
}

void ProjectSaveLoop::setArticles(std::vector<project::Article> articles) {
  // The lambda runs once, before this call returns, so moving out of the captured parameter is
  // sound.
  setArticles([&](const std::vector<project::Article>&) { return std::move(articles); });
}

void ProjectSaveLoop::setArticles(
    const std::function<std::vector<project::Article>(const std::vector<project::Article>&)>& change) {
  std::lock_guard lock(mutex_);
  // The new list is built and checked apart from current_; a throw from either step leaves the
  // list, the version and the listener untouched.
  std::vector<project::Article> next = change(current_.articles);
  project::validateArticles(next);
  current_.articles = std::move(next);
  // Ids cannot describe a replaced list. The empty optional makes the next save copy everything
  // and passes that on to the snapshot writer.
  unsavedArticles_.reset();
  if (listener_.articlesReplaced) listener_.articlesReplaced(current_.articles);
  changed();
}

void ProjectSaveLoop::setSettings(project::AppSettings settings) {
  setSettings([&](const project::AppSettings&) { return std::move(settings); });
}

// Leaves unsavedArticles_ as it is: each save that writes copies the settings anyway.
void ProjectSaveLoop::setSettings(const std::function<project::AppSettings(const project::AppSettings&)>& change) {
  std::lock_guard lock(mutex_);
  project::AppSettings next = change(current_.settings);
  project::validateSettings(next);
  current_.settings = std::move(next);
  if (listener_.settingsChanged) listener_.settingsChanged(current_.settings);
  changed();
}

// Settles without writing when the current data are already saved. After a failure of the vault
// alone, it writes just the key pool again.
std::shared_future<void> ProjectSaveLoop::retry() {
  std::lock_guard lock(mutex_);
  return enqueue(false, currentVersion_);
}

std::shared_future<void> ProjectSaveLoop::checkpoint() {
  std::lock_guard lock(mutex_);
  return enqueue(true, currentVersion_);
}

SaveStatus ProjectSaveLoop::status() const {
  std::lock_guard lock(mutex_);
  return reportedStatusLocked();
}

// Both values are read under one lock, so the number belongs to the status beside it.
StatusReport ProjectSaveLoop::statusReport() const {
  std::lock_guard lock(mutex_);
  return {reportedStatusLocked(), currentVersion_};
}

std::uint64_t ProjectSaveLoop::changeCount() const {
  std::lock_guard lock(mutex_);
  return currentVersion_;
}

bool ProjectSaveLoop::hasUnsavedChanges() const {
  std::lock_guard lock(mutex_);
  // Compares versions rather than the status, so it stays true after a vault failure even though
  // the snapshot was written.
  return currentVersion_ != lastSavedVersion_;
}

void ProjectSaveLoop::setAiWriting(bool writing, std::function<void()> stop) {
  {
    std::lock_guard lock(mutex_);
    aiWriting_ = writing;
    stopWriting_ = writing ? std::move(stop) : nullptr;
  }
  if (!writing) writingEnded_.notify_all();
}

bool ProjectSaveLoop::aiWriting() const {
  std::lock_guard lock(mutex_);
  return aiWriting_;
}

ProjectSaveLoop::CloseDecision ProjectSaveLoop::decideClose(CloseIntent intent) {
  std::function<void()> stop;
  {
    std::lock_guard lock(mutex_);
    if (closing_) return CloseDecision::kAlreadyHandling;
    if (aiWriting_ && intent == CloseIntent::kClose) return CloseDecision::kAskToStopWriting;
    closing_ = true;
    // Copied out under the lock but called after its release, since ending the run leads to
    // setAiWriting(), which takes the same mutex.
    stop = aiWriting_ ? stopWriting_ : nullptr;
  }
  if (stop) stop();
  bool ok = true;
  std::unique_lock lock(mutex_);
  // The run stores nothing once stopped; what it leaves is saved with everything else.
  writingEnded_.wait(lock, [this] { return !aiWriting_; });
  // A change made while the close saves (an edit the page sent just before) is saved too:
  // the window never goes with it unsaved, nor stays open without a word.
  do {
    // A request overtaken by an edit completes without error, so success alone proves nothing. If
    // 7 is queued and an edit makes 8, the versions still differ and the loop goes round again.
    const std::shared_future<void> saved = enqueue(false, currentVersion_);
    lock.unlock();
    try {
      saved.get();
    } catch (...) {
      ok = false;  // the status already carries the sentence
    }
    lock.lock();
  } while (ok && currentVersion_ != lastSavedVersion_);
  closing_ = false;
  return ok ? CloseDecision::kDestroyWindow : CloseDecision::kKeepOpen;
}

// Callers hold mutex_, so the worker cannot take the request before its version and future are
// set.
std::shared_future<void> ProjectSaveLoop::enqueue(bool checkpoint, std::uint64_t version) {
  Request& request = queue_.emplace_back();
  request.checkpoint = checkpoint;
  request.version = version;
  std::shared_future<void> done = request.done.get_future().share();
  wake_.notify_one();
  return done;
}

void ProjectSaveLoop::changed() {
  // Counted first, so the report and the queued request both carry the new number.
  ++currentVersion_;
  internalStatus_ = "saving";
  reportStatus();
  enqueue(false, currentVersion_);
}

void ProjectSaveLoop::runWorker() {
  std::unique_lock lock(mutex_);
  for (;;) {
    wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
    if (queue_.empty()) return;  // stopping, and nothing left to save
    Request request = std::move(queue_.front());
    queue_.pop_front();
    // Released while the request runs, so edits go on during a slow write.
    lock.unlock();
    runRequest(request);
    lock.lock();
  }
}

// Decides and takes its data under the lock, writes without it, then records the outcome under it
// again. Each path settles the promise, or whoever waits on the future would hang.
void ProjectSaveLoop::runRequest(Request& request) {
  ChangedArticles unsaved;
  std::uint64_t version = 0;
  std::uint64_t expectedRevision = 0;
  bool snapshotDue = true;
  {
    std::lock_guard lock(mutex_);
    version = request.checkpoint ? currentVersion_ : request.version;
    // With 5, 6 and 7 queued and 7 current, 5 and 6 complete at once and 7 does the writing.
    if (version != currentVersion_) {  // a newer change has its own request
      request.done.set_value();
      return;
    }
    // Also clears the error left by a failed checkpoint of data that were already saved.
    if (!request.checkpoint && version == lastSavedVersion_) {
      internalStatus_ = "saved";
      error_.clear();
      reportStatus();
      request.done.set_value();
      return;
    }
    // Only the key pool is missing when these data are in a snapshot already.
    snapshotDue = request.checkpoint || version != storedVersion_;
    internalStatus_ = "saving";
    reportStatus();
    // Leaves an empty set behind, so edits made during the write are gathered for the next save.
    unsaved = std::exchange(unsavedArticles_, std::unordered_set<std::string>{});
    catchUpSavingCopy(unsaved);
    expectedRevision = lastRevision_;
  }
  // The articles never wait on the key pool: when the vault refuses it, the snapshot is still
  // written, and the save as a whole fails with the vault's sentence (the pool is not saved).
  std::exception_ptr vaultFailure;
  try {
    // saving_ is read without the lock because only the worker touches it.
    writers_.writeGeminiSection(project::geminiVaultSection(saving_.settings));
  } catch (...) {
    vaultFailure = std::current_exception();
  }
  try {
    // When only the pool was missing, no snapshot is written and the revision stays as it was.
    const std::uint64_t revision =
        snapshotDue ? writers_.writeSnapshot(saving_, expectedRevision, request.checkpoint, unsaved) : expectedRevision;
    std::lock_guard lock(mutex_);
    // Recorded even if the vault failed: the snapshot exists, so the next one must follow it and
    // the taken articles are not given back.
    lastRevision_ = revision;
    storedVersion_ = version;
    if (vaultFailure) {
      const std::string sentence = sentenceOf(vaultFailure);
      failLocked(sentence);
      request.done.set_exception(std::make_exception_ptr(UserError(sentence)));
      return;
    }
    lastSavedVersion_ = version;
    // If an edit landed meanwhile, the status stays "saving" until that edit's own request
    // settles.
    if (version == currentVersion_) {
      internalStatus_ = "saved";
      error_.clear();
    }
    reportStatus();
    request.done.set_value();
  } catch (...) {
    const std::string sentence = sentenceOf(std::current_exception());
    {
      std::lock_guard lock(mutex_);
      // Taken {a, b} and newly edited {b, c} become {a, b, c}, so the next save covers both.
      merge(unsavedArticles_, std::move(unsaved));
      failLocked(sentence);
    }
    request.done.set_exception(std::make_exception_ptr(UserError(sentence)));
  }
}

void ProjectSaveLoop::catchUpSavingCopy(const ChangedArticles& unsaved) {
  saving_.settings = current_.settings;
  // Everything changed since the previous catch-up is among the unsaved articles, and while
  // they are known the list kept its ids and order. Many of them are cheaper copied whole than
  // looked up one by one.
  if (!unsaved || !savingCopyValid_ || saving_.articles.size() != current_.articles.size() ||
      unsaved->size() > current_.articles.size() / 8) {
    saving_.articles = current_.articles;
    savingCopyValid_ = true;
    return;
  }
  for (const auto& id : *unsaved) {
    const auto found = findArticle(std::as_const(current_.articles), id);
    // The position in current_ serves for saving_ too, as both lists have the same order here.
    if (found != current_.articles.end()) saving_.articles[found - current_.articles.begin()] = *found;
  }
}

void ProjectSaveLoop::failLocked(const std::string& sentence) {
  internalStatus_ = "error";
  error_ = sentence;
  reportStatus();
}

SaveStatus ProjectSaveLoop::reportedStatusLocked() const {
  if (internalStatus_ == "saved" && currentVersion_ != lastSavedVersion_) {
    return SaveStatus{"saving", ""};
  }
  // error_ may still hold an old sentence while a new save runs; it is shown only in the "error"
  // state.
  return SaveStatus{internalStatus_, internalStatus_ == "error" ? error_ : ""};
}

void ProjectSaveLoop::reportStatus() {
  const SaveStatus now = reportedStatusLocked();
  // The change number is not compared, so a burst of edits reports "saving" once, numbered with
  // its first change.
  if (now == lastReported_) return;
  lastReported_ = now;
  if (listener_.statusChanged) listener_.statusChanged({now, currentVersion_});
}

}  // namespace vellora::storage
