// Timed sequences, calls by name and messages: when they run, when they stop.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/world.h"
#include "support/test_world.h"

namespace sequence_test {

// Offers sequences that wait in different ways, and plain methods for calls by name. Each leaves a
// trace in steps, ticks or lastArg, so tests can tell how often and in what order things ran.
class Sequencer : public engine::Behaviour {
  LIMO_COMPONENT(Sequencer, engine::Behaviour);

 public:
  std::vector<std::string> steps;
  int ticks = 0;
  int lastArg = 0;

  // The text comes from std::to_string, which writes six decimals: 1.0f gives "after 1.000000",
  // the string that the tests look for.
  engine::Task WaitSeconds(float s) {
    steps.push_back("begin");
    co_await engine::WaitForSeconds{s};
    steps.push_back("after " + std::to_string(s));
  }
  // Counts once at the start and once per frame after that, so three frames give 4. It never ends
  // by itself; something outside must stop it.
  engine::Task EveryFrame() {
    for (;;) {
      ++ticks;
      co_await engine::NextFrame{};
    }
  }
  engine::Task EndOfFrames() {
    for (;;) {
      co_await engine::EndOfFrame{};
      steps.push_back("eof");
    }
  }
  engine::Task Inner() {
    steps.push_back("inner");
    co_await engine::WaitForSeconds{0.1f};
    steps.push_back("inner done");
  }
  // Awaiting the inner task holds this one back until Inner has finished, including its wait.
  engine::Task Outer() {
    co_await Inner();
    steps.push_back("outer done");
  }
  void Tick() { ++ticks; }
  void Take(int v) { lastArg = v; }
  void DeactivateSelf() { gameObject().SetActive(false); }
  // Left out of Reflect, so that a test can name a method the registry does not know.
  void Unregistered() {}
};

LIMO_REGISTER(Sequencer)
void Sequencer::Reflect(engine::TypeBuilder<Sequencer>& t) {
  t.Method("Tick", &Sequencer::Tick).Method("Take", &Sequencer::Take).Method("DeactivateSelf", &Sequencer::DeactivateSelf);
}

namespace {

using limo::testing::TestWorld;

// The world owns the object and its component, so both pointers are good only until a test
// destroys them.
class SequenceTest : public ::testing::Test {
 protected:
  SequenceTest() {
    obj = w->CreateObject("seq");
    s = obj->AddComponent<Sequencer>();
  }
  TestWorld w;
  engine::GameObject* obj;
  Sequencer* s;
};

TEST_F(SequenceTest, FirstStepRunsAtOnceAndSecondsFollowScaledTime) {
  s->StartCoroutine(s->WaitSeconds(1.0f));
  EXPECT_EQ(s->steps, (std::vector<std::string>{"begin"}));
  // Stops short of one second and then goes just past it (0.95, then 1.05), so rounding in the
  // summed frame times cannot decide the result.
  w.Seconds(0.95f);
  EXPECT_EQ(s->steps.size(), 1u);
  w.Seconds(0.1f);
  EXPECT_EQ(s->steps.back(), "after 1.000000");
  EXPECT_EQ(w->sequences().Count(s), 0);
}

TEST_F(SequenceTest, TimeScaleZeroHoldsSecondsButNotEndOfFrame) {
  w->time().timeScale = 0;
  s->StartCoroutine(s->WaitSeconds(1.0f));
  s->StartCoroutine(s->EndOfFrames());
  w.Seconds(5);
  EXPECT_EQ(std::count(s->steps.begin(), s->steps.end(), "after 1.000000"), 0);
  // Five seconds at 60 frames a second make 300 ends of frame, even though scaled time stands
  // still.
  EXPECT_EQ(std::count(s->steps.begin(), s->steps.end(), "eof"), 300);
  w->time().timeScale = 1;
  w.Seconds(1.05f);
  EXPECT_EQ(std::count(s->steps.begin(), s->steps.end(), "after 1.000000"), 1);
}

TEST_F(SequenceTest, ZeroSecondsAndNextFrameResumeInTheNextFrame) {
  s->StartCoroutine(s->EveryFrame());
  EXPECT_EQ(s->ticks, 1);
  w.Frames(1);
  EXPECT_EQ(s->ticks, 2);
  s->StartCoroutine(s->WaitSeconds(0));
  // Only "begin" so far: a wait of zero seconds still gives up the rest of this frame.
  EXPECT_EQ(s->steps.size(), 1u);
  w.Frames(1);
  EXPECT_EQ(s->steps.size(), 2u);
}

TEST_F(SequenceTest, DeactivatingEndsSequencesDisablingDoesNot) {
  s->StartCoroutine(s->EveryFrame());
  s->SetEnabled(false);
  w.Frames(3);
  // One tick at the start and three frames.
  EXPECT_EQ(s->ticks, 4) << "a disabled component's sequence goes on";
  obj->SetActive(false);
  // Checked without running a frame, so the sequence must be dropped within SetActive itself.
  EXPECT_EQ(w->sequences().Count(s), 0);
  obj->SetActive(true);
  w.Frames(3);
  EXPECT_EQ(s->ticks, 4) << "reactivation does not bring it back";
}

TEST_F(SequenceTest, StartingOnInactiveObjectIsRefusedWithALogLine) {
  obj->SetActive(false);
  s->StartCoroutine(s->EveryFrame());
  // Not even the first step ran, so calling EveryFrame() only makes the task; StartCoroutine is
  // what begins it.
  EXPECT_EQ(s->ticks, 0);
  EXPECT_TRUE(w.log().Contains("not active"));
}

TEST_F(SequenceTest, StopAllAndDestroyEndSequences) {
  s->StartCoroutine(s->EveryFrame());
  s->StartCoroutine(s->WaitSeconds(1));
  s->StopAllCoroutines();
  EXPECT_EQ(w->sequences().Count(s), 0);
  s->StartCoroutine(s->EveryFrame());
  w->Destroy(obj);
  w.Frames(2);
  // Without an argument it counts the sequences of the whole world, so the destroyed component is
  // not touched.
  EXPECT_EQ(w->sequences().Count(), 0);
}

TEST_F(SequenceTest, NestedSequenceRunsToItsEndBeforeTheOuterGoesOn) {
  s->StartCoroutine(s->Outer());
  EXPECT_EQ(s->steps, (std::vector<std::string>{"inner"}));
  w.Seconds(0.2f);
  EXPECT_EQ(s->steps, (std::vector<std::string>{"inner", "inner done", "outer done"}));
}

TEST_F(SequenceTest, CallByNameRunsOnInactiveObjectAndZeroDelayWaitsAFrame) {
  s->Invoke("Tick", 0);
  EXPECT_TRUE(s->IsInvoking("Tick"));
  EXPECT_EQ(s->ticks, 0);
  w.Frames(1);
  EXPECT_EQ(s->ticks, 1);
  EXPECT_FALSE(s->IsInvoking("Tick"));

  s->Invoke("Tick", 0.5f);
  obj->SetActive(false);
  w.Seconds(0.6f);
  EXPECT_EQ(s->ticks, 2) << "due even while the object is inactive";
}

TEST_F(SequenceTest, RepeatingCallsKeepTheirPeriodUntilCancelled) {
  s->InvokeRepeating("Tick", 0.1f, 0.25f);
  w.Seconds(1.0f);  // at 0.1, 0.35, 0.6, 0.85
  EXPECT_EQ(s->ticks, 4);
  s->CancelInvoke("Tick");
  EXPECT_FALSE(s->IsInvoking("Tick"));
  // The next call would have been due at 1.1 seconds, inside this stretch, so the unchanged count
  // shows that the cancel worked.
  w.Seconds(1.0f);
  EXPECT_EQ(s->ticks, 4);
}

// C++ code names the method by its member pointer; the schedule is the one by name, so
// that a call scheduled one way is seen and cancelled the other.
TEST_F(SequenceTest, CallsNamedByMemberPointerAreTheCallsOfTheRegisteredName) {
  s->InvokeRepeating(&Sequencer::Tick, 0.1f, 0.25f);
  EXPECT_TRUE(s->IsInvoking("Tick"));
  w.Seconds(0.5f);
  // Due at 0.1 and 0.35; the third, at 0.6, is not reached.
  EXPECT_EQ(s->ticks, 2);
  s->CancelInvoke(&Sequencer::Tick);
  EXPECT_FALSE(s->IsInvoking(&Sequencer::Tick));

  s->Invoke(&Sequencer::Unregistered, 0);
  EXPECT_TRUE(w.log().Contains("not registered"));
  EXPECT_FALSE(s->IsInvoking(&Sequencer::Unregistered));
}

TEST_F(SequenceTest, CallsByNameHoldAtTimeScaleZeroAndDieWithTheirComponent) {
  s->Invoke("Tick", 0.1f);
  w->time().timeScale = 0;
  w.Seconds(1);
  EXPECT_EQ(s->ticks, 0);
  w->time().timeScale = 1;
  // The component is gone after this, so the last check asks the world's list and not s.
  w->Destroy(s);
  w.Seconds(1);
  EXPECT_EQ(w->invokes().size(), 0u);
}

TEST_F(SequenceTest, UnknownMethodsAreLoggedWithTheTypeNeverFatal) {
  s->Invoke("NoSuchMethod", 0);
  EXPECT_TRUE(w.log().Contains("NoSuchMethod"));
  EXPECT_TRUE(w.log().Contains("Sequencer"));
  // The argument has the wrong type, so the call is logged along with the type the method takes.
  s->CallMethod("Take", std::string("text"));
  EXPECT_TRUE(w.log().Contains("takes an int"));
  w.Frames(1);
}

TEST_F(SequenceTest, MessagesReachEveryComponentThatHasTheMethodAndNeedNoReceiver) {
  Sequencer* second = obj->AddComponent<Sequencer>();
  obj->SendMessage("Take", 7);
  EXPECT_EQ(s->lastArg, 7);
  EXPECT_EQ(second->lastArg, 7);
  w.log().Clear();
  obj->SendMessage("NobodyHasThis");
  // The log was cleared just before, so even one line about the missing method would fail this.
  EXPECT_TRUE(w.log().lines().empty()) << "no receiver is not an error";
}

TEST_F(SequenceTest, ASequenceMayDeactivateItsOwnObject) {
  struct Local {
    // Switching the object off does not cut the current step short: it runs on to the next
    // co_await and is never resumed from there.
    static engine::Task SelfStop(Sequencer* owner) {
      co_await engine::NextFrame{};
      owner->gameObject().SetActive(false);
      owner->steps.push_back("still running this step");
      co_await engine::NextFrame{};
      owner->steps.push_back("never");
    }
  };
  s->StartCoroutine(Local::SelfStop(s));
  w.Frames(3);
  EXPECT_EQ(s->steps, (std::vector<std::string>{"still running this step"}));
}

}  // namespace
}  // namespace sequence_test
