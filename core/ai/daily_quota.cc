/*
 * Works out from an answer whether a key has spent its daily quota and stores when its rest ends,
 * the next midnight in Los Angeles. recordAnswer changes the map and restingUntil reads it under
 * one mutex. The listener runs after the lock is released, so it may query the book without
 * deadlocking.
 */
#include "ai/daily_quota.h"

#include <unicode/gregocal.h>
#include <unicode/timezone.h>

#include <chrono>
#include <memory>

#include "text/utf16.h"

namespace vellora::ai {

bool isDailyQuotaExhausted(long status, std::string_view body) {
  if (status != 429) return false;
  const std::string lower = text::toLower(body);
  return lower.find("perday") != std::string::npos || lower.find("per day") != std::string::npos ||
         lower.find("per_day") != std::string::npos;
}

std::int64_t nextPacificMidnightMs(std::int64_t nowMs) {
  UErrorCode status = U_ZERO_ERROR;
  // ICU calls that are handed a failed status do nothing, so the single check at the end covers
  // them all.
  icu::GregorianCalendar calendar(icu::TimeZone::createTimeZone("America/Los_Angeles"), status);
  calendar.setTime(static_cast<UDate>(nowMs), status);
  calendar.set(UCAL_HOUR_OF_DAY, 0);
  calendar.set(UCAL_MINUTE, 0);
  calendar.set(UCAL_SECOND, 0);
  calendar.set(UCAL_MILLISECOND, 0);
  // Adds a calendar day, not 24 hours, so the result is still midnight when the clocks change and
  // the day lasts 23 or 25 hours.
  calendar.add(UCAL_DATE, 1, status);
  const UDate midnight = calendar.getTime(status);
  // Without the zone data a day from now is the nearest safe answer.
  if (U_FAILURE(status)) return nowMs + 24LL * 60 * 60 * 1000;
  return static_cast<std::int64_t>(midnight);
}

DailyQuotaBook::DailyQuotaBook(Clock clock) : clock_(std::move(clock)) {}

void DailyQuotaBook::setChangeListener(std::function<void()> changed) { changed_ = std::move(changed); }

std::int64_t DailyQuotaBook::now() const {
  if (clock_) return clock_();
  using namespace std::chrono;
  return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

void DailyQuotaBook::recordAnswer(const std::string& key, long status, std::string_view body) {
  const bool exhausted = isDailyQuotaExhausted(status, body);
  const bool success = status >= 200 && status <= 299;
  if (!exhausted && !success) return;
  bool changed = false;
  {
    std::lock_guard lock(mutex_);
    if (exhausted) {
      const std::int64_t until = nextPacificMidnightMs(now());
      // A key already in the map keeps its old time here, so a second refusal on the same day
      // compares equal and the listener is not called again.
      auto [it, inserted] = restingUntil_.try_emplace(key, until);
      changed = inserted || it->second != until;
      it->second = until;
    } else {
      changed = restingUntil_.erase(key) > 0;
    }
  }
  if (changed && changed_) changed_();
}

std::optional<std::int64_t> DailyQuotaBook::restingUntil(const std::string& key) const {
  std::lock_guard lock(mutex_);
  const auto it = restingUntil_.find(key);
  // An expired entry stays in the map and is ignored; at exactly the stored time the key is
  // already free.
  if (it == restingUntil_.end() || it->second <= now()) return std::nullopt;
  return it->second;
}

}  // namespace vellora::ai
