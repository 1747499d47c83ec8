// An animator: a small state machine driven by boolean parameters, with events at
// times in each state. It plays no clips itself; states have a length, and events
// (method bindings) at times within it do the work: show a part, move on a pop-up,
// call a component.
//
// The animator starts in its first state (or `defaultState`). Each frame the state's
// time advances by the frame time × `speed`; the events whose time was passed run in
// time order (an event at time 0 runs on entering the state); a looping state starts
// its time again at its length, running its events again. Then the state's transitions
// are checked in order: the first that holds moves to its state, which starts at time
// 0. A transition holds when its parameter has its value, or, without a parameter, once
// the state has run its whole length. Only one transition is taken per frame.
//
// A binding without a target calls the animator's own object.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/script/binding.h"

namespace engine {

struct AnimatorParameter {
  std::string name;
  bool value = false;

  void VisitFields(FieldVisitor& v) {
    VisitField(v, "name", name);
    VisitField(v, "value", value);
  }
};

struct AnimatorTransition {
  /// The state moved to.
  std::string to;
  /// The parameter tested; empty: taken once the state has run its whole length.
  std::string parameter;
  bool value = true;

  void VisitFields(FieldVisitor& v) {
    VisitField(v, "to", to);
    VisitField(v, "parameter", parameter);
    VisitField(v, "value", value);
  }
};

struct AnimatorEvent {
  /// Seconds into the state.
  float time = 0;
  MethodBinding call;

  void VisitFields(FieldVisitor& v) {
    VisitField(v, "time", time);
    VisitField(v, "call", call);
  }
};

struct AnimatorState {
  std::string name;
  /// Length in seconds.
  float length = 1.0f;
  bool loop = true;
  std::vector<AnimatorTransition> transitions;
  std::vector<AnimatorEvent> events;

  void VisitFields(FieldVisitor& v) {
    VisitField(v, "name", name);
    VisitField(v, "length", length);
    VisitField(v, "loop", loop);
    VisitField(v, "transitions", transitions);
    VisitField(v, "events", events);
  }
};

class Animator final : public Behaviour {
  LIMO_COMPONENT(Animator, Behaviour);

 public:
  /// Name of the animation set, as game code compares it ("Civilian").
  std::string controllerName;
  std::vector<AnimatorParameter> parameters;
  std::vector<AnimatorState> states;
  /// The state to start in; empty: the first state.
  std::string defaultState;
  /// Multiplier of the frame time.
  float speed = 1.0f;
  /// Follows real time (true) or the game's scaled time.
  bool ignoreTimeScale = false;

  /// Sets a parameter, adding it when the animator has none of that name.
  void SetBool(std::string_view name, bool value);
  /// A parameter's value; false (logged once) for an unknown name.
  bool GetBool(std::string_view name) const;
  /// SetBool(name, true) and SetBool(name, false), for bindings (one argument).
  void SetTrue(std::string_view name) { SetBool(name, true); }
  void SetFalse(std::string_view name) { SetBool(name, false); }
  /// Moves to the state of `name` at time 0 now; logged and ignored when there is none.
  void Play(std::string_view stateName);
  /// The current state's name; empty when the animator has no states.
  std::string_view currentState() const;
  /// Seconds spent in the current state (within the current loop).
  float stateTime() const { return stateTime_; }
  /// Advances by `seconds` of animation time (what Update does with the frame time).
  void Advance(float seconds);

  void OnEnable() override;
  void Update() override;

 private:
  void EnterDefault();
  void Enter(int index);
  // Runs the current state's events timed in (after, upTo], or in [0, upTo] with
  // `includeStart`, in time order.
  void RunEvents(float after, float upTo, bool includeStart);
  int FindState(std::string_view name) const;
  const AnimatorParameter* FindParameter(std::string_view name) const;

  int current_ = -1;
  float stateTime_ = 0;
  bool completed_ = false;  // the current state has run its whole length once
  int entries_ = 0;         // states entered so far: tells an event that changed state
  mutable std::vector<std::string> warnedUnknown_;
};

}  // namespace engine
