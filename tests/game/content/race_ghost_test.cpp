// The ghost of the best run in the real race scene: a kept run drives again as the
// translucent car it was driven with, through its places at their race times, with the
// gap at each checkpoint; a damaged or foreign ghost file is ignored with a warning that
// names it; a new best run replaces the file with a whole one.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/core/assets.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/render/mesh_renderer.h"
#include "engine/scene/scene_manager.h"
#include "engine/store/store.h"
#include "engine/ui/text.h"
#include "game/gameplay/kov_ingame_ui_control.h"
#include "game/gameplay/race_course.h"
#include "game/gameplay/race_ghost.h"
#include "support/temp_folder.h"
#include "support/test_world.h"
#include "tests/support/content_files.h"

namespace {

namespace fs = std::filesystem;
using limo::GhostRun;
using limo::RaceGhost;

using limo::testing::kContent;

/// A ghost of car 5 that drives 100 m straight down the road in 10 s.
GhostRun Straight() {
  GhostRun run;
  run.scene = "Level1";
  run.vehicle = 5;
  run.time = 10;
  run.splits = {4, 8};
  for (int k = 0; k <= 10; ++k) run.samples.push_back({static_cast<float>(k), {0, 0, 10.0f * k}, engine::Quat()});
  return run;
}

class RaceGhostScene : public ::testing::Test {
 protected:
  RaceGhostScene() { RaceGhost::folder = folder.path(); }
  ~RaceGhostScene() override {
    RaceGhost::folder.clear();
    engine::AssetLibrary::Get().SetContentRoot(previous_);
  }
  void Write(const std::string& text) {
    std::ofstream(RaceGhost::FileOf("Level1"), std::ios::binary | std::ios::trunc) << text;
  }
  std::string Read() {
    std::stringstream text;
    text << std::ifstream(RaceGhost::FileOf("Level1"), std::ios::binary).rdbuf();
    return text.str();
  }
  void Load() {
    engine::AssetLibrary::Get().SetContentRoot(kContent);
    auto& scenes = engine::SceneManager::Of(w.world());
    scenes.SetContentRoot(kContent);
    std::string error;
    ASSERT_TRUE(scenes.LoadSceneNow("Level1", error)) << error;
    w.Frames(1);
    ghost = w->FindObjectOfType<RaceGhost>();
    ASSERT_NE(ghost, nullptr);
  }

  limo::testing::TempFolder folder{"limo-ghost"};
  limo::testing::TestWorld w;
  RaceGhost* ghost = nullptr;

 private:
  fs::path previous_ = engine::AssetLibrary::Get().contentRoot();
};

TEST_F(RaceGhostScene, AKeptRunDrivesAsItsTranslucentCarThroughItsPlacesAtTheirTimes) {
  Write(Straight().ToText());
  Load();
  ASSERT_NE(ghost->shown(), nullptr);
  ASSERT_NE(ghost->ghostCar(), nullptr);
  EXPECT_EQ(ghost->ghostCar(), ghost->ghostCars[5].get());
  for (const engine::MeshRenderer* r : ghost->ghostCar()->GetComponentsInChildren<engine::MeshRenderer>()) {
    ASSERT_TRUE(r->material && r->material->transparent()) << r->gameObject().name << " is not see-through";
  }
  auto* course = limo::RaceCourse::instance.get();
  w.Seconds(5.0f - course->raceTime());
  EXPECT_NEAR(ghost->ghostCar()->transform().position().z, 10.0f * course->raceTime(), 0.5f);
  // It reaches its end at its recorded time and waits there.
  w.Seconds(7);
  EXPECT_NEAR(ghost->ghostCar()->transform().position().z, 100.0f, 1e-3f);
}

TEST_F(RaceGhostScene, TheGapAtACheckpointIsTheTimeBehindTheGhost) {
  Write(Straight().ToText());
  Load();
  auto* course = limo::RaceCourse::instance.get();
  w.Seconds(6.5f - course->raceTime());
  course->CheckpointReached(0);
  w.Frames(1);
  EXPECT_NEAR(ghost->lastGap(), course->splits()[0] - 4.0f, 1e-4f);
  EXPECT_NE(ghost->gapText->text.find('+'), std::string::npos) << ghost->gapText->text;
}

TEST_F(RaceGhostScene, ADamagedOrForeignGhostIsIgnoredWithAWarning) {
  GhostRun foreign = Straight();
  foreign.scene = "Level2";
  GhostRun unknownCar = Straight();
  unknownCar.vehicle = 12;
  const std::string whole = Straight().ToText();
  struct Case {
    const char* what;
    std::string text;
    const char* message;
  };
  for (const Case& c : {Case{"cut short", whole.substr(0, whole.find("sample 5")), "stops before its 'end' line"},
                        Case{"not a ghost", "\x89PNG\r\n", "line 1: expected 'limo-ghost 1'"},
                        Case{"times going back", "limo-ghost 1\nscene Level1\nvehicle 0\ntime 5\nsplits\n"
                                                 "sample 2 0 0 0 0 0 0 1\nsample 1 0 0 0 0 0 0 1\nend 2\n",
                             "line 7: sample times do not rise"},
                        Case{"another race", foreign.ToText(), "is a run of 'Level2', not of 'Level1'"},
                        Case{"another car list", unknownCar.ToText(), "driven with car 12"}}) {
    SCOPED_TRACE(c.what);
    Write(c.text);
    Load();
    EXPECT_EQ(ghost->shown(), nullptr);
    EXPECT_EQ(w.log().Count(c.message), 1) << "no warning saying " << c.message;
    EXPECT_GE(w.log().Count(RaceGhost::FileOf("Level1").string()), 1) << "the warning names the file";
    w.log().Clear();
  }
}

TEST_F(RaceGhostScene, ANewBestRunReplacesTheGhostAndASlowerOneKeepsIt) {
  Write(Straight().ToText());
  engine::Prefs::SetFloat("Level1_BestTime", 10.0f);
  Load();
  // A finish slower than the best keeps the old ghost.
  w.Seconds(11);
  limo::Kov_IngameUiControl::Static->GameFinish();
  GhostRun kept;
  std::string error;
  ASSERT_TRUE(GhostRun::Parse(Read(), kept, error)) << error;
  EXPECT_EQ(kept.vehicle, 5);

  // A faster one replaces it with this run's car and places.
  engine::Prefs::SetFloat("Level1_BestTime", 0.0f);
  Load();
  w.Seconds(2);
  limo::Kov_IngameUiControl::Static->GameFinish();
  ASSERT_TRUE(GhostRun::Parse(Read(), kept, error)) << error;
  EXPECT_EQ(kept.vehicle, 0);
  EXPECT_NEAR(kept.time, limo::Kov_IngameUiControl::Static->currentRaceTime, 1e-3f);
  EXPECT_NEAR(kept.samples.back().time, kept.time, 1e-3f);
  EXPECT_GE(kept.samples.size(), 15u);
  EXPECT_FALSE(fs::exists(RaceGhost::FileOf("Level1").string() + ".new"));
}

}  // namespace
