/*
 * Drives coroutines in steps, each running from one wait to the next. `Resume` publishes the
 * running sequence and its clock in globals, and a wait inside the step calls `SuspendCurrent`,
 * which records there what to wait for and where to continue. `ResumeDue` and `ResumeEndOfFrame`
 * later pick the sequences whose wait is over. Ended sequences are only marked, and are erased
 * once no step or pass is active. The globals have no locking, so all runners must be used from
 * one thread.
 */
#include "engine/script/sequence.h"

#include <algorithm>
#include <exception>
#include <string>

#include "engine/core/log.h"

namespace engine {

struct SequenceState {
  const Behaviour* owner = nullptr;
  std::uint64_t id = 0;
  std::coroutine_handle<Task::promise_type> root;
  std::coroutine_handle<> leaf;  // the innermost coroutine, where the sequence waits
  WaitKind wait = WaitKind::None;
  double due = 0;                   // scaled time at which a seconds wait is over
  std::int64_t waitFrame = 0;       // frame in which the wait began
  // Compared with the current pass number, so a wait begun during a pass is not resumed by that
  // same pass.
  std::uint64_t waitPhase = 0;      // resume phase in which the wait began
  bool running = false;
  // Set when a sequence is stopped during its own step; `Resume` ends it once the step returns.
  bool cancelled = false;
  bool finished = false;
};

namespace {

// The sequence whose step is running, and the clock it sees. Every sequence resumed in
// one phase sees the same "now".
SequenceState* g_current = nullptr;
double g_now = 0;
std::int64_t g_frame = 0;
// Only grows, and unlike the other globals is not restored after a nested step.
std::uint64_t g_phase = 0;

// Slack for comparing clocks built by summing frame times.
constexpr double kClockSlack = 1e-9;

}  // namespace

std::coroutine_handle<> Task::promise_type::FinalAwaiter::await_suspend(
    std::coroutine_handle<promise_type> h) noexcept {
  // A nested task hands control straight back to its awaiting parent. A root has no parent, so the
  // no-op coroutine returns control to `Resume`. The finished frame stays suspended until its
  // owner destroys it.
  std::coroutine_handle<> next = h.promise().continuation;
  return next ? next : std::noop_coroutine();
}

// Logs the error and lets the coroutine reach its final suspend, so a failed nested task ends
// alone and its parent carries on after the `co_await`.
void Task::promise_type::unhandled_exception() {
  try {
    throw;
  } catch (const std::exception& e) {
    LogError(std::string("a timed sequence ended with an error: ") + e.what());
  } catch (...) {
    LogError("a timed sequence ended with an unknown error");
  }
}

Task& Task::operator=(Task&& other) noexcept {
  if (this != &other) {
    if (handle_) handle_.destroy();
    handle_ = other.handle_;
    other.handle_ = nullptr;
  }
  return *this;
}

Task::~Task() {
  if (handle_) handle_.destroy();
}

// Whoever receives the handle must destroy the frame, as this task's destructor no longer does.
std::coroutine_handle<Task::promise_type> Task::Release() {
  auto h = handle_;
  handle_ = nullptr;
  return h;
}

std::coroutine_handle<> Task::await_suspend(std::coroutine_handle<> parent) noexcept {
  // Returning the handle starts the child at once, within the parent's step. If the child waits,
  // its own handle becomes the leaf, so the next resume enters the child rather than the parent.
  handle_.promise().continuation = parent;
  return handle_;
}

namespace detail {
void SuspendCurrent(std::coroutine_handle<> leaf, WaitKind kind, double seconds) {
  SequenceState* s = g_current;
  if (s == nullptr) {
    LogError("a timed sequence waited outside of a sequence runner; it will not resume");
    return;
  }
  s->leaf = leaf;
  s->wait = kind;
  s->due = g_now + seconds;
  s->waitFrame = g_frame;
  s->waitPhase = g_phase;
}
}  // namespace detail

SequenceRunner::SequenceRunner() = default;

SequenceRunner::~SequenceRunner() {
  for (auto& s : sequences_) {
    if (s->root) s->root.destroy();
  }
}

SequenceHandle SequenceRunner::Start(Behaviour* owner, Task task, std::int64_t frame, double now) {
  auto state = std::make_unique<SequenceState>();
  state->owner = owner;
  state->id = nextId_++;
  state->root = task.Release();
  state->leaf = state->root;
  // An empty task yields a handle with id 0, which tests false.
  if (!state->root) return {};
  SequenceState& s = *state;
  // Read before compaction: a sequence that ends in its first step is freed by it.
  const std::uint64_t id = s.id;
  sequences_.push_back(std::move(state));
  ++g_phase;
  Resume(s, frame, now);
  if (depth_ == 0) Compact();
  return {id};
}

void SequenceRunner::Resume(SequenceState& s, std::int64_t frame, double now) {
  // Steps nest when a running sequence starts another, so the outer sequence and its clock are
  // saved here and put back afterwards.
  SequenceState* outer = g_current;
  double outerNow = g_now;
  std::int64_t outerFrame = g_frame;
  g_current = &s;
  g_now = now;
  g_frame = frame;
  s.running = true;
  // Cleared so that after the step a value other than `None` means a new wait was recorded.
  s.wait = WaitKind::None;
  ++depth_;
  s.leaf.resume();
  --depth_;
  s.running = false;
  g_current = outer;
  g_now = outerNow;
  g_frame = outerFrame;
  // A step that ends without waiting has reached the end of the sequence.
  if (s.cancelled || s.root.done() || s.wait == WaitKind::None) Finish(s);
}

void SequenceRunner::Finish(SequenceState& s) {
  if (s.root) {
    // Nested tasks live in their parent's frame, so destroying the root also frees them. The
    // coroutine must be suspended at this point.
    s.root.destroy();
    s.root = nullptr;
  }
  s.finished = true;
}

void SequenceRunner::ResumeDue(std::int64_t frame, double now) {
  std::uint64_t phase = ++g_phase;
  ++depth_;
  // A resumed step may start sequences and grow the vector, so this loops by index. The reference
  // stays good because each state is allocated separately and nothing is erased while `depth_` is
  // above 0.
  for (std::size_t i = 0; i < sequences_.size(); ++i) {
    SequenceState& s = *sequences_[i];
    // If this pass is 7 and a step starts another sequence, the counter moves to 8; later waits
    // record 8 and are still skipped. The frame test holds a wait begun in frame 10 until frame
    // 11.
    if (s.finished || s.running || s.waitPhase >= phase || s.waitFrame >= frame) continue;
    // The slack lets a wait due at 1.0 end when summed frame times give 0.9999999999.
    bool due = s.wait == WaitKind::NextFrame || (s.wait == WaitKind::Seconds && now + kClockSlack >= s.due);
    if (due) Resume(s, frame, now);
  }
  --depth_;
  if (depth_ == 0) Compact();
}

void SequenceRunner::ResumeEndOfFrame(std::int64_t frame, double now) {
  std::uint64_t phase = ++g_phase;
  ++depth_;
  for (std::size_t i = 0; i < sequences_.size(); ++i) {
    SequenceState& s = *sequences_[i];
    // No frame test here, so a wait begun earlier in this frame ends now, while one begun during
    // this pass stays for the next.
    if (s.finished || s.running || s.wait != WaitKind::EndOfFrame || s.waitPhase >= phase) continue;
    Resume(s, frame, now);
  }
  --depth_;
  if (depth_ == 0) Compact();
}

void SequenceRunner::Stop(SequenceHandle handle) {
  for (auto& s : sequences_) {
    if (s->id != handle.id || s->finished) continue;
    if (s->running) {
      // A frame that is executing cannot be destroyed, so the stop takes effect when its step
      // returns.
      s->cancelled = true;
    } else {
      Finish(*s);
    }
  }
  if (depth_ == 0) Compact();
}

void SequenceRunner::StopAll(const Behaviour* owner) {
  for (auto& s : sequences_) {
    if (s->owner != owner || s->finished) continue;
    if (s->running) {
      s->cancelled = true;
    } else {
      Finish(*s);
    }
  }
  if (depth_ == 0) Compact();
}

int SequenceRunner::Count(const Behaviour* owner) const {
  int n = 0;
  for (const auto& s : sequences_) {
    // A cancelled sequence still inside its step no longer counts.
    if (!s->finished && !s->cancelled && (owner == nullptr || s->owner == owner)) ++n;
  }
  return n;
}

// Call only at depth 0, as active steps and passes hold references into the list.
void SequenceRunner::Compact() {
  std::erase_if(sequences_, [](const std::unique_ptr<SequenceState>& s) { return s->finished; });
}

}  // namespace engine
