/*
 * Steps an animator through its states. Update scales the frame time and passes it to Advance,
 * which moves the state's time on, runs the events it passed and then takes at most one
 * transition. Every change of state goes through Enter, which raises `entries_`. A handler run by
 * an event may call Play or destroy the animator, so after running events the code compares
 * `entries_` with its earlier value and checks a Ref to itself before it touches a member again.
 */
#include "engine/ui/animator.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/world.h"

namespace engine {

LIMO_REGISTER(Animator)

void Animator::Reflect(TypeBuilder<Animator>& t) {
  t.Field("controllerName", &Animator::controllerName)
      .Field("parameters", &Animator::parameters)
      .Field("states", &Animator::states)
      .Field("defaultState", &Animator::defaultState)
      .Field("speed", &Animator::speed)
      .Field("ignoreTimeScale", &Animator::ignoreTimeScale)
      .Method("Play", &Animator::Play)
      .Method("SetTrue", &Animator::SetTrue)
      .Method("SetFalse", &Animator::SetFalse);
}

namespace {
// A frame much longer than a very short looping state would otherwise loop for ever.
constexpr int kMaxLoopsPerFrame = 64;
}  // namespace

void Animator::SetBool(std::string_view name, bool value) {
  for (auto& p : parameters) {
    if (p.name == name) {
      p.value = value;
      return;
    }
  }
  parameters.push_back({std::string(name), value});
}

// The pointer leads into `parameters` and holds only until that vector changes; SetBool may grow
// it.
const AnimatorParameter* Animator::FindParameter(std::string_view name) const {
  for (const auto& p : parameters) {
    if (p.name == name) return &p;
  }
  return nullptr;
}

bool Animator::GetBool(std::string_view name) const {
  if (const AnimatorParameter* p = FindParameter(name)) return p->value;
  if (std::find(warnedUnknown_.begin(), warnedUnknown_.end(), name) == warnedUnknown_.end()) {
    warnedUnknown_.emplace_back(name);
    LogWarning("animator on '" + gameObject().name + "' has no parameter '" + std::string(name) + "'");
  }
  return false;
}

int Animator::FindState(std::string_view name) const {
  for (std::size_t i = 0; i < states.size(); ++i) {
    if (states[i].name == name) return static_cast<int>(i);
  }
  return -1;
}

void Animator::Play(std::string_view stateName) {
  int index = FindState(stateName);
  if (index < 0) {
    LogWarning("animator on '" + gameObject().name + "' has no state '" + std::string(stateName) + "'");
    return;
  }
  Enter(index);
}

std::string_view Animator::currentState() const {
  // `states` is a public field and may have shrunk since the state was entered, so the index is
  // checked again.
  if (current_ < 0 || static_cast<std::size_t>(current_) >= states.size()) return {};
  return states[static_cast<std::size_t>(current_)].name;
}

void Animator::EnterDefault() {
  // `current_` stays negative here, so Advance tries again on its next call and picks up states
  // added later.
  if (states.empty()) return;
  int index = defaultState.empty() ? 0 : FindState(defaultState);
  if (index < 0) {
    LogWarning("animator on '" + gameObject().name + "': default state '" + defaultState +
               "' does not exist; starting in '" + states.front().name + "'");
    index = 0;
  }
  Enter(index);
}

// Entering the current state again restarts it too. The fields are set before the events run: a
// handler at time 0 may call Play, and the values of that inner Enter must be the ones that
// remain.
void Animator::Enter(int index) {
  current_ = index;
  stateTime_ = 0;
  completed_ = false;
  ++entries_;
  RunEvents(0, 0, true);
}

void Animator::RunEvents(float after, float upTo, bool includeStart) {
  if (current_ < 0 || static_cast<std::size_t>(current_) >= states.size()) return;
  // The due events are copied out first, since a handler may change `states` while the list runs.
  std::vector<AnimatorEvent> due;
  for (const AnimatorEvent& e : states[static_cast<std::size_t>(current_)].events) {
    // The open start keeps an event from running twice: with frames ending at 0.5 and 0.6, an
    // event at 0.5 runs in the first only. With `includeStart`, `after` is ignored.
    bool inside = includeStart ? e.time <= upTo : (e.time > after && e.time <= upTo);
    if (inside) due.push_back(e);
  }
  // Stable, so events with equal times run in the order they are listed.
  std::stable_sort(due.begin(), due.end(), [](const AnimatorEvent& a, const AnimatorEvent& b) { return a.time < b.time; });
  int entries = entries_;
  Ref<Animator> self(this);
  for (const AnimatorEvent& e : due) {
    MethodBinding call = e.call;
    if (!call.target) call.target = &gameObject();
    call.Invoke();
    // An event that destroyed the animator or moved it to another state ends the list.
    if (!self || entries_ != entries) return;
  }
}

void Animator::Advance(float seconds) {
  if (current_ < 0) EnterDefault();
  if (current_ < 0) return;
  Ref<Animator> self(this);
  int entries = entries_;
  // Without time to add (a speed of 0), the state stands still, but its transitions are still
  // checked below.
  if (seconds > 0) {
    const AnimatorState& state = states[static_cast<std::size_t>(current_)];
    // Copied because the handlers run below may change `states` and leave the reference dangling.
    float length = state.length;
    bool loop = state.loop;
    float previous = stateTime_;
    float t = previous + seconds;
    if (length <= 0) {
      completed_ = true;
    } else {
      // Each pass plays up to the state's end or to `t`. With length 1, time 0.75 and 1.5 seconds
      // to add, `t` is 2.25: the passes run (0.75, 1], (0, 1] and (0, 0.25], with the events at
      // time 0 before the second and third, and the time ends at 0.25.
      for (int loops = 0;; ++loops) {
        RunEvents(previous, std::min(t, length), false);
        if (!self || entries_ != entries) return;
        if (t < length || !loop) {
          // A state that does not loop rests at its length, so later frames cover an empty span
          // and its last events do not repeat.
          stateTime_ = std::min(t, length);
          if (t >= length) completed_ = true;
          break;
        }
        completed_ = true;
        t -= length;
        previous = 0;
        // Past the limit the rest of the frame's time is dropped and the state stands at its
        // start.
        if (loops >= kMaxLoopsPerFrame) {
          stateTime_ = 0;
          break;
        }
        RunEvents(0, 0, true);
        if (!self || entries_ != entries) return;
      }
    }
  }
  std::vector<AnimatorTransition> transitions = states[static_cast<std::size_t>(current_)].transitions;
  for (const AnimatorTransition& tr : transitions) {
    const AnimatorParameter* p = tr.parameter.empty() ? nullptr : FindParameter(tr.parameter);
    // `completed_` stays true through later loops until Enter clears it. A parameter the animator
    // lacks never holds, not even against false.
    bool holds = tr.parameter.empty() ? completed_ : (p != nullptr && p->value == tr.value);
    if (!holds) continue;
    int index = FindState(tr.to);
    if (index < 0) {
      if (std::find(warnedUnknown_.begin(), warnedUnknown_.end(), tr.to) == warnedUnknown_.end()) {
        warnedUnknown_.push_back(tr.to);
        LogWarning("animator on '" + gameObject().name + "': a transition leads to the missing state '" + tr.to + "'");
      }
      // A missing target does not block the transitions listed after it.
      continue;
    }
    Enter(index);
    // Enter may have run a handler that destroyed the animator, so nothing may follow it here.
    return;
  }
}

void Animator::OnEnable() {
  // Only an animator that has no state yet starts one; enabling it again carries on in the state
  // and at the time it had.
  if (current_ < 0) EnterDefault();
}

void Animator::Update() {
  World* w = world();
  if (w == nullptr) return;
  float dt = ignoreTimeScale ? w->time().unscaledDeltaTime : w->time().deltaTime;
  Advance(dt * speed);
}

}  // namespace engine
