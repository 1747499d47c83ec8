// The lifecycle contract: which callbacks run, in which order, for objects that are
// loaded active, activated later, instantiated, disabled and destroyed.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/world.h"
#include "support/test_world.h"

namespace lifecycle_test {

// Shared by all trackers in the program and not emptied by itself. A test that compares it must
// clear it first, as the fixture's SetUp and the FirstFrame test do.
std::vector<std::string> g_events;

// Records each callback as its label, a dot and the callback's name. Without() relies on that form
// to drop callbacks by their ending.
class Tracker : public engine::Behaviour {
  LIMO_COMPONENT(Tracker, engine::Behaviour);

 public:
  // Read at the moment a callback runs. A label given after AddComponent is therefore missing from
  // callbacks that ran before the assignment, which carry the default "t".
  std::string label = "t";
  engine::Ref<engine::GameObject> partner;
  void Awake() override { g_events.push_back(label + ".Awake"); }
  void OnEnable() override { g_events.push_back(label + ".OnEnable"); }
  void Start() override { g_events.push_back(label + ".Start"); }
  void FixedUpdate() override { g_events.push_back(label + ".FixedUpdate"); }
  void Update() override { g_events.push_back(label + ".Update"); }
  void LateUpdate() override { g_events.push_back(label + ".LateUpdate"); }
  void OnDisable() override { g_events.push_back(label + ".OnDisable"); }
  void OnDestroy() override { g_events.push_back(label + ".OnDestroy"); }
};

LIMO_REGISTER(Tracker)
void Tracker::Reflect(engine::TypeBuilder<Tracker>& t) {
  t.Field("label", &Tracker::label).Field("partner", &Tracker::partner);
}

// Overrides none of the per-frame calls.
class Quiet : public engine::Behaviour {
  LIMO_COMPONENT(Quiet, engine::Behaviour);
};
LIMO_REGISTER(Quiet)
void Quiet::Reflect(engine::TypeBuilder<Quiet>&) {}

// Below a registered type without type information of its own: its override must run.
class Unregistered : public Quiet {
 public:
  // The text is fixed because this class has no label. It overrides Update alone, so it shows up
  // in the Update order but not in the LateUpdate order.
  void Update() override { g_events.push_back("u.Update"); }
};

// Inherits all of Tracker's overrides.
class Heir : public Tracker {
  // It declares no override itself, so the world has to recognise the calls inherited from
  // Tracker, or its objects would miss every frame.
  LIMO_COMPONENT(Heir, Tracker);
};
LIMO_REGISTER(Heir)
void Heir::Reflect(engine::TypeBuilder<Heir>&) {}

namespace {

using limo::testing::TestWorld;

// Only the events of one kind, to compare orders without the per-frame noise.
std::vector<std::string> Without(const std::vector<std::string>& events, const std::vector<std::string>& drop) {
  std::vector<std::string> out;
  for (const auto& e : events) {
    bool keep = true;
    for (const auto& d : drop) {
      // The length test comes first because the subtraction is unsigned and would wrap round for
      // an event shorter than the ending. The dot in an ending matters: ".Update" does not match
      // "a.LateUpdate", whose last seven characters are "eUpdate".
      if (e.size() >= d.size() && e.compare(e.size() - d.size(), d.size(), d) == 0) keep = false;
    }
    if (keep) out.push_back(e);
  }
  return out;
}

// Builds a parent "a" with a child "b" outside any world, and the caller owns it. The labels are
// in place before the tree is added, so even the Awake events carry them.
std::unique_ptr<engine::GameObject> TreeOfTwo() {
  auto parent = engine::GameObject::Create("parent");
  parent->AddComponent<Tracker>()->label = "a";
  auto child = engine::GameObject::Create("child");
  child->AddComponent<Tracker>()->label = "b";
  parent->AddChild(std::move(child));
  return parent;
}

class LifecycleTest : public ::testing::Test {
 protected:
  // The list is global and still holds the events of the test that ran before.
  void SetUp() override { g_events.clear(); }
  TestWorld w;
};

// One way of bringing objects into a world. The arrange step is a plain function pointer, so the
// lambdas in the table cannot capture anything.
struct OrderCase {
  const char* name;
  void (*arrange)(engine::World&);
  std::vector<std::string> expected;  // first frame, fixed updates left out
};

// Awake and OnEnable run as a pair for each object, parent before child. Start, Update and
// LateUpdate then each go through all objects before the next kind begins, so "b" has started
// before "a" gets its first update.
const OrderCase kOrderCases[] = {
    {"loaded active: created and enabled in hierarchy order, started before the first update",
     [](engine::World& w) { w.Add(TreeOfTwo()); },
     {"a.Awake", "a.OnEnable", "b.Awake", "b.OnEnable", "a.Start", "b.Start", "a.Update", "b.Update",
      "a.LateUpdate", "b.LateUpdate"}},
    {"inactive child stays asleep",
     [](engine::World& w) {
       auto tree = TreeOfTwo();
       // Switched off before the tree enters the world. Done afterwards, the child would already
       // have run its Awake.
       tree->child(0)->SetActive(false);
       w.Add(std::move(tree));
     },
     {"a.Awake", "a.OnEnable", "a.Start", "a.Update", "a.LateUpdate"}},
    {"disabled component is created but neither enabled nor started",
     [](engine::World& w) {
       auto tree = TreeOfTwo();
       // Disabling the component leaves its object active, which is why "b.Awake" is still
       // expected, unlike for the inactive child above.
       tree->child(0)->GetComponent<Tracker>()->SetEnabled(false);
       w.Add(std::move(tree));
     },
     {"a.Awake", "a.OnEnable", "b.Awake", "a.Start", "a.Update", "a.LateUpdate"}},
    {"instantiated copy of a template wakes up like a loaded object",
     [](engine::World& w) {
       // Static, so the template outlives this call. It is not added to the world itself, so the
       // expected events are those of the copy alone.
       static auto templ = TreeOfTwo();
       w.Instantiate(*templ);
     },
     {"a.Awake", "a.OnEnable", "b.Awake", "b.OnEnable", "a.Start", "b.Start", "a.Update", "b.Update",
      "a.LateUpdate", "b.LateUpdate"}},
};

class LifecycleOrder : public ::testing::TestWithParam<OrderCase> {};

TEST_P(LifecycleOrder, FirstFrame) {
  // This suite does not use the LifecycleTest fixture, so it has to empty the list itself.
  g_events.clear();
  TestWorld w;
  GetParam().arrange(w.world());
  w.Frames(1);
  // Fixed updates follow elapsed time and not frames, so how many fall into the first frame is not
  // part of the order checked here.
  EXPECT_EQ(Without(g_events, {".FixedUpdate"}), GetParam().expected);
}

// GoogleTest allows no spaces or punctuation in test names, so the cases are named by index
// (case0, case1) and not by their description.
INSTANTIATE_TEST_SUITE_P(Cases, LifecycleOrder, ::testing::ValuesIn(kOrderCases),
                         [](const ::testing::TestParamInfo<OrderCase>& p) { return "case" + std::to_string(p.index); });

// The world calls a per-frame method only on the types that override it, and keeps the
// load order among those it calls, also after one of them is destroyed.
TEST_F(LifecycleTest, PerFrameCallsReachEveryOverrideInLoadOrder) {
  w->CreateObject("a")->AddComponent<Tracker>()->label = "a";
  // Has no per-frame override and sits between two objects that do, so it must leave no gap or
  // shift in the order.
  w->CreateObject("quiet")->AddComponent<Quiet>();
  w->CreateObject("u")->AddComponent<Unregistered>();
  w->CreateObject("h")->AddComponent<Heir>()->label = "h";
  engine::GameObject* c = w->CreateObject("c");
  c->AddComponent<Tracker>()->label = "c";
  w.Frames(1);
  EXPECT_EQ(Without(g_events, {".Awake", ".OnEnable", ".Start", ".FixedUpdate", ".LateUpdate"}),
            (std::vector<std::string>{"a.Update", "u.Update", "h.Update", "c.Update"}));
  // The destruction takes effect during the following frame. That frame runs before the list is
  // cleared, so that the last events of "a" are not mixed into the comparison.
  w->Destroy(w->Find("a"));
  w.Frames(1);
  g_events.clear();
  // Added after "a" has gone, it must come last. If it took over the freed place it would be
  // called before "u".
  w->CreateObject("d")->AddComponent<Tracker>()->label = "d";
  w.Frames(1);
  EXPECT_EQ(Without(g_events, {".Awake", ".OnEnable", ".Start", ".FixedUpdate", ".Update"}),
            (std::vector<std::string>{"h.LateUpdate", "c.LateUpdate", "d.LateUpdate"}));
  EXPECT_EQ(Without(g_events, {".Awake", ".OnEnable", ".Start", ".FixedUpdate", ".LateUpdate"}),
            (std::vector<std::string>{"u.Update", "h.Update", "c.Update", "d.Update"}));
}

TEST_F(LifecycleTest, ActivatingLaterRunsCreationAtOnceAndStartBeforeNextUpdate) {
  auto tree = TreeOfTwo();
  // Inactive before it is added, so two frames pass without even an Awake.
  tree->SetActive(false);
  engine::GameObject* obj = w->Add(std::move(tree));
  w.Frames(2);
  EXPECT_TRUE(g_events.empty());

  obj->SetActive(true);
  // Creation work runs inside SetActive, before it returns.
  EXPECT_EQ(g_events, (std::vector<std::string>{"a.Awake", "a.OnEnable", "b.Awake", "b.OnEnable"}));
  g_events.clear();
  w.Frames(1);
  EXPECT_EQ(Without(g_events, {".FixedUpdate", ".LateUpdate"}),
            (std::vector<std::string>{"a.Start", "b.Start", "a.Update", "b.Update"}));
}

TEST_F(LifecycleTest, ReactivationEnablesAgainWithoutSecondAwakeOrStart) {
  engine::GameObject* obj = w->Add(TreeOfTwo());
  w.Frames(1);
  g_events.clear();
  obj->SetActive(false);
  // Both switches happen between two frames and each one acts at once. Were they put off to the
  // next frame they would cancel out, and neither OnDisable nor OnEnable would be seen.
  obj->SetActive(true);
  w.Frames(1);
  EXPECT_EQ(Without(g_events, {".FixedUpdate", ".Update", ".LateUpdate"}),
            (std::vector<std::string>{"a.OnDisable", "b.OnDisable", "a.OnEnable", "b.OnEnable"}));
}

TEST_F(LifecycleTest, FixedUpdatesFollowScaledTime) {
  w->Add(TreeOfTwo());
  // Frames of 1/60 s and steps of 0.02 s do not line up, so the remainder must be carried from
  // frame to frame for the total to reach 1 / 0.02 = 50.
  w.Frames(60);  // one second: fifty 0.02 s steps
  int fixed = 0;
  // Counts the parent's events alone, since the child records the same number under "b".
  for (const auto& e : g_events) fixed += e == "a.FixedUpdate";
  EXPECT_EQ(fixed, 50);
  EXPECT_EQ(w->time().fixedStepCount, 50);

  g_events.clear();
  // With no scaled time passing, no fixed step falls due, while Update still runs once a frame.
  w->time().timeScale = 0;
  w.Frames(30);
  EXPECT_EQ(std::count(g_events.begin(), g_events.end(), "a.FixedUpdate"), 0);
  EXPECT_EQ(std::count(g_events.begin(), g_events.end(), "a.Update"), 30) << "frames go on at time scale 0";
}

TEST_F(LifecycleTest, DestroyRunsAtEndOfFrameAndReferencesTestMissing) {
  engine::GameObject* obj = w->Add(TreeOfTwo());
  engine::Ref<engine::GameObject> ref(obj);
  // A reference to a component of the child: it has to test as missing too, although Destroy is
  // given just the parent object.
  engine::Ref<Tracker> childTracker(obj->child(0)->GetComponent<Tracker>());
  w.Frames(1);
  g_events.clear();

  w->Destroy(obj);
  EXPECT_TRUE(ref) << "destruction is deferred to the end of the frame";
  w.Frames(1);
  EXPECT_FALSE(ref);
  EXPECT_FALSE(childTracker);
  EXPECT_EQ(ref.get(), nullptr);
  auto tail = Without(g_events, {".FixedUpdate", ".Update", ".LateUpdate"});
  // The whole tree is disabled before any part of it gets OnDestroy, so a component can still
  // reach the others from its OnDisable.
  EXPECT_EQ(tail, (std::vector<std::string>{"a.OnDisable", "b.OnDisable", "a.OnDestroy", "b.OnDestroy"}));
  EXPECT_EQ(w->FindObjectOfType<Tracker>(), nullptr);
}

TEST_F(LifecycleTest, DelayedDestroyWaitsScaledSeconds) {
  engine::GameObject* obj = w->CreateObject("doomed");
  engine::Ref<engine::GameObject> ref(obj);
  w->Destroy(obj, 0.5f);
  // 0.45 s is short of the delay and 0.45 + 0.1 = 0.55 s is past it. The margin on both sides
  // keeps the test independent of where the frames fall.
  w.Seconds(0.45f);
  EXPECT_TRUE(ref);
  w.Seconds(0.1f);
  EXPECT_FALSE(ref);
}

TEST_F(LifecycleTest, CopyKeepsValuesAndPointsInternalReferencesIntoTheCopy) {
  auto original = TreeOfTwo();
  Tracker* a = original->GetComponent<Tracker>();
  // One reference stays inside the tree, from "a" to its own child, and the next goes from "b" to
  // an object outside it. The copy has to treat the two differently.
  a->partner = engine::Ref<engine::GameObject>(original->child(0));
  engine::GameObject* outside = w->CreateObject("outside");
  original->child(0)->GetComponent<Tracker>()->partner = engine::Ref<engine::GameObject>(outside);

  engine::GameObject* copy = w->Instantiate(*original);
  Tracker* ca = copy->GetComponent<Tracker>();
  Tracker* cb = copy->child(0)->GetComponent<Tracker>();
  EXPECT_EQ(ca->label, "a");
  // A plain copy of the reference would lead to the original's child, and changes made through it
  // would reach the wrong tree.
  EXPECT_EQ(ca->partner.get(), copy->child(0)) << "a reference inside the copy points into the copy";
  EXPECT_EQ(cb->partner.get(), outside) << "a reference outside the copied tree is kept";
}

TEST_F(LifecycleTest, LookupsSkipInactiveObjectsAndFollowLoadOrder) {
  engine::GameObject* first = w->CreateObject("first");
  first->tag = "Player";
  first->AddComponent<Tracker>()->label = "1";
  // Made inactive while it is first in load order, so each lookup below would return it if
  // inactive objects were not skipped.
  first->SetActive(false);
  engine::GameObject* second = w->CreateObject("second");
  second->tag = "Player";
  second->AddComponent<Tracker>()->label = "2";
  w->CreateObject("third")->AddComponent<Tracker>()->label = "3";

  EXPECT_EQ(w->FindObjectOfType<Tracker>()->label, "2");
  EXPECT_EQ(w->FindWithTag("Player"), second);
  EXPECT_EQ(w->FindObjectsOfType<Tracker>().size(), 2u);
  EXPECT_EQ(w->Find("first"), nullptr);
  first->SetActive(true);
  // Being inactive did not cost the object its place: once active again it is found ahead of
  // "second".
  EXPECT_EQ(w->FindObjectOfType<Tracker>()->label, "1");
}

TEST_F(LifecycleTest, LookupsByTypeFindDerivedComponentsAndSkipDestroyedOnes) {
  // parent: Quiet, Heir (a Tracker); child: Unregistered (a Quiet without type
  // information of its own), Tracker; the child's child is inactive and holds a Heir.
  engine::GameObject* parent = w->CreateObject("parent");
  parent->AddComponent<Quiet>();
  Heir* heir = parent->AddComponent<Heir>();
  engine::GameObject* child = w->CreateObject("child", parent);
  Unregistered* unregistered = child->AddComponent<Unregistered>();
  Tracker* tracker = child->AddComponent<Tracker>();
  engine::GameObject* hidden = w->CreateObject("hidden", child);
  Heir* hiddenHeir = hidden->AddComponent<Heir>();
  hidden->SetActive(false);

  // The parent's Heir is the one component here that counts as a Tracker, as its Quiet is no
  // relation.
  EXPECT_EQ(parent->GetComponent<Tracker>(), heir) << "a base type finds the derived component";
  EXPECT_EQ(parent->GetComponent<Heir>(), heir);
  EXPECT_EQ(child->GetComponent<Heir>(), nullptr) << "a derived type does not find its base";
  EXPECT_EQ(child->GetComponent<Quiet>(), unregistered) << "found through its registered base";
  EXPECT_EQ(child->GetComponent<Unregistered>(), unregistered);
  // Unregistered has no type information of its own, so a check by registered type alone would
  // take the parent's Quiet for one. The actual C++ type has to decide.
  EXPECT_EQ(parent->GetComponent<Unregistered>(), nullptr) << "a Quiet is not an Unregistered";
  // Unregistered and Tracker both derive from Behaviour, and a query for a common base returns
  // each component once.
  EXPECT_EQ(child->GetComponents<engine::Behaviour>().size(), 2u);
  EXPECT_EQ(child->GetComponents<engine::Component>().size(), 2u);
  EXPECT_EQ(hidden->GetComponentInParent<Quiet>(), unregistered);
  // The search upwards begins at the object itself, and being inactive does not exclude it: the
  // hidden object's own Heir is found before the parent's.
  EXPECT_EQ(hidden->GetComponentInParent<Heir>(), hiddenHeir);
  EXPECT_EQ(child->GetComponentInParent<Heir>(), heir);
  EXPECT_EQ(child->GetComponentInChildren<Heir>(), nullptr) << "the inactive child is skipped";
  EXPECT_EQ(child->GetComponentInChildren<Heir>(true), hiddenHeir);
  EXPECT_EQ(parent->GetComponentsInChildren<Tracker>(), (std::vector<Tracker*>{heir, tracker}));
  // Results run from the parent down through its children; with true the inactive object is added
  // in its place at the end.
  EXPECT_EQ(parent->GetComponentsInChildren<Tracker>(true), (std::vector<Tracker*>{heir, tracker, hiddenHeir}));

  // Destroys one component and not its object. The parent stays and can still be searched, and the
  // world-wide lookup moves on to the next Tracker in order.
  w->Destroy(heir);
  w.Frames(1);
  EXPECT_EQ(parent->GetComponent<Tracker>(), nullptr);
  EXPECT_EQ(w->FindObjectOfType<Tracker>(), tracker);
}

TEST_F(LifecycleTest, ReparentingKeepsWorldPlacementAndFollowsActivity) {
  engine::GameObject* parent = w->CreateObject("parent");
  // Moved, turned and scaled, so that each part of the placement would go wrong if the local
  // values were simply kept when the parent changes.
  parent->transform().SetLocalPosition({10, 0, 0});
  parent->transform().SetLocalEulerAngles({0, 90, 0});
  parent->transform().SetLocalScale({2, 2, 2});
  engine::GameObject* obj = w->CreateObject("obj");
  obj->transform().SetPosition({1, 2, 3});
  obj->transform().SetRotation(engine::Quat::Euler(0, 45, 0));

  obj->SetParent(parent);
  engine::Vec3 p = obj->transform().position();
  EXPECT_NEAR(p.x, 1, 1e-4);
  EXPECT_NEAR(p.y, 2, 1e-4);
  EXPECT_NEAR(p.z, 3, 1e-4);
  EXPECT_NEAR(engine::Angle(obj->transform().rotation(), engine::Quat::Euler(0, 45, 0)), 0, 1e-2);
  // The parent's scale is 2, so the child's local scale has to become 0.5 for the world scale to
  // stay 1.
  EXPECT_NEAR(obj->transform().lossyScale().x, 1, 1e-5);

  obj->AddComponent<Tracker>()->label = "o";
  // Drops whatever the new component has recorded so far, so that the next comparison sees just
  // the effect of the parent going inactive.
  g_events.clear();
  parent->SetActive(false);
  // The object's own switch is still on: activity in the hierarchy also depends on its parents.
  // That is why detaching it is enough to make it active again.
  EXPECT_FALSE(obj->activeInHierarchy());
  EXPECT_EQ(g_events, (std::vector<std::string>{"o.OnDisable"}));
  obj->SetParent(nullptr);
  EXPECT_TRUE(obj->activeInHierarchy()) << "detaching from an inactive parent makes it active again";
  EXPECT_EQ(obj->parent(), nullptr);
}

TEST_F(LifecycleTest, SurvivingObjectsOutliveSceneUnload) {
  engine::GameObject* keeper = w->CreateObject("keeper");
  engine::GameObject* child = w->CreateObject("child", keeper);
  // The child is marked but the root is checked below: a mark on any object keeps its whole
  // hierarchy, as a child could not stay without its parent.
  w->MarkSurvivesLoad(child);  // marks the root of its hierarchy
  engine::Ref<engine::GameObject> gone(w->CreateObject("gone"));
  w->UnloadScene();
  // No frame is run in between, so UnloadScene destroys at once, unlike Destroy.
  EXPECT_FALSE(gone);
  EXPECT_EQ(w->Find("keeper"), keeper);
}

TEST(WorldSystems, AnAnswerFoundOnceStillFollowsTheSystemsAdded) {
  // Systems are looked up by type every frame, so the answers are kept; a type asked for
  // before its system exists must find it once it is added, and a base type finds the
  // first system of it, whichever was asked for first.
  struct Counter : engine::WorldSystem {};
  struct Loud : Counter {};
  struct Other : engine::WorldSystem {};
  engine::World world;
  // Asked too early on purpose: an answer of "none" must not be kept once a matching system is
  // added.
  EXPECT_EQ(world.GetSystem<Counter>(), nullptr);
  Other& other = world.AddSystem<Other>();
  EXPECT_EQ(world.GetSystem<Counter>(), nullptr);
  EXPECT_EQ(world.GetSystem<Other>(), &other);
  Loud& loud = world.AddSystem<Loud>();
  EXPECT_EQ(world.GetSystem<Loud>(), &loud);
  // Loud was added as its own type, yet the base type Counter finds it. Nothing had told the
  // earlier empty answer for Counter that a Loud would satisfy it.
  EXPECT_EQ(world.GetSystem<Counter>(), &loud);
  world.AddSystem<Counter>();
  // An exact match does not win over a derived one: Loud was added before the plain Counter, and
  // the order of adding decides.
  EXPECT_EQ(world.GetSystem<Counter>(), &loud);
  // Each system derives from WorldSystem, so the first one added is returned. That is Other,
  // although Loud and Counter came later and were asked for in between.
  EXPECT_EQ(world.GetSystem<engine::WorldSystem>(), &other);
  EXPECT_EQ(world.GetSystem<Other>(), &other);
}

}  // namespace
}  // namespace lifecycle_test
