// Templates: one file read once into a detached prototype, placed many times with
// overrides, nested, referred to by fields, and copied at run time with references
// inside the copy pointing into the copy.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/scene/scene_build.h"
#include "engine/scene/template_library.h"
#include "support/temp_folder.h"
#include "support/test_world.h"

namespace scene_template_test {
namespace {

using engine::GameObject;
using engine::Vec3;

// Has one field of each kind the templates must carry over: a number, a text, a reference to a
// component and a reference to an object. The count of awakes is not registered, so JSON cannot
// set it, and it tells a live copy from a prototype that never ran.
class TemplateProbe : public engine::Behaviour {
  LIMO_COMPONENT(TemplateProbe, engine::Behaviour);

 public:
  float speed = 0;
  std::string label;
  // JSON gives the path of an object, such as "Car/Body"; the field then holds the TemplateProbe
  // found on that object.
  engine::Ref<TemplateProbe> peer;
  // Filled from {"template": "Car"}, it points at the prototype itself and not at a copy.
  engine::Ref<GameObject> spawn;
  int awakes = 0;

  void Awake() override { ++awakes; }
};

// Has no state: tests look only at whether it is there, as a component added to one placement or
// as one that an override fails to find.
class ExtraProbe : public engine::Behaviour {
  LIMO_COMPONENT(ExtraProbe, engine::Behaviour);
};

class NoCopyProbe : public engine::Behaviour {
  LIMO_COMPONENT(NoCopyProbe, engine::Behaviour);

 public:
  // Has to be spelled out, because declaring the deleted copy constructor suppresses the implicit
  // default one, and the type must still be creatable from JSON.
  NoCopyProbe() = default;
  NoCopyProbe(const NoCopyProbe&) = delete;
};

LIMO_REGISTER(TemplateProbe)
void TemplateProbe::Reflect(engine::TypeBuilder<TemplateProbe>& t) {
  // The strings are the keys that scene and template JSON may use, and they appear in the problem
  // texts, as in "TemplateProbe.speed".
  t.Field("speed", &TemplateProbe::speed)
      .Field("label", &TemplateProbe::label)
      .Field("peer", &TemplateProbe::peer)
      .Field("spawn", &TemplateProbe::spawn);
}

LIMO_REGISTER(ExtraProbe)
void ExtraProbe::Reflect(engine::TypeBuilder<ExtraProbe>&) {}

LIMO_REGISTER(NoCopyProbe)
void NoCopyProbe::Reflect(engine::TypeBuilder<NoCopyProbe>&) {}

// Three levels, Car, Body and Lights, so that overrides can address a child ("Body") and a
// grandchild ("Body/Lights"). The reference starts at the template's own root, which lets a test
// see whether a copy's reference was moved to the copy.
constexpr const char* kCar = R"({"name": "Car",
  "components": [{"type": "TemplateProbe", "speed": 10, "peer": {"ref": "Car/Body"}}],
  "children": [{"name": "Body", "components": [{"type": "TemplateProbe", "label": "body"}],
                "children": [{"name": "Lights", "components": [{"type": "TemplateProbe", "label": "lights"}]}]}]})";

// Holds a library fed from text and the roots of the latest build. No world is involved, so
// nothing built here is woken until a test adds it to one.
class SceneTemplates : public ::testing::Test {
 protected:
  // Sources given as text behave like files: problems in them are still reported under
  // templates/<name>.json. Wheel has no name of its own, Axle places it twice under different
  // names, SportsCar is Car with a changed speed, and Cone gives a name that differs from its
  // template's.
  SceneTemplates() {
    templates.AddSource("Car", kCar);
    templates.AddSource("Wheel", R"({"components": [{"type": "TemplateProbe", "label": "wheel"}]})");
    templates.AddSource("Axle", R"({"components": [{"type": "TemplateProbe", "peer": {"ref": "Axle/Right"}}],
      "children": [{"template": "Wheel", "name": "Left"}, {"template": "Wheel", "name": "Right"}]})");
    templates.AddSource("SportsCar", R"({"template": "Car", "TemplateProbe": {"speed": 99}})");
    templates.AddSource("Cone", R"({"name": "Traffic Cone", "tag": "Hurdles"})");
  }

  // Builds a scene; returns its problems as printed.
  std::vector<std::string> Build(std::string json) {
    // The file name only appears in the problem texts, as in "test.json:2".
    engine::SceneBuild build(templates, "test.json", std::move(json));
    build.Run();
    std::vector<std::string> problems;
    for (const auto& p : build.problems()) problems.push_back(p.ToString());
    // Replaces the roots of an earlier build, so pointers got from Root before a second Build are
    // no longer good.
    roots = build.TakeRoots();
    return problems;
  }

  // Searches the roots only, not their children, and gives the first match or null. Every entry
  // must be non-null, so do not call it after moving one out of the list.
  GameObject* Root(std::string_view name) {
    for (auto& r : roots) {
      if (r->name == name) return r.get();
    }
    return nullptr;
  }

  engine::TemplateLibrary templates;
  // Declared after the library and so destroyed before it: fields of these objects may refer to
  // prototypes that the library holds.
  std::vector<std::unique_ptr<GameObject>> roots;
};

TEST_F(SceneTemplates, ThreePlacementsWithOverridesGiveThreeObjectsWithTheirOwnValues) {
  // Car A changes only its name and place. Car B changes a component of its root directly and one
  // of Lights by path. The third has no name, changes Body, and adds a component and a child on
  // top of what the template brings.
  ASSERT_EQ(Build(R"({"objects": [{"name": "Traffic", "children": [
    {"template": "Car", "name": "Car A", "position": [0, 0, 10]},
    {"template": "Car", "name": "Car B", "TemplateProbe": {"speed": 20},
     "overrides": {"Body/Lights": {"active": false, "TemplateProbe": {"label": "off"}}}},
    {"template": "Car", "rotation": [0, 180, 0], "overrides": {"Body": {"tag": "Painted", "scale": 2}},
     "components": [{"type": "ExtraProbe"}], "children": [{"name": "Trailer"}]}
  ]}]})"),
            std::vector<std::string>{});
  GameObject* traffic = Root("Traffic");
  ASSERT_EQ(traffic->childCount(), 3u);
  GameObject* a = traffic->child(0);
  GameObject* b = traffic->child(1);
  GameObject* c = traffic->child(2);
  EXPECT_EQ(a->name, "Car A");
  EXPECT_EQ(b->name, "Car B");
  // The third placement gives no name, so the one in the template's JSON stays.
  EXPECT_EQ(c->name, "Car");
  EXPECT_EQ(a->transform().localPosition(), Vec3(0, 0, 10));
  // The angle is compared with a tolerance, since a rotation turned into angles seldom gives back
  // the exact number.
  EXPECT_NEAR(c->transform().localEulerAngles().y, 180, 1e-3);

  EXPECT_FLOAT_EQ(a->GetComponent<TemplateProbe>()->speed, 10);
  EXPECT_FLOAT_EQ(b->GetComponent<TemplateProbe>()->speed, 20);
  EXPECT_FLOAT_EQ(c->GetComponent<TemplateProbe>()->speed, 10);
  EXPECT_TRUE(a->Find("Body/Lights")->activeSelf());
  EXPECT_FALSE(b->Find("Body/Lights")->activeSelf());
  EXPECT_EQ(a->Find("Body/Lights")->GetComponent<TemplateProbe>()->label, "lights");
  EXPECT_EQ(b->Find("Body/Lights")->GetComponent<TemplateProbe>()->label, "off");
  EXPECT_EQ(c->Find("Body")->tag, "Painted");
  EXPECT_EQ(a->Find("Body")->tag, "Untagged");
  // A single number for scale stands for all three axes.
  EXPECT_EQ(c->Find("Body")->transform().localScale(), Vec3(2, 2, 2));
  EXPECT_NE(c->GetComponent<ExtraProbe>(), nullptr);
  EXPECT_EQ(a->GetComponent<ExtraProbe>(), nullptr);
  EXPECT_NE(c->Find("Trailer"), nullptr);

  // Each copy's reference points at its own body.
  for (GameObject* car : {a, b, c}) {
    EXPECT_EQ(car->GetComponent<TemplateProbe>()->peer.get(), car->Find("Body")->GetComponent<TemplateProbe>());
  }
  // The prototype is untouched by the overrides.
  GameObject* prototype = templates.Find("Car").prototype;
  ASSERT_NE(prototype, nullptr);
  EXPECT_FLOAT_EQ(prototype->GetComponent<TemplateProbe>()->speed, 10);
  EXPECT_TRUE(prototype->Find("Body/Lights")->activeSelf());
  EXPECT_EQ(prototype->Find("Body")->tag, "Untagged");
  // Still just Body: the Trailer given to the third placement went into that copy alone.
  EXPECT_EQ(prototype->childCount(), 1u);
}

TEST_F(SceneTemplates, NestedTemplatesAndTemplateVariantsCanBePlaced) {
  // Expects no problems first, because a build with a problem yields no roots and the lookups
  // below would find nothing.
  ASSERT_EQ(Build(R"({"objects": [
    {"template": "Axle", "overrides": {"Left": {"TemplateProbe": {"label": "spare"}}}},
    {"name": "Watcher", "components": [{"type": "TemplateProbe", "peer": {"ref": "Axle/Left"}}]},
    {"template": "SportsCar"},
    {"template": "Cone"}
  ]})"),
            std::vector<std::string>{});
  GameObject* axle = Root("Axle");
  ASSERT_NE(axle, nullptr);
  // Both wheels come from one template, so "spare" on the left and "wheel" on the right show that
  // the override reached a single nested copy.
  EXPECT_EQ(axle->Find("Left")->GetComponent<TemplateProbe>()->label, "spare");
  EXPECT_EQ(axle->Find("Right")->GetComponent<TemplateProbe>()->label, "wheel");
  EXPECT_EQ(axle->GetComponent<TemplateProbe>()->peer.get(), axle->Find("Right")->GetComponent<TemplateProbe>());
  // A reference written in the scene can reach inside a placed template by path, starting with the
  // name of the placed root.
  EXPECT_EQ(Root("Watcher")->GetComponent<TemplateProbe>()->peer.get(), axle->Find("Left")->GetComponent<TemplateProbe>());
  // A template made from another: its own name, the changed value, the base's children.
  GameObject* sports = Root("SportsCar");
  ASSERT_NE(sports, nullptr);
  EXPECT_FLOAT_EQ(sports->GetComponent<TemplateProbe>()->speed, 99);
  EXPECT_NE(sports->Find("Body/Lights"), nullptr);
  // A copy without a name of its own keeps the name its template's file gives.
  ASSERT_NE(Root("Traffic Cone"), nullptr);
  EXPECT_EQ(Root("Traffic Cone")->tag, "Hurdles");
}

TEST_F(SceneTemplates, AFieldNamingATemplateHoldsThePrototypeAndInstantiatingItRemapsTheCopy) {
  ASSERT_EQ(Build(R"({"objects": [
    {"name": "Spawner", "components": [{"type": "TemplateProbe", "spawn": {"template": "Car"}}]},
    {"name": "Spawner 2", "components": [{"type": "TemplateProbe", "spawn": {"template": "Car"}}]}
  ]})"),
            std::vector<std::string>{});
  GameObject* prototype = templates.Find("Car").prototype;
  ASSERT_NE(prototype, nullptr);
  // Both spawners hold the same pointer: naming a template in a field shares its one prototype.
  EXPECT_EQ(Root("Spawner")->GetComponent<TemplateProbe>()->spawn.get(), prototype);
  EXPECT_EQ(Root("Spawner 2")->GetComponent<TemplateProbe>()->spawn.get(), prototype);

  // Local to the test, so the world and the copies in it go away before the library that holds the
  // prototype.
  limo::testing::TestWorld tw;
  // Moving the object out leaves a null entry in roots, so Root must not be used from here on.
  GameObject* spawner = tw->Add(std::move(roots[0]));
  GameObject& proto = *spawner->GetComponent<TemplateProbe>()->spawn;
  GameObject* copy = tw->Instantiate(proto, Vec3(3, 0, 4), engine::Quat::Identity());
  tw.Frames(1);

  EXPECT_EQ(copy->transform().position(), Vec3(3, 0, 4));
  auto* copyProbe = copy->GetComponent<TemplateProbe>();
  // Compares pointers, not labels: a reference still aimed at the prototype's body would show the
  // same label and pass unnoticed.
  EXPECT_EQ(copyProbe->peer.get(), copy->Find("Body")->GetComponent<TemplateProbe>());
  EXPECT_EQ(copyProbe->awakes, 1);
  // The prototype stays detached: no lifecycle ran on it and its reference is its own.
  EXPECT_EQ(proto.world(), nullptr);
  EXPECT_EQ(proto.GetComponent<TemplateProbe>()->awakes, 0);
  EXPECT_EQ(proto.GetComponent<TemplateProbe>()->peer.get(), proto.Find("Body")->GetComponent<TemplateProbe>());
}

// One faulty scene, with any templates it needs beyond those of the fixture, and every problem it
// must report, in order.
struct BadPlacement {
  std::string what;
  std::vector<std::pair<std::string, std::string>> templates;
  std::string scene;
  std::vector<std::string> problems;
  friend void PrintTo(const BadPlacement& b, std::ostream* os) { *os << b.what; }
};

class SceneTemplateErrors : public SceneTemplates, public ::testing::WithParamInterface<BadPlacement> {};

// Extra templates must be added before the build that looks them up. The whole list is compared,
// so a repeated or additional problem fails the test too, and a single problem is enough for the
// build to hand over no roots.
TEST_P(SceneTemplateErrors, NameTheFileThePlaceAndWhatWasExpected) {
  for (const auto& [name, text] : GetParam().templates) templates.AddSource(name, text);
  EXPECT_EQ(Build(GetParam().scene), GetParam().problems);
  EXPECT_TRUE(roots.empty());
}

const BadPlacement kBadPlacements[] = {
    {"missing template", {}, "{\"objects\": [\n  {\"template\": \"Nope\", \"name\": \"X\"}\n]}",
     {R"(test.json:2: X: template: unknown template "Nope": no file templates/Nope.json)"}},
    {"not a template name", {}, "{\"objects\": [\n  {\"template\": \"../secrets\"}\n]}",
     {R"(test.json:2: ../secrets: template: unknown template "../secrets": a template name is a file name )"
      R"((letters, digits, spaces, '_', '-', '.'))"}},
    {"template name not a string", {}, "{\"objects\": [\n  {\"template\": 4}\n]}",
     {"test.json:2: GameObject: template: expected a template name, got 4"}},
    {"override of a missing object", {},
     "{\"objects\": [\n  {\"template\": \"Car\", \"overrides\": {\n    \"Body/Lamps\": {\"active\": false}}}\n]}",
     {R"(test.json:3: Car: overrides: the copy of template "Car" has no object "Body/Lamps")"}},
    {"override of a missing component", {},
     "{\"objects\": [\n  {\"template\": \"Car\", \"overrides\": {\"Body\": {\n    \"ExtraProbe\": {}}}}\n]}",
     {R"(test.json:3: Car/Body: ExtraProbe: "Body" has no ExtraProbe component to change)"}},
    {"unknown key in an override", {},
     "{\"objects\": [\n  {\"template\": \"Car\", \"overrides\": {\"Body\": {\n    \"colour\": 1}}}\n]}",
     {R"(test.json:3: Car/Body: unknown key "colour"; expected an object key (name, tag, layer, active, position, )"
      R"(rotation, scale, components, children) or the type of one of its components)"}},
    {"misspelt component override", {}, "{\"objects\": [\n  {\"template\": \"Car\", \"TemplatProbe\": {}}\n]}",
     {R"(test.json:2: Car: unknown key "TemplatProbe"; did you mean "TemplateProbe"?)"}},
    {"wrong value in an override", {},
     "{\"objects\": [\n  {\"template\": \"Car\",\n   \"TemplateProbe\": {\"speed\": \"x\"}}\n]}",
     {R"(test.json:3: Car: TemplateProbe.speed: expected a number, got "x")"}},
    {"broken template placed twice",
     {{"Broken", "{\"components\": [\n  {\"type\": \"TemplateProbe\", \"speed\": true}]}"}},
     "{\"objects\": [\n  {\"template\": \"Broken\"},\n  {\"template\": \"Broken\"}\n]}",
     {"templates/Broken.json:2: Broken: TemplateProbe.speed: expected a number, got true",
      "test.json:2: Broken: template: template \"Broken\" cannot be used: its file templates/Broken.json has problems"}},
    {"templates placing each other",
     {{"A", "{\"children\": [\n  {\"template\": \"B\"}]}"}, {"B", "{\"children\": [\n  {\"template\": \"A\"}]}"}},
     "{\"objects\": [{\"template\": \"A\"}]}",
     {R"(templates/B.json:2: B/A: template: template "A" is used inside itself: A -> B -> A)",
      R"(templates/A.json:2: A/B: template: template "B" cannot be used: its file templates/B.json has problems)",
      R"(test.json:1: A: template: template "A" cannot be used: its file templates/A.json has problems)"}},
    {"component that cannot be copied",
     {{"Fragile", "{\"components\": [{\"type\": \"NoCopyProbe\"}]}"}},
     "{\"objects\": [{\"template\": \"Fragile\"}]}",
     {R"(templates/Fragile.json:1: Fragile: components: component type "NoCopyProbe" cannot be copied, so a )"
      R"(template cannot hold it)",
      R"(test.json:1: Fragile: template: template "Fragile" cannot be used: its file templates/Fragile.json has problems)"}},
    {"template file that is not one object", {{"List", "[]"}}, "{\"objects\": [{\"template\": \"List\"}]}",
     {R"(templates/List.json:1: expected a template: one object {"name": ..., "components": [...], ...})",
      R"(test.json:1: List: template: template "List" cannot be used: its file templates/List.json has problems)"}},
};

INSTANTIATE_TEST_SUITE_P(Cases, SceneTemplateErrors, ::testing::ValuesIn(kBadPlacements));

TEST(TemplateFiles, AreReadFromTheTemplatesFolderByName) {
  limo::testing::TempFolder folder("limo-template-files");
  // The temporary streams close at the end of each statement, so the library finds complete files.
  std::ofstream(folder / "Cone.json") << R"({"tag": "Hurdles"})";
  std::ofstream(folder / "notes.txt") << "not a template";
  engine::TemplateLibrary templates(folder.path());
  // Names come without the extension, and notes.txt is passed over.
  EXPECT_EQ(templates.Names(), std::vector<std::string>{"Cone"});
  GameObject* cone = templates.Find("Cone").prototype;
  ASSERT_NE(cone, nullptr);
  // The file gives no name, so the object takes that of the template.
  EXPECT_EQ(cone->name, "Cone");
  EXPECT_EQ(cone->tag, "Hurdles");
  // A template that does not exist is described in the result, with the path looked for, instead
  // of ending the call with an error.
  EXPECT_EQ(templates.Find("Barrel").missing, "no file templates/Barrel.json");

  // The file is read once; after Clear the next use reads it again.
  std::ofstream(folder / "Cone.json") << R"({"tag": "Untagged"})";
  // The file already says "Untagged" here, so the old tag proves that the prototype came from
  // memory.
  EXPECT_EQ(templates.Find("Cone").prototype->tag, "Hurdles");
  templates.Clear();
  EXPECT_EQ(templates.Find("Cone").prototype->tag, "Untagged");
}

}  // namespace
}  // namespace scene_template_test
