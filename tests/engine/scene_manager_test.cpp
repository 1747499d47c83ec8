// The scene manager: loads by name, alias and build index, in one go or in the
// background, at the end of the frame; survivors keep their state; a reload sets the
// scene up again; a scene that cannot be loaded is logged and the running one stays.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <tuple>
#include <vector>

#include "engine/scene/scene_manager.h"
#include "support/temp_folder.h"
#include "support/test_world.h"

namespace scene_manager_test {
namespace {

namespace fs = std::filesystem;
using engine::GameObject;

// Points at the journal of the fixture now running, so that a component, which knows nothing of
// the fixture, can write to it. It is null outside a fixture's lifetime.
std::vector<std::string>* g_journal = nullptr;

// Drops the line when no journal is set. That matters at teardown: the fixture's destructor clears
// the pointer first, then its members go in reverse order, the journal before the world. An
// OnDestroy that ran while the world went away would otherwise write to a dead vector.
void Note(const std::string& line) {
  if (g_journal != nullptr) g_journal->push_back(line);
}

// Writes each lifecycle call to the journal as "<call> <object name>", so a test can compare the
// order of calls across several objects with one vector. It also keeps what the world reported at
// Awake, which can no longer be asked once later frames have run.
class LoadProbe : public engine::Behaviour {
  LIMO_COMPONENT(LoadProbe, engine::Behaviour);

 public:
  int updates = 0;
  std::string sceneAtAwake;
  // Starts at -1, so a probe whose Awake never ran cannot be taken for one that woke on a clock of
  // 0.
  float clockAtAwake = -1;

  void Awake() override {
    sceneAtAwake = world()->sceneName;
    clockAtAwake = world()->time().timeSinceLevelLoad();
    Note("Awake " + name());
  }
  void Start() override { Note("Start " + name()); }
  void Update() override {
    ++updates;
    Note("Update " + name());
  }
  void OnDestroy() override { Note("OnDestroy " + name()); }
};

// Registration is what lets scene JSON name "LoadProbe" as a component type. Reflect adds no
// fields, which is why the unknown-field case below expects "enabled" as the whole list of fields.
LIMO_REGISTER(LoadProbe)
void LoadProbe::Reflect(engine::TypeBuilder<LoadProbe>&) {}

// Creates the parent folders and replaces a file that is already there. The stream is a temporary,
// closed at the end of the statement, so the text is on disk before a loader opens it. Binary mode
// keeps "\n" as one byte on every platform.
void Write(const fs::path& path, const std::string& text) {
  fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << text;
}

// With Road this makes 13 root objects, too many for a background load to build in three frames at
// three objects a frame.
constexpr int kLevelCones = 12;

// Road comes first and each cone brings its own leading comma, so the list stays valid JSON even
// with no cones. For i = 2 the piece is a cone named "Cone 2" at [2, 0, 0]. The cones carry no tag
// here: it comes from the Cone template, so counting the tag also shows that the template was
// applied.
std::string LevelScene() {
  std::string cones;
  for (int i = 0; i < kLevelCones; ++i) {
    cones += R"(, {"template": "Cone", "name": "Cone )" + std::to_string(i) + R"(", "position": [)" +
             std::to_string(i) + ", 0, 0]}";
  }
  return R"({"objects": [{"name": "Road", "components": [{"type": "LoadProbe"}]})" + cones + "]}";
}

// Starts every test with Splash loaded from a content folder of its own. Tests that need another
// scene request it through manager() and then run frames on tw.
class SceneManagerTest : public ::testing::Test {
 protected:
  SceneManagerTest() {
    // The position in this list is the build index: Splash 0, MainMenu 1, Level 2, Broken 3, Gone
    // 4. Adding or moving an entry changes the indices and the logged list of names that the tests
    // expect. Splash gives no file and is read from scenes/Splash.json. The file of Gone is never
    // written, and that of Broken is written by the tests that use it.
    Write(root_ / "scenes.json", R"({"scenes": [
      {"name": "Splash"},
      {"name": "MainMenu", "aliases": ["Mainmenu"], "file": "scenes/main_menu.json"},
      {"name": "Level", "file": "scenes/level.json"},
      {"name": "Broken", "file": "scenes/broken.json"},
      {"name": "Gone", "file": "scenes/gone.json"}
    ]})");
    Write(root_ / "scenes/Splash.json", R"({"objects": [
      {"name": "Logo", "components": [{"type": "LoadProbe"}]},
      {"name": "Backdrop", "components": [{"type": "LoadProbe"}]}]})");
    Write(root_ / "scenes/main_menu.json", R"({"objects": [{"name": "Menu", "components": [{"type": "LoadProbe"}]}]})");
    Write(root_ / "scenes/level.json", LevelScene());
    Write(root_ / "templates/Cone.json", R"({"tag": "Hurdles"})");
    manager().SetContentRoot(root_.path());
    // Must be set before the load below, or the Awake lines of Splash would be lost; the test of
    // surviving objects counts "Awake Logo" from here on.
    g_journal = &journal;
    std::string error;
    EXPECT_TRUE(manager().LoadSceneNow("Splash", error)) << error;
  }
  ~SceneManagerTest() override { g_journal = nullptr; }

  engine::SceneManager& manager() { return engine::SceneManager::Of(tw.world()); }
  // Gives null both when no object has the name and when the object has no LoadProbe. The pointer
  // is good only while its scene lives, so tests that look across a load hold an engine::Ref,
  // which turns false once its target is destroyed.
  LoadProbe* Probe(std::string_view name) {
    GameObject* o = tw->Find(name);
    return o != nullptr ? o->GetComponent<LoadProbe>() : nullptr;
  }
  // Counts whole lines that match exactly, since construction or the last clear of the journal.
  int Count(const std::string& line) const { return static_cast<int>(std::count(journal.begin(), journal.end(), line)); }

  limo::testing::TestWorld tw;
  std::vector<std::string> journal;
  limo::testing::TempFolder root_{"limo-scenes"};
};

// No frame has run here: the fixture's LoadSceneNow alone must have set the name and index and
// woken the objects. The probe's copy shows that the name was already set when Awake ran.
TEST_F(SceneManagerTest, AStartUpLoadPutsTheSceneInPlaceAtOnce) {
  EXPECT_EQ(tw->sceneName, "Splash");
  EXPECT_EQ(tw->sceneIndex, 0);
  EXPECT_NE(Probe("Logo"), nullptr);
  EXPECT_EQ(Probe("Logo")->sceneAtAwake, "Splash");
}

TEST_F(SceneManagerTest, ALoadTakesEffectAtTheEndOfTheFrame) {
  // Lets the level clock run well past zero, so that the 0 read at Road's Awake below can only
  // come from a reset.
  tw.Frames(30);
  engine::Ref<LoadProbe> logo(Probe("Logo"));
  engine::SceneLoadHandle load = manager().LoadScene("Level");
  EXPECT_FALSE(load->isDone());
  EXPECT_TRUE(logo);  // nothing changes until the frame ends
  // Drops the lines of the first 30 frames, leaving just the frame in which the scenes change.
  journal.clear();
  tw.Frames(1);

  EXPECT_TRUE(load->isDone());
  EXPECT_FALSE(load->failed());
  EXPECT_FLOAT_EQ(load->progress(), 1.0f);
  EXPECT_FALSE(logo);
  EXPECT_EQ(tw->sceneName, "Level");
  EXPECT_EQ(tw->sceneIndex, 2);
  ASSERT_NE(Probe("Road"), nullptr);
  EXPECT_EQ(tw->FindGameObjectsWithTag("Hurdles").size(), static_cast<std::size_t>(kLevelCones));
  // The old scene went first; the new one was created knowing its name, on a fresh clock.
  EXPECT_EQ(journal, (std::vector<std::string>{"Update Logo", "Update Backdrop", "OnDestroy Logo", "OnDestroy Backdrop",
                                               "Awake Road"}));
  EXPECT_EQ(Probe("Road")->sceneAtAwake, "Level");
  EXPECT_FLOAT_EQ(Probe("Road")->clockAtAwake, 0.0f);

  // Started before its first update, in the next frame.
  tw.Frames(1);
  // The journal was not cleared in between, so this is the earlier list plus one frame. Start and
  // Update of Road come in the frame after its Awake, not in the frame of the load.
  EXPECT_EQ(journal, (std::vector<std::string>{"Update Logo", "Update Backdrop", "OnDestroy Logo", "OnDestroy Backdrop",
                                               "Awake Road", "Start Road", "Update Road"}));
  EXPECT_NEAR(tw->time().timeSinceLevelLoad(), limo::testing::TestWorld::kFrame, 1e-6);
}

class MainMenuNames : public SceneManagerTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(MainMenuNames, LoadTheSameMainMenuScene) {
  manager().LoadScene(GetParam());
  tw.Frames(1);
  EXPECT_EQ(tw->sceneName, "MainMenu");
  EXPECT_EQ(tw->sceneIndex, 1);
  EXPECT_NE(Probe("Menu"), nullptr);
}

// The second name differs only in case and is found through the alias. Either way the world must
// report the listed name, "MainMenu".
INSTANTIATE_TEST_SUITE_P(Names, MainMenuNames, ::testing::Values("MainMenu", "Mainmenu"));

TEST_F(SceneManagerTest, LoadsByBuildIndex) {
  manager().LoadScene(1);
  tw.Frames(1);
  EXPECT_EQ(tw->sceneName, "MainMenu");
  manager().LoadScene(2);
  tw.Frames(1);
  EXPECT_EQ(tw->sceneName, "Level");
  EXPECT_NE(Probe("Road"), nullptr);
}

TEST_F(SceneManagerTest, ABackgroundLoadBuildsOverSeveralFramesWhileTheSceneRuns) {
  // A small budget spreads the 13 objects of Level over several frames; with a large one the loop
  // below might have nothing to observe.
  manager().objectsPerFrame = 3;
  tw.Frames(1);
  engine::SceneLoadHandle load = manager().LoadSceneAsync("Level");
  int frames = 0;
  float progress = 0;
  // The limit of 100 frames turns a load that never finishes into a failed check instead of a
  // hang.
  while (!load->isDone() && frames < 100) {
    // Looked up again on every pass, because the frame that completes the load destroys Logo.
    LoadProbe* logo = Probe("Logo");
    ASSERT_NE(logo, nullptr) << "the running scene went away before the new one was ready";
    int updates = logo->updates;
    EXPECT_GE(load->progress(), progress);
    EXPECT_LT(load->progress(), 1.0f);
    progress = load->progress();
    tw.Frames(1);
    ++frames;
    // On the last pass Probe("Logo") is null, so the update count is read only while the load is
    // still going. One more update per frame shows that building does not stall the running scene.
    if (!load->isDone()) {
      EXPECT_EQ(Probe("Logo")->updates, updates + 1);
    }
  }
  EXPECT_TRUE(load->isDone());
  EXPECT_FALSE(load->failed());
  EXPECT_GT(frames, 3);
  EXPECT_FLOAT_EQ(load->progress(), 1.0f);
  EXPECT_EQ(tw->sceneName, "Level");
  EXPECT_EQ(Probe("Logo"), nullptr);
  EXPECT_EQ(tw->FindGameObjectsWithTag("Hurdles").size(), static_cast<std::size_t>(kLevelCones));
}

TEST_F(SceneManagerTest, ObjectsMarkedToSurviveKeepTheirStateAcrossALoad) {
  tw->MarkSurvivesLoad(tw->Find("Logo"));
  tw.Frames(5);
  engine::Ref<LoadProbe> logo(Probe("Logo"));
  engine::Ref<LoadProbe> backdrop(Probe("Backdrop"));
  manager().LoadScene("Level");
  tw.Frames(2);
  ASSERT_TRUE(logo);
  EXPECT_FALSE(backdrop);
  // Five frames, then the frame at whose end Level replaces Splash, then the first frame of Level:
  // 5 + 1 + 1 = 7. A copy made anew during the load would have counted 1.
  EXPECT_EQ(logo->updates, 7);
  EXPECT_EQ(Count("Awake Logo"), 1);
  EXPECT_EQ(Count("OnDestroy Logo"), 0);
  EXPECT_NE(Probe("Road"), nullptr);
}

TEST_F(SceneManagerTest, AReloadSetsTheSceneUpAgain) {
  manager().LoadScene("Level");
  // The first of these frames ends with the load and the other two update Road, so the 0 updates
  // after the reload can only belong to a new probe.
  tw.Frames(3);
  engine::Ref<LoadProbe> first(Probe("Road"));
  manager().ReloadScene();
  tw.Frames(1);
  EXPECT_FALSE(first);
  ASSERT_NE(Probe("Road"), nullptr);
  EXPECT_EQ(Probe("Road")->updates, 0);
  EXPECT_EQ(Count("Awake Road"), 2);
  EXPECT_EQ(Count("OnDestroy Road"), 1);
  EXPECT_EQ(tw->sceneIndex, 2);
  // The reload happened at the end of the frame just run, and no frame has advanced the clock
  // since.
  EXPECT_FLOAT_EQ(tw->time().timeSinceLevelLoad(), 0.0f);
}

TEST_F(SceneManagerTest, TheLastRequestOfAFrameWins) {
  engine::SceneLoadHandle menu = manager().LoadScene("MainMenu");
  engine::SceneLoadHandle level = manager().LoadScene("Level");
  tw.Frames(1);
  // The replaced request is reported as failed rather than left pending, and none of its objects
  // is ever woken.
  EXPECT_TRUE(menu->failed());
  EXPECT_FALSE(level->failed());
  EXPECT_EQ(tw->sceneName, "Level");
  EXPECT_EQ(Probe("Menu"), nullptr);
  EXPECT_EQ(Count("Awake Menu"), 0);
}

TEST_F(SceneManagerTest, RequestsThatNameNoSceneAreLoggedAndChangeNothing) {
  // These three fail at the call, before a frame runs: an unlisted name, an index outside 0 to 4,
  // and a listed scene without a file.
  EXPECT_TRUE(manager().LoadScene("Nowhere")->failed());
  EXPECT_TRUE(manager().LoadScene(9)->failed());
  EXPECT_TRUE(manager().LoadScene("Gone")->failed());
  tw.Frames(1);
  EXPECT_TRUE(tw.log().Contains("no scene \"Nowhere\" in scenes.json (the scenes are: Splash, MainMenu / Mainmenu, "
                                "Level, Broken, Gone); the running scene stays"));
  EXPECT_TRUE(tw.log().Contains("no scene at build index 9 (scenes.json lists 5); the running scene stays"));
  // The match stops at the opening parenthesis, so the reason that follows it is not fixed by this
  // test.
  EXPECT_TRUE(tw.log().Contains("scenes/gone.json: cannot read the file of scene \"Gone\" ("));
  EXPECT_EQ(tw->sceneName, "Splash");
  EXPECT_NE(Probe("Logo"), nullptr);
}

struct BrokenScene {
  std::string what;
  std::string json;
  std::vector<std::string> errors;  // logged lines, in order
  // GoogleTest finds this by argument-dependent lookup and prints the case's name in place of its
  // raw bytes.
  friend void PrintTo(const BrokenScene& b, std::ostream* os) { *os << b.what; }
};

const BrokenScene kBrokenScenes[] = {
    {"malformed", "{\"objects\": [\n  {\"name\": \"Road\"\n  {\"name\": \"Car\"}]}",
     {"scenes/broken.json:3: malformed JSON: syntax error while parsing object - unexpected '{'; expected '}'"}},
    {"unknown component type", "{\"objects\": [\n  {\"name\": \"Road\", \"components\": [{\"type\": \"LoadProbes\"}]}]}",
     {R"(scenes/broken.json:2: Road: components: unknown component type "LoadProbes"; did you mean "LoadProbe"?)"}},
    {"unknown field", "{\"objects\": [\n  {\"name\": \"Road\", \"components\": [{\"type\": \"LoadProbe\", \"update\": 1}]}]}",
     {R"(scenes/broken.json:2: Road: LoadProbe: unknown field "update"; the fields are: enabled)"}},
    {"wrong type", "{\"objects\": [\n  {\"name\": \"Road\",\n   \"position\": \"here\"}]}",
     {R"(scenes/broken.json:3: Road: position: expected [x, y, z], got "here")"}},
    {"missing template and wrong type",
     "{\"objects\": [\n  {\"template\": \"Barrel\"},\n  {\"name\": \"Road\", \"active\": 1}]}",
     {R"(scenes/broken.json:2: Barrel: template: unknown template "Barrel": no file templates/Barrel.json)",
      "scenes/broken.json:3: Road: active: expected true or false, got 1"}},
};

class BrokenScenes : public SceneManagerTest, public ::testing::WithParamInterface<std::tuple<BrokenScene, bool>> {};

TEST_P(BrokenScenes, AreLoggedProblemByProblemAndTheRunningSceneGoesOn) {
  const auto& [scene, background] = GetParam();
  Write(root_ / "scenes/broken.json", scene.json);
  tw.Frames(1);
  // Leaves only what this load logs, because the comparison below is of the complete list of
  // errors.
  tw.log().Clear();
  engine::SceneLoadHandle load = background ? manager().LoadSceneAsync("Broken") : manager().LoadScene("Broken");
  tw.Frames(3);
  EXPECT_TRUE(load->isDone());
  EXPECT_TRUE(load->failed());

  // The log must hold the problems in order and then one summary: "(1 problem)" for the first four
  // cases, "(2 problems)" for the last.
  std::vector<std::string> expected = scene.errors;
  expected.push_back("scene \"Broken\" was not loaded (" + std::to_string(scene.errors.size()) +
                     (scene.errors.size() == 1 ? " problem" : " problems") + "); the running scene stays");
  std::vector<std::string> logged;
  for (const auto& line : tw.log().lines()) {
    if (line.level == engine::LogLevel::Error) logged.push_back(line.text);
  }
  EXPECT_EQ(logged, expected);

  EXPECT_EQ(tw->sceneName, "Splash");
  ASSERT_NE(Probe("Logo"), nullptr);
  int updates = Probe("Logo")->updates;
  tw.Frames(2);
  EXPECT_EQ(Probe("Logo")->updates, updates + 2);
  // And the next good load still works.
  manager().LoadScene("Level");
  tw.Frames(1);
  EXPECT_EQ(tw->sceneName, "Level");
}

// Runs each of the five cases with both ways of loading, ten tests in all. Both must log the same
// lines.
INSTANTIATE_TEST_SUITE_P(Cases, BrokenScenes, ::testing::Combine(::testing::ValuesIn(kBrokenScenes), ::testing::Bool()));

TEST_F(SceneManagerTest, AStartUpLoadOfABrokenSceneReportsEveryProblem) {
  Write(root_ / "scenes/broken.json", "{\"objects\": [\n  {\"name\": 1},\n  {\"layer\": -1}]}");
  std::string error;
  EXPECT_FALSE(manager().LoadSceneNow("Broken", error));
  // Every problem is on a line of its own with a closing newline, and an object without a usable
  // name is called GameObject. The second call below replaces this text rather than adding to it.
  EXPECT_EQ(error,
            "scenes/broken.json:2: GameObject: name: expected a string, got 1\n"
            "scenes/broken.json:3: GameObject: layer: expected a layer from 0 to 31, got -1\n");
  EXPECT_FALSE(manager().LoadSceneNow("Nowhere", error));
  EXPECT_EQ(error, "no scene \"Nowhere\" in " + (root_ / "scenes.json").string());
  EXPECT_EQ(tw->sceneName, "Splash");
}

TEST_F(SceneManagerTest, ASceneGivenAsTextLoadsLikeAFile) {
  manager().LoadSceneFromText("Scratch", R"({"objects": [{"template": "Cone", "name": "Marker"}]})");
  tw.Frames(1);
  EXPECT_EQ(tw->sceneName, "Scratch");
  // A scene given as text has no place in scenes.json, hence -1. Its template is still found in
  // the content folder.
  EXPECT_EQ(tw->sceneIndex, -1);
  EXPECT_NE(tw->Find("Marker"), nullptr);
  // Not in the index, so it cannot be reloaded.
  EXPECT_TRUE(manager().ReloadScene()->failed());
}

}  // namespace
}  // namespace scene_manager_test
