/*
 * Keeps a list of delayed and repeating calls and makes the due ones in RunDue. Cancelled and
 * used-up calls are only marked during a run and erased after it, which keeps indices valid while
 * called methods schedule or cancel others.
 */
#include "engine/script/invoke.h"

#include <algorithm>

#include "engine/core/component.h"

namespace engine {
namespace {
// Lets a call count as due when rounding leaves the clock a hair short of its time.
constexpr double kClockSlack = 1e-9;
}

void InvokeScheduler::Schedule(Component* target, std::string_view method, double now, std::int64_t frame,
                               float delay, float period) {
  // A negative delay counts as 0, and a period of 0 or less means a single call.
  calls_.push_back(Call{Ref<Component>(target), target, std::string(method), now + std::max(delay, 0.0f),
                        period > 0 ? static_cast<double>(period) : 0.0, frame});
}

void InvokeScheduler::Cancel(const Component* target, std::string_view method) {
  for (Call& c : calls_) {
    if (c.key == target && (method.empty() || c.method == method)) c.cancelled = true;
  }
  if (!running_) std::erase_if(calls_, [](const Call& c) { return c.cancelled; });
}

bool InvokeScheduler::IsScheduled(const Component* target, std::string_view method) const {
  return std::any_of(calls_.begin(), calls_.end(), [&](const Call& c) {
    return !c.cancelled && c.key == target && c.target && (method.empty() || c.method == method);
  });
}

void InvokeScheduler::RunDue(std::int64_t frame, double now) {
  running_ = true;
  // Index loop: calls may schedule or cancel others while they run.
  for (std::size_t i = 0; i < calls_.size(); ++i) {
    if (calls_[i].cancelled) continue;
    if (!calls_[i].target) {
      calls_[i].cancelled = true;
      continue;
    }
    // A call waits for a frame after the one it was scheduled in, so a method that reschedules
    // itself with no delay cannot keep this loop going.
    if (calls_[i].frame >= frame || now + kClockSlack < calls_[i].due) continue;
    Component* target = calls_[i].target.get();
    // Copied, since the method may schedule more calls and move the list's storage.
    std::string method = calls_[i].method;
    if (calls_[i].period > 0) {
      // Catch up at most one period per frame, like a timer that fires once per tick.
      calls_[i].due += calls_[i].period;
      // With period 1, due 2 and now 5.5, due becomes 3, still in the past, so it moves to 6.5 and
      // the missed calls are dropped.
      if (calls_[i].due + kClockSlack < now) calls_[i].due = now + calls_[i].period;
    } else {
      calls_[i].cancelled = true;
    }
    target->CallMethod(method);
  }
  running_ = false;
  std::erase_if(calls_, [](const Call& c) { return c.cancelled; });
}

}  // namespace engine
