// The gameplay city as the player sees it, drawn in the real window from the real
// content: career level 3 by day, at night and in the rain, two seconds into the
// autopilot's drive at a fixed frame time (so every run draws the same frame), compared
// with the committed pictures in tests/fixtures/look/ within a budget of differing
// pixels. The budget lets the rasteriser round differently; a change of shading that a
// player would see goes over it.
//
// The pictures are drawn again by scripts/look-references (when the look is meant to
// change, or the city does); the canvas is left out, so the HUD's layout does not count.
// The same frame with its HUD is drawn in few draws: the batching holds on the real city.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/app/window.h"
#include "engine/core/assets.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/render/renderer.h"
#include "engine/render/screen.h"
#include "engine/scene/scene_manager.h"
#include "engine/store/store.h"
#include "engine/ui/canvas.h"
#include "game/gameplay/autopilot.h"
#include "game/gameplay/player_controller.h"
#include "game/progress/names.h"
#include "game/progress/level_selection.h"
#include "game/progress/ui_controller.h"
#include "window_fixture.h"

namespace limo::e2e {
namespace {

constexpr int kLookWidth = 320;
constexpr int kLookHeight = 180;
constexpr int kLookFrames = 120;
// A pixel differs when a channel is more than this many steps of 255 away.
constexpr int kPixelTolerance = 16;
// Share of the picture's pixels that may differ.
constexpr double kDifferingBudget = 0.015;
// Draws of the frame with its HUD.
constexpr int kMostDraws = 80;

struct LookCase {
  const char* name;
  int mission;
};

class GameplayLookTest : public ::testing::TestWithParam<LookCase> {
 public:
  void SetUp() override {
    if (!HaveDisplay()) GTEST_SKIP() << "no display to open a window on";
  }
};

// Draws the frame of `mission`'s career level 3 after kLookFrames of the autopilot's drive.
// `draws` is set to the draws of the frame with its canvases.
engine::RenderedImage DrawLevel(int mission, int& draws, std::string& error) {
  engine::Window window;
  if (!window.Open({.title = "look", .width = kLookWidth, .height = kLookHeight, .vsync = false, .hidden = true}, error)) {
    return {};
  }
  engine::Screen::SetBackend(&window);
  engine::Screen::ReportSize(kLookWidth, kLookHeight, false);
  std::unique_ptr<engine::Store> store = engine::MakeMemoryStore();
  engine::Prefs::Use(store.get());
  // A returning player: the steering choice of the first drive is not over the view.
  engine::Prefs::SetInt(keys::kControlsPopUpOnceShow, 1);
  UIController::SelectedMissionMode = mission;
  UIController::SelectedLevel = 3;
  engine::AssetLibrary::Get().SetContentRoot(LIMO_SOURCE_DIR "/content");
  LevelSelection::Initialize();
  engine::RenderedImage image;
  {
    engine::World world(engine::WorldOptions{.seed = 1, .store = store.get()});
    auto& renderer = world.AddSystem<engine::Renderer>(engine::RendererOptions{.drawToScreen = false});
    engine::Input::Of(world).Feed(engine::InputEvent::Resize(kLookWidth, kLookHeight));
    if (renderer.ok() && engine::SceneManager::Of(world).LoadSceneNow("GamePlaynew", error)) {
      if (PlayerController* player = world.FindObjectOfType<PlayerController>()) {
        player->gameObject().AddComponent<Autopilot>();
        for (int i = 0; i < kLookFrames; ++i) world.Step(1.0f / 60.0f);
        renderer.DrawToImage(world, kLookWidth, kLookHeight);
        draws = renderer.stats().drawCalls;
        for (engine::Canvas* canvas : engine::Canvas::InDrawOrder(world)) canvas->SetEnabled(false);
        image = renderer.DrawToImage(world, kLookWidth, kLookHeight);
      } else {
        error = "the gameplay scene has no player vehicle";
      }
    } else if (!renderer.ok()) {
      error = renderer.error();
    }
  }
  engine::Prefs::Use(nullptr);
  engine::Screen::SetBackend(nullptr);
  return image;
}

TEST_P(GameplayLookTest, TheCityLooksAsItsPicture) {
  const std::filesystem::path reference =
      std::filesystem::path(LIMO_SOURCE_DIR) / "tests/fixtures/look" / (std::string(GetParam().name) + ".png");
  std::string error;
  int draws = 0;
  engine::RenderedImage image = DrawLevel(GetParam().mission, draws, error);
  ASSERT_EQ(image.width, kLookWidth) << error;
  EXPECT_LE(draws, kMostDraws);
  if (std::getenv("LIMO_WRITE_LOOK_REFERENCES") != nullptr) {
    std::filesystem::create_directories(reference.parent_path());
    ASSERT_TRUE(engine::WritePng(reference.string(), image));
    return;
  }
  engine::RenderedImage expected = ReadPng(reference);
  ASSERT_EQ(expected.width, kLookWidth) << "no picture " << reference << " (scripts/look-references draws it)";
  ASSERT_EQ(expected.height, kLookHeight);
  int differing = 0;
  for (int y = 0; y < kLookHeight; ++y) {
    for (int x = 0; x < kLookWidth; ++x) differing += ColorDistance(image.PixelAt(x, y), expected.PixelAt(x, y)) > kPixelTolerance;
  }
  const std::filesystem::path shot = TempFile(std::string(GetParam().name) + ".png");
  engine::WritePng(shot.string(), image);
  EXPECT_LE(differing, static_cast<int>(kDifferingBudget * kLookWidth * kLookHeight))
      << "pixels that differ from " << reference << "; this frame is " << shot;
}

INSTANTIATE_TEST_SUITE_P(Weathers, GameplayLookTest,
                         ::testing::Values(LookCase{"day", 1}, LookCase{"night", 2}, LookCase{"rain", 3}),
                         [](const auto& testCase) { return std::string(testCase.param.name); });

}  // namespace
}  // namespace limo::e2e
