// Calls by name: a component's registered method scheduled after a delay in scaled
// seconds, once or repeating. Due calls run after the timed sequences of the frame.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/object.h"

namespace engine {

class Component;

class InvokeScheduler {
 public:
  /// Schedules `method` on `target` at `now + delay`, then every `period` seconds when
  /// `period` is positive (a period of 0 or less means once).
  void Schedule(Component* target, std::string_view method, double now, std::int64_t frame, float delay,
                float period);
  /// Cancels the calls of `method` on `target`; every call on it when `method` is empty.
  void Cancel(const Component* target, std::string_view method);
  bool IsScheduled(const Component* target, std::string_view method) const;
  /// Runs every call due at `now` that was scheduled before `frame`.
  void RunDue(std::int64_t frame, double now);
  std::size_t size() const { return calls_.size(); }

 private:
  struct Call {
    Ref<Component> target;
    const Component* key;  // identity for cancelling, valid while target is alive
    std::string method;
    double due;
    double period;
    std::int64_t frame;
    bool cancelled = false;
  };
  std::vector<Call> calls_;
  bool running_ = false;
};

}  // namespace engine
