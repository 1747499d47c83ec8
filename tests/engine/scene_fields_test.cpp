// Scene files: every kind of field a component registers lands in it as the file says,
// references resolve inside the file, and each kind of mistake gives one exact message
// naming the file, the line, the object, the field and what was expected.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/assets.h"
#include "engine/core/curve.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/sphere_collider.h"
#include "engine/render/light.h"
#include "engine/scene/scene_build.h"
#include "engine/scene/template_library.h"
#include "engine/script/binding.h"

namespace scene_fields_test {

enum class Mood { Calm, Cheerful, Grumpy };

struct Tuning {
  float grip = 1;
  std::vector<int> gears;
  // These strings are the keys a file may use inside the record, and the misspelling "gripp" is
  // answered with "grip" from here. A key left out of the file leaves its member as the
  // initialiser set it.
  void VisitFields(engine::FieldVisitor& v) {
    engine::VisitField(v, "grip", grip);
    engine::VisitField(v, "gears", gears);
  }
};

// A record whose fields happen to carry a binding's names: it is no binding, and nothing
// in it is checked as one.
struct Errand {
  engine::Ref<engine::GameObject> target;
  std::string method;
  engine::ArgKind arg = engine::ArgKind::None;
  void VisitFields(engine::FieldVisitor& v) {
    engine::VisitField(v, "target", target);
    engine::VisitField(v, "method", method);
    engine::VisitField(v, "arg", arg);
  }
};

class TestClip final : public engine::Asset {
 public:
  // The same text is given to RegisterKind below and appears in the messages, as in "missing
  // testclip", so the three must change together.
  static constexpr std::string_view kAssetKind = "testclip";
  std::string_view kind() const override { return kAssetKind; }
};

}  // namespace scene_fields_test

template <>
struct engine::EnumNames<scene_fields_test::Mood> {
  // The names stand in the order of the enum's values, so Grumpy, value 2, is names[2]. The
  // message for an unknown mood lists them in this order too.
  static constexpr std::string_view names[] = {"Calm", "Cheerful", "Grumpy"};
};

namespace scene_fields_test {
namespace {

using engine::Color;
using engine::GameObject;
using engine::Quat;
using engine::Vec2;
using engine::Vec3;

class FieldProbe : public engine::Behaviour {
  LIMO_COMPONENT(FieldProbe, engine::Behaviour);

 public:
  // Starting values such as 7, 3.5 and {1, 2} differ from zero and empty, so a test can tell a
  // field that was left alone from one that was cleared.
  int count = 7;
  float speed = 3.5f;
  bool flag = false;
  std::string label = "default";
  Vec2 size{1, 1};
  Vec3 offset;
  Quat turn;
  Color tint = Color::White();
  Mood mood = Mood::Calm;
  std::vector<float> weights{1, 2};
  std::vector<Vec3> points;
  std::vector<bool> switches;
  Tuning tuning;
  std::vector<Tuning> tunings;
  engine::Curve curve;
  engine::Ref<GameObject> target;
  engine::Ref<FieldProbe> peer;
  // The base type does not say which component is meant, so the file adds a "component" name to
  // the reference. The peer field above needs none, because its own type already picks FieldProbe.
  engine::Ref<engine::Component> anyComponent;
  std::shared_ptr<TestClip> clip;
  std::vector<engine::Ref<GameObject>> targets;
  std::vector<engine::MethodBinding> onClick;
  Errand errand;

  // The methods differ in what they take, nothing, an int or a float, which lets the binding cases
  // pass the wrong kind of argument.
  void Ping() {}
  void SetCount(int c) { count = c; }
  void SetSpeed(float s) { speed = s; }
};

// A component of another type, to tell component references apart.
class OtherProbe : public engine::Behaviour {
  LIMO_COMPONENT(OtherProbe, engine::Behaviour);
};

// A type that cannot be made from a file.
class AbstractProbe : public engine::Behaviour {
  LIMO_COMPONENT(AbstractProbe, engine::Behaviour);

 public:
  virtual void Act() = 0;
};

LIMO_REGISTER(FieldProbe)
void FieldProbe::Reflect(engine::TypeBuilder<FieldProbe>& t) {
  // The strings are the keys of the scene file, and their order is the order in which the message
  // for an unknown field lists them. Adding, renaming or moving a field here also changes the text
  // expected by the "zzz" case.
  t.Field("count", &FieldProbe::count)
      .Field("speed", &FieldProbe::speed)
      .Field("flag", &FieldProbe::flag)
      .Field("label", &FieldProbe::label)
      .Field("size", &FieldProbe::size)
      .Field("offset", &FieldProbe::offset)
      .Field("turn", &FieldProbe::turn)
      .Field("tint", &FieldProbe::tint)
      .Field("mood", &FieldProbe::mood)
      .Field("weights", &FieldProbe::weights)
      .Field("points", &FieldProbe::points)
      .Field("switches", &FieldProbe::switches)
      .Field("tuning", &FieldProbe::tuning)
      .Field("tunings", &FieldProbe::tunings)
      .Field("curve", &FieldProbe::curve)
      .Field("target", &FieldProbe::target)
      .Field("peer", &FieldProbe::peer)
      .Field("anyComponent", &FieldProbe::anyComponent)
      .Field("clip", &FieldProbe::clip)
      .Field("targets", &FieldProbe::targets)
      .Field("onClick", &FieldProbe::onClick)
      .Field("errand", &FieldProbe::errand)
      .Method("Ping", &FieldProbe::Ping)
      .Method("SetCount", &FieldProbe::SetCount)
      .Method("SetSpeed", &FieldProbe::SetSpeed);
}

// There is nothing to reflect, but the registration makes the name known. Without it, a reference
// to OtherProbe would be answered as an unknown component type.
LIMO_REGISTER(OtherProbe)
void OtherProbe::Reflect(engine::TypeBuilder<OtherProbe>&) {}

// Registered although it has a pure virtual method, so that a file naming it gets the message
// about an abstract type and not the one for an unknown name.
LIMO_REGISTER(AbstractProbe)
void AbstractProbe::Reflect(engine::TypeBuilder<AbstractProbe>&) {}

// Clips exist for every name except "missing".
const bool kClipsRegistered = [] {
  // This runs while the file's static objects are set up, so the loader is in place before a test
  // builds a scene. The bool exists only to give that call a place to run from.
  engine::AssetLibrary::Get().RegisterKind(
      "testclip", [](std::string_view name, std::string& error) -> std::shared_ptr<engine::Asset> {
        // The error text ends up behind the asset's kind and name: missing testclip "missing": no
        // such sound.
        if (name == "missing") {
          error = "no such sound";
          return nullptr;
        }
        // The clip goes back without a name. ExpectEveryField still wants "horn" in it, so setting
        // the name is left to the library and not to the loader.
        return std::make_shared<TestClip>();
      });
  return true;
}();

// The outcome of one build: the root objects, which it owns, and the problems as printed text.
// Pointers from Find are valid only while roots still holds their tree.
struct Built {
  std::vector<std::unique_ptr<GameObject>> roots;
  std::vector<std::string> problems;

  // Matches the first name of the path against the roots and leaves the rest to GameObject::Find.
  // For "Second/Deep/Deeper" the slash is at 6, so "Second" picks the root and "Deep/Deeper" is
  // looked up below it. Without a slash, substr takes the whole path and the root itself is the
  // answer. The first root of that name decides, even when the rest is not found below it; no such
  // root gives null.
  GameObject* Find(std::string_view path) const {
    std::size_t slash = path.find('/');
    for (const auto& r : roots) {
      if (r->name != path.substr(0, slash)) continue;
      return slash == std::string_view::npos ? r.get() : r->Find(path.substr(slash + 1));
    }
    return nullptr;
  }
};

// Builds a scene from text alone, with a template library that was given no folder. "test.json" is
// only the name that heads each message. The library is declared before the build that uses it, so
// it is destroyed after it. Problems are turned into text and the roots are taken out while the
// build still exists.
Built Build(std::string json) {
  engine::TemplateLibrary templates;
  engine::SceneBuild build(templates, "test.json", std::move(json));
  build.Run();
  Built out;
  for (const auto& p : build.problems()) out.problems.push_back(p.ToString());
  out.roots = build.TakeRoots();
  return out;
}

// References are paths that start at a root of the file, so the label is "Panel/Button/Label" even
// when named from inside Panel. The first onClick entry gives neither component nor argument kind
// and leaves both to be worked out, while the second states both. Several tests share this text
// with ExpectEveryField, so a value changed here must be changed there as well.
constexpr const char* kEveryField = R"({"objects": [
  {"name": "Panel", "tag": "Menu", "layer": 5, "active": false,
   "position": [1, 2, 3], "rotation": [0, 90, 0], "scale": 2,
   "components": [
    {"type": "FieldProbe", "enabled": false,
     "count": -12, "speed": 0.25, "flag": true, "label": "Go",
     "size": [4, 5], "offset": [1.5, -2, 8], "turn": [0, 0, 90], "tint": "#ff800040",
     "mood": "Grumpy",
     "weights": [0.5, 1.5, 2.5], "points": [[1, 2, 3], [4, 5, 6]], "switches": [true, false, true],
     "tuning": {"grip": 0.75, "gears": [3, 2, 1]},
     "tunings": [{"grip": 2}, {"gears": [9]}],
     "curve": {"keys": [{"time": 0, "value": 0, "interpolation": "Linear"}, {"time": 2, "value": 10}]},
     "target": {"ref": "Panel/Button/Label"},
     "peer": {"ref": "Panel/Button"},
     "anyComponent": {"ref": "Panel/Button", "component": "OtherProbe"},
     "clip": "horn",
     "targets": [{"ref": "Panel"}, null, {"ref": "Panel/Button"}],
     "onClick": [
       {"target": {"ref": "Panel/Button"}, "method": "SetCount", "int": 4},
       {"target": {"ref": "Panel"}, "component": "FieldProbe", "method": "SetSpeed", "arg": "Float", "float": 1.5}
     ]}
   ],
   "children": [
    {"name": "Button", "components": [{"type": "FieldProbe", "tint": [0.5, 0.25, 0]}, {"type": "OtherProbe"}],
     "children": [{"name": "Label"}]}
   ]}
]})";

// Serves both the loaded object and its clone. For that reason it looks up the button and the
// label below the panel it is given and compares references with those, so a reference into
// another tree fails.
void ExpectEveryField(GameObject& panel) {
  EXPECT_EQ(panel.tag, "Menu");
  EXPECT_EQ(panel.layer, 5);
  EXPECT_FALSE(panel.activeSelf());
  EXPECT_EQ(panel.transform().localPosition(), Vec3(1, 2, 3));
  // The angles pass through a quaternion and back, so 90 is met only within a small error.
  EXPECT_NEAR(panel.transform().localEulerAngles().y, 90, 1e-3);
  // A single number in the file scales all three axes alike.
  EXPECT_EQ(panel.transform().localScale(), Vec3(2, 2, 2));

  auto* p = panel.GetComponent<FieldProbe>();
  // A failed ASSERT leaves only this helper, and the calling test goes on after it. It is needed
  // here because the lines below dereference p.
  ASSERT_NE(p, nullptr);
  GameObject* button = panel.Find("Button");
  ASSERT_NE(button, nullptr);
  EXPECT_FALSE(p->enabled());
  EXPECT_EQ(p->count, -12);
  EXPECT_FLOAT_EQ(p->speed, 0.25f);
  EXPECT_TRUE(p->flag);
  EXPECT_EQ(p->label, "Go");
  EXPECT_EQ(p->size, Vec2(4, 5));
  EXPECT_EQ(p->offset, Vec3(1.5f, -2, 8));
  EXPECT_NEAR(p->turn.EulerAngles().z, 90, 1e-3);
  EXPECT_FLOAT_EQ(p->tint.r, 1.0f);
  // The colour "#ff800040" is read in pairs: ff is 255, which gives 1, 80 is 128, 00 is 0, and the
  // last pair, 40, is 64 for alpha.
  EXPECT_FLOAT_EQ(p->tint.g, 128 / 255.0f);
  EXPECT_FLOAT_EQ(p->tint.b, 0.0f);
  EXPECT_FLOAT_EQ(p->tint.a, 64 / 255.0f);
  EXPECT_EQ(p->mood, Mood::Grumpy);
  // The list from the file replaces the default {1, 2} and is not added to it.
  EXPECT_EQ(p->weights, (std::vector<float>{0.5f, 1.5f, 2.5f}));
  EXPECT_EQ(p->points, (std::vector<Vec3>{{1, 2, 3}, {4, 5, 6}}));
  EXPECT_EQ(p->switches, (std::vector<bool>{true, false, true}));
  EXPECT_FLOAT_EQ(p->tuning.grip, 0.75f);
  EXPECT_EQ(p->tuning.gears, (std::vector<int>{3, 2, 1}));
  ASSERT_EQ(p->tunings.size(), 2u);
  EXPECT_FLOAT_EQ(p->tunings[0].grip, 2.0f);
  // The second record names only its gears, so its grip is the 1 that Tuning starts with and not
  // the 2 of the record before it.
  EXPECT_FLOAT_EQ(p->tunings[1].grip, 1.0f);
  EXPECT_EQ(p->tunings[1].gears, std::vector<int>{9});
  // The first key is linear, so halfway from (0, 0) to (2, 10) the value is 10 * 1 / 2 = 5.
  EXPECT_FLOAT_EQ(p->curve.Evaluate(1), 5.0f);
  EXPECT_EQ(p->target.get(), button->Find("Label"));
  EXPECT_EQ(p->peer.get(), button->GetComponent<FieldProbe>());
  EXPECT_EQ(p->anyComponent.get(), button->GetComponent<OtherProbe>());
  ASSERT_NE(p->clip, nullptr);
  EXPECT_EQ(p->clip->name, "horn");
  ASSERT_EQ(p->targets.size(), 3u);
  EXPECT_EQ(p->targets[0].get(), &panel);
  // A null in a list keeps its place, so the entries after it hold their index.
  EXPECT_EQ(p->targets[1].get(), nullptr);
  EXPECT_EQ(p->targets[2].get(), button);
  ASSERT_EQ(p->onClick.size(), 2u);
  EXPECT_EQ(p->onClick[0].target.get(), button);
  // The file gives this binding no "arg"; the kind follows from its only value key, "int".
  EXPECT_EQ(p->onClick[0].arg, engine::ArgKind::Int);
  EXPECT_EQ(p->onClick[0].intArg, 4);
  EXPECT_EQ(p->onClick[1].component, "FieldProbe");
  EXPECT_EQ(p->onClick[1].arg, engine::ArgKind::Float);
  EXPECT_FLOAT_EQ(p->onClick[1].floatArg, 1.5f);
  EXPECT_FLOAT_EQ(button->GetComponent<FieldProbe>()->tint.g, 0.25f);
}

TEST(SceneFields, EveryKindOfFieldLandsInTheComponent) {
  Built built = Build(kEveryField);
  // Stops here when anything was reported, because a build with problems yields no roots and the
  // index below would reach into an empty vector.
  ASSERT_EQ(built.problems, std::vector<std::string>{});
  ASSERT_EQ(built.roots.size(), 1u);
  ExpectEveryField(*built.roots[0]);
}

// A trigger's layers as the file writes them (the mask of layer 10 alone), or every
// layer where it says nothing.
TEST(SceneFields, AColliderReadsTheLayersItMeets) {
  Built built = Build(R"({"objects": [{"name": "Walker", "components": [
    {"type": "SphereCollider", "isTrigger": true, "contactLayers": 1024},
    {"type": "BoxCollider"}]}]})");
  ASSERT_EQ(built.problems, std::vector<std::string>{});
  EXPECT_EQ(built.Find("Walker")->GetComponent<engine::SphereCollider>()->contactLayers.value().bits, 1 << 10);
  // This collider leaves the field out, which means all layers and not none.
  EXPECT_EQ(built.Find("Walker")->GetComponent<engine::BoxCollider>()->contactLayers.value().bits, engine::kAllLayers);
}

TEST(SceneFields, ACopyOfALoadedObjectKeepsEveryValueAndPointsIntoItself) {
  Built built = Build(kEveryField);
  ASSERT_EQ(built.problems, std::vector<std::string>{});
  std::unique_ptr<GameObject> copy = built.roots[0]->Clone();
  // The originals are destroyed before the check, so the copy must stand on its own, with its
  // references leading to its own button and label.
  built.roots.clear();
  ExpectEveryField(*copy);
}

TEST(SceneFields, BindingsLoadedFromAFileCallTheirMethods) {
  Built built = Build(kEveryField);
  ASSERT_EQ(built.problems, std::vector<std::string>{});
  auto* panelProbe = built.roots[0]->GetComponent<FieldProbe>();
  // The first binding sets the button's count from its default 7 to 4, the second the panel's
  // speed from 0.25 to 1.5. Panel is inactive and its probe disabled, and a direct Invoke is still
  // expected to reach the methods.
  for (const auto& binding : panelProbe->onClick) binding.Invoke();
  EXPECT_EQ(built.Find("Panel/Button")->GetComponent<FieldProbe>()->count, 4);
  EXPECT_FLOAT_EQ(panelProbe->speed, 1.5f);
}

TEST(SceneFields, WhatTheFileLeavesOutKeepsTheConstructorsValues) {
  // The tuning record is given in part, to show that defaults hold inside a nested record as well:
  // gears come from the file and grip stays at 1.
  Built built = Build(R"({"objects": [{"components": [{"type": "FieldProbe", "tuning": {"gears": [1]}}]}]})");
  ASSERT_EQ(built.problems, std::vector<std::string>{});
  GameObject& o = *built.roots[0];
  EXPECT_EQ(o.name, "GameObject");
  EXPECT_TRUE(o.activeSelf());
  EXPECT_EQ(o.transform().localScale(), Vec3(1, 1, 1));
  auto* p = o.GetComponent<FieldProbe>();
  EXPECT_TRUE(p->enabled());
  EXPECT_EQ(p->count, 7);
  EXPECT_EQ(p->label, "default");
  EXPECT_EQ(p->weights, (std::vector<float>{1, 2}));
  EXPECT_FLOAT_EQ(p->tuning.grip, 1.0f);
  EXPECT_EQ(p->tuning.gears, std::vector<int>{1});
}

TEST(SceneFields, ARecordWithABindingsFieldNamesIsReadAsPlainFields) {
  Built built = Build(R"({"objects": [{"name": "Root", "components": [{"type": "FieldProbe",
    "errand": {"target": {"ref": "Root"}, "method": "NoSuchMethod", "arg": "Int"}}]}]})");
  ASSERT_EQ(built.problems, std::vector<std::string>{});
  const Errand& errand = built.roots[0]->GetComponent<FieldProbe>()->errand;
  EXPECT_EQ(errand.target.get(), built.roots[0].get());
  // In an onClick entry this name would be a problem, since no component has such a method. Here
  // it is a plain string and is kept as written.
  EXPECT_EQ(errand.method, "NoSuchMethod");
  EXPECT_EQ(errand.arg, engine::ArgKind::Int);
}

// A light's "type" field shares its name with the entry's component type: the entry
// sets the other fields and leaves the light type alone.
TEST(SceneFields, AFieldNamedTypeKeepsItsValueInAComponentEntry) {
  Built built = Build(R"({"objects": [{"name": "Sun", "components": [
    {"type": "Light", "color": "#ff8000", "intensity": 0.5}]}]})");
  ASSERT_EQ(built.problems, std::vector<std::string>{});
  auto* light = built.roots[0]->GetComponent<engine::Light>();
  ASSERT_NE(light, nullptr);
  EXPECT_EQ(light->lightType, engine::LightType::Directional);
  EXPECT_FLOAT_EQ(light->intensity, 0.5f);
  EXPECT_FLOAT_EQ(light->color.g, 128.0f / 255.0f);
}

TEST(SceneFields, NullClearsReferencesAndAssets) {
  Built built = Build(R"({"objects": [{"name": "A", "components": [
    {"type": "FieldProbe", "target": null, "peer": null, "clip": null}]}]})");
  ASSERT_EQ(built.problems, std::vector<std::string>{});
  auto* p = built.roots[0]->GetComponent<FieldProbe>();
  EXPECT_EQ(p->target.get(), nullptr);
  EXPECT_EQ(p->clip, nullptr);
}

TEST(SceneFields, ReferencesMayPointAheadAndAcrossRoots) {
  // First comes before Second in the file, so its references name objects that have not been read
  // yet when it is. They can be resolved only after the objects and components of the whole file
  // exist.
  Built built = Build(R"({"objects": [
    {"name": "First", "components": [{"type": "FieldProbe", "target": {"ref": "Second/Deep/Deeper"},
                                      "peer": {"ref": "Second"}}]},
    {"name": "Second", "components": [{"type": "FieldProbe"}],
     "children": [{"name": "Deep", "children": [{"name": "Deeper"}]}]}
  ]})");
  ASSERT_EQ(built.problems, std::vector<std::string>{});
  auto* p = built.Find("First")->GetComponent<FieldProbe>();
  EXPECT_EQ(p->target.get(), built.Find("Second/Deep/Deeper"));
  EXPECT_EQ(p->peer.get(), built.Find("Second")->GetComponent<FieldProbe>());
}

// A component entry on line 3 of a small scene with a root "Root" and its child "Child".
std::string WithFields(const std::string& fields) {
  return "{\"objects\": [\n"
         "  {\"name\": \"Root\", \"children\": [{\"name\": \"Child\"}], \"components\": [\n"
         "    {\"type\": \"FieldProbe\", " + fields + "}\n"
         "  ]}\n"
         "]}";
}

struct BadField {
  std::string fields;
  std::string problem;  // as printed, after "test.json:3: Root: "
  // Without this, gtest would print a failing row as raw bytes; with it the log shows the JSON
  // that was tried.
  friend void PrintTo(const BadField& b, std::ostream* os) { *os << b.fields; }
};

class SceneFieldErrors : public ::testing::TestWithParam<BadField> {};

TEST_P(SceneFieldErrors, NameTheLineTheObjectTheFieldAndWhatWasExpected) {
  Built built = Build(WithFields(GetParam().fields));
  // Comparing the whole list also proves that one mistake gives one message, with no follow-up
  // problems from the same field.
  EXPECT_EQ(built.problems, std::vector<std::string>{std::string("test.json:3: Root: ") + GetParam().problem});
  // A single bad field is enough to withhold the whole scene, including the objects that were read
  // without a problem.
  EXPECT_TRUE(built.roots.empty());
}

// Ends in "got " so that each colour case adds only the value it wrote. It must stay above
// kBadFields: both are filled at start-up in the order they are written, and the table copies this
// string.
const std::string kColour =
    R"(FieldProbe.tint: expected a colour: [r, g, b] or [r, g, b, a] from 0 to 1, or "#rrggbb" or "#rrggbbaa", got )";

// Each row holds one mistake and the message that follows the shared prefix. The number 3000000000
// is whole but above 2147483647, the largest 32-bit int. The colour [255,128,0] leaves the range 0
// to 1, and "#12345g" has a digit that is not hexadecimal. A near miss such as "spede" gets a
// suggestion, while "zzz" is close to nothing and gets the full list of fields. Values are printed
// back as compact JSON, so the blanks after commas disappear.
const BadField kBadFields[] = {
    {R"("count": 2.5)", "FieldProbe.count: expected a whole number (32-bit), got 2.5"},
    {R"("count": 3000000000)", "FieldProbe.count: expected a whole number (32-bit), got 3000000000"},
    {R"("speed": "fast")", R"(FieldProbe.speed: expected a number, got "fast")"},
    {R"("flag": 1)", "FieldProbe.flag: expected true or false, got 1"},
    {R"("enabled": "no")", R"(FieldProbe.enabled: expected true or false, got "no")"},
    {R"("label": 5)", "FieldProbe.label: expected a string, got 5"},
    {R"("size": [1])", "FieldProbe.size: expected [x, y], got [1]"},
    {R"("offset": [1, 2, "3"])", R"(FieldProbe.offset: expected [x, y, z], got [1,2,"3"])"},
    {R"("turn": {"y": 90})", "FieldProbe.turn: expected Euler angles in degrees [x, y, z], got an object"},
    {R"("tint": "red")", kColour + R"("red")"},
    {R"("tint": [255, 128, 0])", kColour + "[255,128,0]"},
    {R"("tint": "#12345g")", kColour + R"("#12345g")"},
    {R"("mood": "Happy")", R"(FieldProbe.mood: expected one of "Calm", "Cheerful", "Grumpy", got "Happy")"},
    {R"("weights": 1)", "FieldProbe.weights: expected a list [...], got 1"},
    {R"("weights": [1, "x"])", R"(FieldProbe.weights[1]: expected a number, got "x")"},
    {R"("tuning": [1])", "FieldProbe.tuning: expected an object of fields {...}, got [1]"},
    {R"("tuning": {"gripp": 2})", R"(FieldProbe.tuning: unknown field "gripp"; did you mean "grip"?)"},
    {R"("tunings": [{"gears": [1, 2.5]}])", "FieldProbe.tunings[0].gears[1]: expected a whole number (32-bit), got 2.5"},
    {R"("curve": {"keys": [{"time": 0, "interpolation": "Cubic"}]})",
     R"(FieldProbe.curve.keys[0].interpolation: expected one of "Smooth", "Linear", "Constant", got "Cubic")"},
    {R"("spede": 1)", R"(FieldProbe: unknown field "spede"; did you mean "speed"?)"},
    {R"("zzz": 1)",
     R"(FieldProbe: unknown field "zzz"; the fields are: enabled, count, speed, flag, label, size, offset, turn, tint, )"
     R"(mood, weights, points, switches, tuning, tunings, curve, target, peer, anyComponent, clip, targets, onClick, )"
     R"(errand)"},
    {R"("target": "Child")", R"(FieldProbe.target: expected {"ref": "path/in/file"}, {"template": "Name"} or null, got "Child")"},
    {R"("target": {"ref": "Root/Kid"})", R"(FieldProbe.target: no object "Root/Kid" in this file)"},
    {R"("target": {"ref": "Root", "component": "OtherProbe"})",
     R"(FieldProbe.target: unknown key "component" in a reference; expected {"ref": "path/in/file"}, {"template": "Name"} or null)"},
    {R"("target": {"ref": "Root", "template": "Car"})",
     R"(FieldProbe.target: expected {"ref": "path/in/file"}, {"template": "Name"} or null)"},
    {R"("target": {"template": "Nowhere"})", R"(FieldProbe.target: unknown template "Nowhere": no file templates/Nowhere.json)"},
    {R"("peer": {"ref": "Root/Child"})", R"(FieldProbe.peer: "Child" has no FieldProbe component)"},
    {R"("peer": {"ref": "Root", "component": "OtherProbe"})",
     R"(FieldProbe.peer: "OtherProbe" is not a FieldProbe, which this field holds)"},
    {R"("anyComponent": {"ref": "Root", "component": "Nope"})", R"(FieldProbe.anyComponent: unknown component type "Nope")"},
    {R"("clip": "missing")", R"(FieldProbe.clip: missing testclip "missing": no such sound)"},
    {R"("clip": 3)", "FieldProbe.clip: expected the name of a testclip or null, got 3"},
    {R"("onClick": [{"target": {"ref": "Root"}, "method": "Pnig"}])",
     R"(FieldProbe.onClick[0].method: no component of "Root" has a method "Pnig"; did you mean "Ping"?)"},
    {R"("onClick": [{"target": {"ref": "Root/Child"}, "method": "Ping"}])",
     R"(FieldProbe.onClick[0].method: no component of "Child" has a method "Ping")"},
    {R"("onClick": [{"target": {"ref": "Root"}, "component": "OtherProbe", "method": "Ping"}])",
     R"(FieldProbe.onClick[0].method: no component OtherProbe of "Root" has a method "Ping")"},
    {R"("onClick": [{"target": {"ref": "Root"}, "method": "SetCount", "string": "x"}])",
     R"(FieldProbe.onClick[0]: "FieldProbe.SetCount" takes an int, but the binding passes a string)"},
    {R"("onClick": [{"target": {"ref": "Root"}, "method": "Ping", "arg": "Int", "int": 2}])",
     R"(FieldProbe.onClick[0]: "FieldProbe.Ping" takes no argument, but the binding passes an int)"},
    {R"("onClick": [{"target": {"ref": "Root"}, "method": "SetCount", "int": 1, "float": 2}])",
     R"(FieldProbe.onClick[0]: a binding passes one argument: say which with "arg")"},
    {R"("onClick": [{"method": "Ping"}])", R"(FieldProbe.onClick[0]: a binding needs a "target": {"ref": "path/in/file"})"},
    {R"("onClick": [{"target": {"ref": "Root"}}])", R"(FieldProbe.onClick[0]: a binding needs a "method")"},
};

INSTANTIATE_TEST_SUITE_P(Cases, SceneFieldErrors, ::testing::ValuesIn(kBadFields));

struct BadFile {
  std::string what;
  std::string json;
  // Full messages with their line, unlike BadField, because these mistakes stand on different
  // lines and one file may have several. They are compared in order, so they must be listed as the
  // build reports them.
  std::vector<std::string> problems;
  friend void PrintTo(const BadFile& b, std::ostream* os) { *os << b.what; }
};

class SceneFileErrors : public ::testing::TestWithParam<BadFile> {};

TEST_P(SceneFileErrors, AreAllReportedAndYieldNoObjects) {
  Built built = Build(GetParam().json);
  EXPECT_EQ(built.problems, GetParam().problems) << GetParam().what;
  EXPECT_TRUE(built.roots.empty());
}

// A syntax error, a duplicate key or too much nesting gives one message for the file, while
// mistakes in well-formed JSON are all collected. In "too deep", 200 lists inside one object make
// 201 levels, over the limit of 128. Misspelling "objects" counts twice, as an unknown key and as
// a missing one. Layer 40 is outside 0 to 31, and a mask of 0 is refused because it would meet
// nothing. The last row shows a nested object named by its path, B/C.
const BadFile kBadFiles[] = {
    {"malformed", "{\"objects\": [\n  {\"name\": \"A\",, }\n]}",
     {"test.json:2: malformed JSON: syntax error while parsing object key - unexpected ','; expected string literal"}},
    {"empty", "", {"test.json:1: malformed JSON: syntax error while parsing value - unexpected end of input; "
                   "expected '[', '{', or a literal"}},
    {"duplicate key", "{\"objects\": [\n  {\"name\": \"A\",\n   \"name\": \"B\"}\n]}",
     {"test.json:3: malformed JSON: duplicate key \"name\""}},
    {"too deep", "{\"objects\": " + std::string(200, '[') + std::string(200, ']') + "}",
     {"test.json:1: malformed JSON: nested more than 128 levels deep"}},
    {"not a scene", "[1, 2]", {R"(test.json:1: expected a scene: {"objects": [...]})"}},
    {"top-level keys", "{\"object\": []}",
     {R"(test.json:1: unknown key "object" at the top of a scene; a scene is {"objects": [...]})",
      R"(test.json:1: a scene needs "objects": [...], its root objects)"}},
    {"not an object", "{\"objects\": [\n  3\n]}", {R"(test.json:2: objects: expected an object {"name": ..., ...}, got 3)"}},
    {"object keys", "{\"objects\": [\n  {\"name\": \"A\", \"postion\": [1, 2, 3],\n   \"FieldProbe\": {}, \"size\": 2}\n]}",
     {R"(test.json:2: A: unknown key "postion"; did you mean "position"?)",
      R"(test.json:3: A: unknown key "FieldProbe"; components go in "components": [{"type": "FieldProbe", ...}])",
      R"(test.json:3: A: unknown key "size"; an object has: name, tag, layer, active, position, rotation, scale, )"
      R"(components, children)"}},
    {"names and layers",
     "{\"objects\": [\n  {\"name\": \"A/B\"},\n  {\"name\": \"C\", \"layer\": 40},\n  {\"name\": \"D\", \"scale\": \"big\"}\n]}",
     {R"(test.json:2: A/B: name: a name cannot be empty or contain '/', which separates the names of a path)",
      "test.json:3: C: layer: expected a layer from 0 to 31, got 40",
      R"(test.json:4: D: scale: expected a number or [x, y, z], got "big")"}},
    {"components",
     "{\"objects\": [{\"name\": \"A\", \"components\": [\n  {\"type\": \"FeildProbe\"},\n  {\"count\": 1},\n  "
     "\"FieldProbe\",\n  {\"type\": \"AbstractProbe\"}\n]}]}",
     {R"(test.json:2: A: components: unknown component type "FeildProbe"; did you mean "FieldProbe"?)",
      R"(test.json:3: A: components: a component needs its "type": "Name")",
      R"(test.json:4: A: components: expected a component {"type": "Name", ...its fields}, got "FieldProbe")",
      R"(test.json:5: A: components: component type "AbstractProbe" cannot be made from a file (it is abstract or needs arguments))"}},
    {"contact layers",
     "{\"objects\": [{\"name\": \"Walker\", \"components\": [\n"
     "  {\"type\": \"SphereCollider\", \"isTrigger\": true, \"contactLayers\": 0},\n"
     "  {\"type\": \"BoxCollider\", \"isTrigger\": true, \"contactLayers\": \"Player\"}\n]}]}",
     {"test.json:2: Walker: SphereCollider.contactLayers: a mask of no layers meets nothing: leave the field out to "
      "meet every layer (-1)",
      R"(test.json:3: Walker: BoxCollider.contactLayers: expected a whole number (32-bit), got "Player")"}},
    {"every problem of the file",
     "{\"objects\": [\n  {\"name\": \"A\", \"components\": [{\"type\": \"FieldProbe\", \"count\": true}]},\n"
     "  {\"name\": \"B\", \"children\": [\n    {\"name\": \"C\", \"components\": [{\"type\": \"FieldProbe\", "
     "\"peer\": {\"ref\": \"A/X\"}}]}\n  ]}\n]}",
     {"test.json:2: A: FieldProbe.count: expected a whole number (32-bit), got true",
      R"(test.json:4: B/C: FieldProbe.peer: no object "A/X" in this file)"}},
};

// Makes each row a test of its own, so a failure in one file does not keep the others from
// running.
INSTANTIATE_TEST_SUITE_P(Cases, SceneFileErrors, ::testing::ValuesIn(kBadFiles));

}  // namespace
}  // namespace scene_fields_test
