// Timed sequences: C++20 coroutines owned by a component.
//
//   engine::Task Countdown() {
//     co_await engine::WaitForSeconds{1.0f};   // scaled seconds
//     co_await engine::NextFrame{};
//     co_await engine::EndOfFrame{};
//     co_await OtherStep();                    // a nested sequence runs to its end
//   }
//   StartCoroutine(Countdown());
//
// The first step runs synchronously inside StartCoroutine. Waits resume no earlier than
// the next frame (except EndOfFrame, which resumes at the end of the current frame).
// Waits in seconds follow the scaled clock, so at time scale 0 they never come due.
// A sequence ends after its last step, when its component stops its sequences, or when
// its object is deactivated or destroyed; disabling the component does not end it.
#pragma once

#include <coroutine>
#include <cstdint>
#include <memory>
#include <vector>

namespace engine {

class Behaviour;

enum class WaitKind { None, Seconds, NextFrame, EndOfFrame };

struct SequenceState;

/// A timed sequence's coroutine. Move-only; owns its frame until handed to a runner.
class Task {
 public:
  struct promise_type {
    std::coroutine_handle<> continuation;
    Task get_return_object() { return Task(std::coroutine_handle<promise_type>::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    struct FinalAwaiter {
      bool await_ready() noexcept { return false; }
      std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> h) noexcept;
      void await_resume() noexcept {}
    };
    FinalAwaiter final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception();
  };

  Task() = default;
  Task(Task&& other) noexcept : handle_(other.handle_) { other.handle_ = nullptr; }
  Task& operator=(Task&& other) noexcept;
  Task(const Task&) = delete;
  Task& operator=(const Task&) = delete;
  ~Task();

  bool valid() const { return static_cast<bool>(handle_); }
  /// Gives up ownership of the coroutine frame.
  std::coroutine_handle<promise_type> Release();

  // Awaiting a Task runs it as a nested step of the current sequence.
  bool await_ready() const noexcept { return !handle_ || handle_.done(); }
  std::coroutine_handle<> await_suspend(std::coroutine_handle<> parent) noexcept;
  void await_resume() const noexcept {}

 private:
  explicit Task(std::coroutine_handle<promise_type> h) : handle_(h) {}
  std::coroutine_handle<promise_type> handle_;
};

namespace detail {
/// Records the wait of the sequence being resumed; called by the wait awaiters.
void SuspendCurrent(std::coroutine_handle<> leaf, WaitKind kind, double seconds);
}  // namespace detail

/// Waits `seconds` of scaled game time (resumes in a later frame, even for 0).
struct WaitForSeconds {
  float seconds = 0;
  bool await_ready() const noexcept { return false; }
  void await_suspend(std::coroutine_handle<> h) const { detail::SuspendCurrent(h, WaitKind::Seconds, seconds); }
  void await_resume() const noexcept {}
};

/// Waits until the next frame's sequence phase (right after the per-frame updates).
struct NextFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(std::coroutine_handle<> h) const { detail::SuspendCurrent(h, WaitKind::NextFrame, 0); }
  void await_resume() const noexcept {}
};

/// Waits until the end of the current frame, after rendering (also at time scale 0).
struct EndOfFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(std::coroutine_handle<> h) const { detail::SuspendCurrent(h, WaitKind::EndOfFrame, 0); }
  void await_resume() const noexcept {}
};

/// Names one running sequence, to stop it.
struct SequenceHandle {
  std::uint64_t id = 0;
  explicit operator bool() const { return id != 0; }
};

/// Every live sequence of one world, resumed in the order they were started.
class SequenceRunner {
 public:
  SequenceRunner();
  ~SequenceRunner();
  SequenceRunner(const SequenceRunner&) = delete;
  SequenceRunner& operator=(const SequenceRunner&) = delete;

  /// Runs the first step of `task` now; the sequence lives on if it waits.
  SequenceHandle Start(Behaviour* owner, Task task, std::int64_t frame, double now);
  /// Resumes sequences waiting for the next frame or for seconds that are due at `now`.
  void ResumeDue(std::int64_t frame, double now);
  /// Resumes sequences waiting for the end of the frame.
  void ResumeEndOfFrame(std::int64_t frame, double now);
  void Stop(SequenceHandle handle);
  /// Ends every sequence of `owner`.
  void StopAll(const Behaviour* owner);
  /// Live sequences of `owner` (or of everyone when null).
  int Count(const Behaviour* owner = nullptr) const;

 private:
  void Resume(SequenceState& s, std::int64_t frame, double now);
  void Finish(SequenceState& s);
  void Compact();

  std::vector<std::unique_ptr<SequenceState>> sequences_;
  std::uint64_t nextId_ = 1;
  int depth_ = 0;  // nesting of Resume calls; compaction waits until it is 0
};

}  // namespace engine
