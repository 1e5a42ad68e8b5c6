// Keys that used up their per-day quota, and when they may be tried again.
//
// Gemini resets per-day quotas at midnight US Pacific time. A key whose answer was a 429
// naming a per-day limit rests until the next such midnight; a later success ends the rest at
// once. Rotation skips resting keys unless every key of the pool rests (then every key is
// tried as usual). The book is kept in memory only, keyed by the key itself, so a key keeps
// its state when the pool is reordered; after a restart a resting key costs one request to be
// marked again. Thread-safe.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

namespace vellora::ai {

// True for status 429 whose body names a per-day limit (Gemini's quota ids read
// "…PerDay…"; messages may say "per day").
bool isDailyQuotaExhausted(long status, std::string_view body);

// The first midnight in America/Los_Angeles strictly after `nowMs` (ms since the epoch),
// daylight-saving time included.
std::int64_t nextPacificMidnightMs(std::int64_t nowMs);

class DailyQuotaBook {
 public:
  using Clock = std::function<std::int64_t()>;  // ms since the epoch
  explicit DailyQuotaBook(Clock clock = {});

  // Told after a key starts or ends a rest (not when a rest runs out by itself), on the
  // recording thread, outside the book's lock. REQUIRES: set before the book is used.
  void setChangeListener(std::function<void()> changed);

  // Records the answer a key got: a per-day quota marks it resting, a success clears it,
  // anything else leaves it as it is.
  void recordAnswer(const std::string& key, long status, std::string_view body);

  // When the key's rest ends, while it rests now; nullopt otherwise.
  std::optional<std::int64_t> restingUntil(const std::string& key) const;

  bool resting(const std::string& key) const { return restingUntil(key).has_value(); }

 private:
  std::int64_t now() const;

  Clock clock_;
  std::function<void()> changed_;
  mutable std::mutex mutex_;
  std::map<std::string, std::int64_t, std::less<>> restingUntil_;
};

}  // namespace vellora::ai
