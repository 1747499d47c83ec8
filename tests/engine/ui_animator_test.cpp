// Animators: boolean parameters moving between states, events at times in a state,
// loops and states that hand over when they end.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/animator.h"
#include "support/test_world.h"

namespace ui_animator_test {

// Steps an animator by hand and checks which state it is in, how far into it, and which events
// have run. The log component sits on the same object as the animator, so an event without a
// target finds its Note method there by name. Each test fills the animator's states first, then
// advances time and takes the notes, which empties the log for the next check.
class AnimLog : public engine::Behaviour {
  LIMO_COMPONENT(AnimLog, engine::Behaviour);

 public:
  std::vector<std::string> notes;
  void Note(std::string what) { notes.push_back(std::move(what)); }
};

LIMO_REGISTER(AnimLog)
void AnimLog::Reflect(engine::TypeBuilder<AnimLog>& t) { t.Method("Note", &AnimLog::Note); }

namespace {

using engine::Animator;
using engine::AnimatorEvent;
using engine::AnimatorState;
using engine::AnimatorTransition;
using limo::testing::TestWorld;
using Notes = std::vector<std::string>;

// Names the method as text, so the string must match the name given to t.Method in Reflect. The
// time counts from the start of the state, not of the test.
AnimatorEvent At(float time, const std::string& note) {
  AnimatorEvent e;
  e.time = time;
  e.call.method = "Note";
  e.call.arg = engine::ArgKind::String;
  e.call.stringArg = note;
  return e;  // no target: the animator's own object
}

class AnimatorTest : public ::testing::Test {
 protected:
  AnimatorTest() {
    passenger = tw->CreateObject("Male");
    log = passenger->AddComponent<AnimLog>();
    animator = passenger->AddComponent<Animator>();
  }
  // Swapping with an empty vector clears the log as it is read, so each expectation covers just
  // the calls since the last take.
  Notes TakeNotes() {
    Notes out;
    out.swap(log->notes);
    return out;
  }
  // The world is declared first because the constructor body makes its objects through it.
  TestWorld tw;
  engine::GameObject* passenger;
  AnimLog* log;
  Animator* animator;
};

TEST_F(AnimatorTest, BoolParameterMovesBetweenStates) {
  // The fields are name, length, whether it loops, transitions and events. A transition holds its
  // target, the parameter and the value that triggers it.
  AnimatorState idle{"Idle", 1.0f, true, {AnimatorTransition{"Walk", "CanWalk", true}}, {At(0, "idle")}};
  AnimatorState walk{"Walk", 0.8f, true, {AnimatorTransition{"Idle", "CanWalk", false}}, {At(0, "walk")}};
  animator->states = {idle, walk};
  animator->Advance(0.1f);
  EXPECT_EQ(animator->currentState(), "Idle");
  EXPECT_EQ(TakeNotes(), Notes{"idle"}) << "an event at 0 runs on entering";
  animator->SetBool("CanWalk", true);
  EXPECT_TRUE(animator->GetBool("CanWalk"));
  animator->Advance(0.1f);
  EXPECT_EQ(animator->currentState(), "Walk");
  // The step that changes state is not also spent in the new one: after advancing 0.1 the time in
  // Walk is still 0.
  EXPECT_FLOAT_EQ(animator->stateTime(), 0);
  animator->Advance(0.1f);
  EXPECT_EQ(animator->currentState(), "Walk") << "stays while the parameter holds";
  animator->SetBool("CanWalk", false);
  animator->Advance(0);
  EXPECT_EQ(animator->currentState(), "Idle") << "moves even on a paused frame";
  EXPECT_EQ(TakeNotes(), (Notes{"walk", "idle"}));
}

TEST_F(AnimatorTest, UnknownParametersReadFalseAndSettingOneAddsIt) {
  EXPECT_FALSE(animator->GetBool("CanWalk"));
  EXPECT_FALSE(animator->GetBool("CanWalk"));
  // Two reads of the same missing parameter leave one line in the log, so polling each frame does
  // not flood it.
  EXPECT_EQ(tw.log().Count("no parameter 'CanWalk'"), 1);
  animator->SetBool("CanWalk", true);
  EXPECT_TRUE(animator->GetBool("CanWalk"));
  ASSERT_EQ(animator->parameters.size(), 1u);
}

TEST_F(AnimatorTest, EventsRunWhenTheirTimeIsPassedAndAgainEachLoop) {
  // The events are listed backwards on purpose: they must run in order of time, not in list order.
  animator->states = {AnimatorState{"Wave", 1.0f, true, {}, {At(1.0f, "end"), At(0.5f, "half"), At(0, "start")}}};
  animator->Advance(0.6f);
  EXPECT_EQ(TakeNotes(), (Notes{"start", "half"}));
  animator->Advance(0.3f);
  EXPECT_TRUE(TakeNotes().empty());
  // From 0.9 this reaches 1.2: the event at 1.0 runs, the state wraps to 0, its start event runs
  // again, and 0.2 is left over.
  animator->Advance(0.3f);
  EXPECT_EQ(TakeNotes(), (Notes{"end", "start"})) << "the loop ends and begins again";
  EXPECT_NEAR(animator->stateTime(), 0.2f, 1e-5f);
  // One long step must not skip loops: from 0.2 it passes 0.5, 1.0 and the restart twice over and
  // ends at 0.2 again.
  animator->Advance(2.0f);
  EXPECT_EQ(TakeNotes(), (Notes{"half", "end", "start", "half", "end", "start"}));
}

TEST_F(AnimatorTest, StateThatEndsHandsOverWithoutAParameter) {
  // An empty parameter name makes the transition wait for the end of the state. The event at 0.5
  // lies exactly on that end and must still run before Idle is entered.
  AnimatorState intro{"Intro", 0.5f, false, {AnimatorTransition{"Idle", "", true}}, {At(0.5f, "intro done")}};
  AnimatorState idle{"Idle", 1.0f, true, {}, {At(0, "idle")}};
  animator->states = {intro, idle};
  animator->Advance(0.4f);
  EXPECT_EQ(animator->currentState(), "Intro");
  animator->Advance(0.4f);
  EXPECT_EQ(animator->currentState(), "Idle");
  EXPECT_EQ(TakeNotes(), (Notes{"intro done", "idle"}));
}

TEST_F(AnimatorTest, UpdateFollowsTheGameClockAndStopsWhenDisabled) {
  animator->states = {AnimatorState{"Walk", 10.0f, true, {}, {}}};
  // Three frames of 0.1 at double speed give 0.6. The length of 10 keeps the loop from wrapping
  // the time.
  animator->speed = 2.0f;
  tw.Frames(3, 0.1f);
  EXPECT_NEAR(animator->stateTime(), 0.6f, 1e-5f);
  tw->time().timeScale = 0;
  tw.Frames(3, 0.1f);
  EXPECT_NEAR(animator->stateTime(), 0.6f, 1e-5f) << "game time stands still";
  // The clock runs again, so the disabled component is now the one thing that can hold the time at
  // 0.6.
  tw->time().timeScale = 1;
  animator->SetEnabled(false);
  tw.Frames(3, 0.1f);
  EXPECT_NEAR(animator->stateTime(), 0.6f, 1e-5f);
}

TEST_F(AnimatorTest, DefaultStateAndPlayByName) {
  animator->states = {AnimatorState{"Idle", 1, true, {}, {}}, AnimatorState{"Sit", 1, true, {}, {At(0, "sit")}}};
  animator->defaultState = "Sit";
  animator->Advance(0.1f);
  EXPECT_EQ(animator->currentState(), "Sit");
  animator->Play("Idle");
  EXPECT_EQ(animator->currentState(), "Idle");
  // An unknown name leaves the current state alone and logs a line.
  animator->Play("Dance");
  EXPECT_EQ(animator->currentState(), "Idle");
  EXPECT_TRUE(tw.log().Contains("no state 'Dance'"));
  animator->CallMethod("Play", std::string("Sit"));
  EXPECT_EQ(animator->currentState(), "Sit") << "callable by name from bindings";
}

}  // namespace
}  // namespace ui_animator_test
