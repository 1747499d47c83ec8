// The window and play settings of the real settings screen: each row saves its value
// and applies it at once, and the next run starts with what was saved.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/assets.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/input/input_event.h"
#include "engine/render/screen.h"
#include "engine/scene/scene_manager.h"
#include "engine/store/store.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/extras/mini_map.h"
#include "game/progress/names.h"
#include "game/vehicle/display_settings.h"
#include "support/temp_folder.h"
#include "tests/support/content_files.h"

namespace {

namespace fs = std::filesystem;
using limo::DisplaySettings;

using limo::testing::kContent;

// One run of the game: a world on the saved-settings file, the main menu loaded and the
// saved settings applied as the program applies them at start.
class GameRun {
 public:
  explicit GameRun(const fs::path& save) {
    std::string error;
    store_ = engine::OpenSqliteStore(save, &error);
    EXPECT_NE(store_, nullptr) << error;
    engine::Prefs::Use(store_.get());
    world_ = std::make_unique<engine::World>(engine::WorldOptions{.seed = 1, .store = store_.get()});
    DisplaySettings::Apply();
    // The daily gift was collected a moment ago, so it does not open over the menu.
    store_->SetInt("HasLogin", 1);
    engine::SceneManager& scenes = engine::SceneManager::Of(*world_);
    scenes.SetContentRoot(kContent);
    EXPECT_TRUE(scenes.LoadSceneNow("MainMenu", error)) << error;
    Frames(2);
    Tap("Canvas/Hub/Side Buttons/Settings");
  }
  ~GameRun() {
    world_.reset();
    engine::Prefs::Use(nullptr);
  }

  void Frames(int n) {
    for (int i = 0; i < n; ++i) world_->Step(1.0f / 60.0f);
  }
  engine::GameObject* Object(std::string_view path) {
    for (const auto& root : world_->roots()) {
      if (root->name == "Canvas") return root->Find(path.substr(std::string_view("Canvas/").size()));
    }
    return nullptr;
  }
  void Tap(std::string_view path) {
    engine::GameObject* o = Object(path);
    ASSERT_NE(o, nullptr) << path;
    auto* rect = o->GetComponent<engine::RectTransform>();
    const engine::Vec2 at = rect->canvas()->CanvasToScreen(rect->canvasRect().center());
    auto& events = engine::EventSystem::Of(*world_);
    events.PointerDown(*world_, 0, at);
    ASSERT_NE(events.pressedBy(0), nullptr) << "a press on " << path << " reached no button";
    Frames(1);
    events.PointerUp(*world_, 0, at);
    Frames(1);
  }
  std::string SpriteOf(std::string_view path) {
    const auto* image = Object(path)->GetComponent<engine::Image>();
    return image->sprite ? image->sprite->name : "";
  }
  std::string TextOf(std::string_view path) { return Object(path)->GetComponent<engine::Text>()->text; }
  // A tap of the key: pressed in one frame, let go in the next.
  void Key(engine::Key key) {
    engine::Input::Of(*world_).Feed(engine::InputEvent::KeyDown(key));
    Frames(1);
    engine::Input::Of(*world_).Feed(engine::InputEvent::KeyUp(key));
    Frames(1);
  }
  // The keyboard focus walks the screen with Tab until it stands on `path`; false when
  // a whole round (as many steps as the screen has buttons) never reached it.
  bool TabTo(std::string_view path) {
    const engine::GameObject* target = Object(path);
    const auto& focus = engine::EventSystem::Of(*world_).focus();
    for (int step = 0; step < 40; ++step) {
      if (focus.focused() != nullptr && &focus.focused()->gameObject() == target) return true;
      Key(engine::Key::Tab);
    }
    return false;
  }
  engine::Store& store() { return *store_; }

 private:
  std::unique_ptr<engine::Store> store_;
  std::unique_ptr<engine::World> world_;
};

class DisplaySettingsTest : public ::testing::Test {
 protected:
  DisplaySettingsTest() { engine::AssetLibrary::Get().SetContentRoot(kContent); }
  ~DisplaySettingsTest() override {
    engine::AssetLibrary::Get().SetContentRoot(previousAssetRoot_);
    engine::Screen::SetFullScreen(false);
    engine::Screen::SetVSync(true);
    engine::Screen::SetRenderScale(1);
    engine::Screen::SetPauseWithoutFocus(true);
    engine::Screen::SetFullScreenListener(nullptr);
  }
  limo::testing::TempFolder folder_{"limo-display-settings"};
  fs::path save_ = folder_ / "settings.db";
  engine::LogCapture log_;

 private:
  fs::path previousAssetRoot_ = engine::AssetLibrary::Get().contentRoot();
};

constexpr std::string_view kBox = "Canvas/Settings/Box/";

TEST_F(DisplaySettingsTest, EachRowAppliesAtOnceAndTheNextRunStartsWithIt) {
  {
    GameRun first(save_);
    const std::string box(kBox);
    EXPECT_EQ(first.SpriteOf(box + "Full Screen/Switch"), "SwitchOff") << "a first start is windowed";
    EXPECT_EQ(first.SpriteOf(box + "VSync/Switch"), "SwitchOn");
    EXPECT_EQ(first.SpriteOf(box + "Pause Without Focus/Switch"), "SwitchOn");
    EXPECT_EQ(first.TextOf(box + "Render Scale/Value"), "100 %");
    EXPECT_EQ(first.TextOf(box + "Touch Buttons/Value/Label"), "AUTO");

    first.Tap(box + "Full Screen");
    EXPECT_TRUE(engine::Screen::fullScreen());
    first.Tap(box + "VSync");
    EXPECT_FALSE(engine::Screen::vsync());
    first.Tap(box + "Pause Without Focus");
    EXPECT_FALSE(engine::Screen::pauseWithoutFocus());
    for (int i = 0; i < 3; ++i) first.Tap(box + "Render Scale/Lower");
    EXPECT_FLOAT_EQ(engine::Screen::renderScale(), 0.7f);
    EXPECT_EQ(first.TextOf(box + "Render Scale/Value"), "70 %");
    for (int i = 0; i < 5; ++i) first.Tap(box + "Render Scale/Lower");
    EXPECT_EQ(first.TextOf(box + "Render Scale/Value"), "50 %") << "no lower than half";
    first.Tap(box + "Render Scale/Higher");
    first.Tap(box + "Touch Buttons");
    EXPECT_EQ(first.TextOf(box + "Touch Buttons/Value/Label"), "ON");
    first.Tap(box + "Touch Buttons");
    EXPECT_EQ(first.TextOf(box + "Touch Buttons/Value/Label"), "OFF");

    // The window's own key: the choice is kept, and the open screen follows it.
    engine::Screen::ReportFullScreenToggled(false);
    first.Frames(1);
    EXPECT_EQ(first.SpriteOf(box + "Full Screen/Switch"), "SwitchOff");
    engine::Screen::ReportFullScreenToggled(true);
    first.Frames(1);
    EXPECT_EQ(first.SpriteOf(box + "Full Screen/Switch"), "SwitchOn");
  }
  // A new run, from a fresh screen state: the saved choices come back.
  engine::Screen::SetFullScreen(false);
  engine::Screen::SetVSync(true);
  engine::Screen::SetRenderScale(1);
  engine::Screen::SetPauseWithoutFocus(true);
  GameRun second(save_);
  const std::string box(kBox);
  EXPECT_TRUE(engine::Screen::fullScreen());
  EXPECT_FALSE(engine::Screen::vsync());
  EXPECT_FALSE(engine::Screen::pauseWithoutFocus());
  EXPECT_FLOAT_EQ(engine::Screen::renderScale(), 0.6f);
  EXPECT_EQ(second.SpriteOf(box + "Full Screen/Switch"), "SwitchOn");
  EXPECT_EQ(second.SpriteOf(box + "VSync/Switch"), "SwitchOff");
  EXPECT_EQ(second.SpriteOf(box + "Pause Without Focus/Switch"), "SwitchOff");
  EXPECT_EQ(second.TextOf(box + "Render Scale/Value"), "60 %");
  EXPECT_EQ(second.TextOf(box + "Touch Buttons/Value/Label"), "OFF");
  EXPECT_EQ(DisplaySettings::touchControls(), DisplaySettings::TouchControls::Off);
}

// The mini-map row flips the saved rotation with a press or with the keyboard focus, shows
// the choice, and the next run shows what was saved.
TEST_F(DisplaySettingsTest, TheMiniMapRowFlipsTheSavedRotation) {
  const std::string row = std::string(kBox) + "Mini-Map";
  {
    GameRun first(save_);
    EXPECT_EQ(first.TextOf(row + "/Value/Label"), "TURNS WITH CAR") << "the map turns with the car until told otherwise";
    first.Tap(row);
    EXPECT_EQ(first.store().GetInt(limo::keys::kMiniMapNorthUp, 0), 1);
    EXPECT_TRUE(limo::MiniMap::SavedNorthUp());
    EXPECT_EQ(first.TextOf(row + "/Value/Label"), "NORTH UP");
    first.Tap(row);
    EXPECT_EQ(first.store().GetInt(limo::keys::kMiniMapNorthUp, 1), 0) << "a second press turns it back";
    EXPECT_EQ(first.TextOf(row + "/Value/Label"), "TURNS WITH CAR");

    ASSERT_TRUE(first.TabTo(row)) << "the keyboard focus never reaches the row";
    first.Key(engine::Key::Enter);
    EXPECT_EQ(first.store().GetInt(limo::keys::kMiniMapNorthUp, 0), 1) << "Enter on the focused row";
  }
  GameRun second(save_);
  EXPECT_EQ(second.TextOf(row + "/Value/Label"), "NORTH UP");
}

TEST_F(DisplaySettingsTest, SavedValuesOutOfRangeAreReadWithinIt) {
  auto store = engine::MakeMemoryStore();
  engine::Prefs::Use(store.get());
  store->SetInt(limo::display_keys::kRenderScale, 20);
  store->SetInt(limo::display_keys::kTouchControls, 9);
  EXPECT_EQ(DisplaySettings::renderScalePercent(), 50);
  EXPECT_EQ(DisplaySettings::touchControls(), DisplaySettings::TouchControls::Off);
  DisplaySettings::SetRenderScalePercent(250);
  EXPECT_EQ(store->GetInt(limo::display_keys::kRenderScale), 100);
  engine::Prefs::Use(nullptr);
}

}  // namespace
