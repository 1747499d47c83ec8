// Designers' utilities: the screenshot key, map icon tint, map camera aspect, mesh
// combiner and sticker switcher.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/input/input.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/screen.h"
#include "engine/render/screenshot.h"
#include "engine/ui/image.h"
#include "game/extras/map_icon.h"
#include "game/extras/scene_tools.h"
#include "game/extras/take_screenshot.h"
#include "support/temp_folder.h"
#include "support/test_world.h"

namespace {

using limo::takeScreenShot;

// Points the user's data folder at a folder of the test's own and puts the screen back
// to its default size afterwards.
class ScreenshotKeyTest : public ::testing::Test {
 protected:
  // The body runs after the members are built, so the temp folder and the world already exist
  // here. The frame at the end lets the new component start before a test feeds it a key.
  ScreenshotKeyTest() {
    // The value is copied into a string because the setenv below may invalidate the pointer that
    // getenv returned.
    if (const char* old = getenv("XDG_DATA_HOME")) oldDataHome_ = old;
    setenv("XDG_DATA_HOME", dataHome_.path().c_str(), 1);
    // Pending requests are static and outlive a test, so leftovers are dropped here and again in
    // the destructor; otherwise they would add to the counts the tests check.
    engine::Screenshot::TakePending();
    shooter = w->CreateObject("Developer")->AddComponent<takeScreenShot>();
    w.Frames(1);
  }
  ~ScreenshotKeyTest() override {
    engine::Screenshot::TakePending();
    engine::Screen::SetResolution(engine::Screen::kDefaultWidth, engine::Screen::kDefaultHeight, false);
    if (oldDataHome_) {
      setenv("XDG_DATA_HOME", oldDataHome_->c_str(), 1);
    } else {
      unsetenv("XDG_DATA_HOME");
    }
  }
  // Holds the key down for one frame and releases it for the next, so pressing the same key again
  // counts as a new press.
  void Press(engine::Key key) {
    engine::Input::Of(w.world()).Feed(engine::InputEvent::KeyDown(key));
    w.Frames(1);
    engine::Input::Of(w.world()).Feed(engine::InputEvent::KeyUp(key));
    w.Frames(1);
  }

  limo::testing::TempFolder dataHome_{"limo-screenshot-test"};
  // Stays empty when the variable was not set, so the destructor removes it again instead of
  // leaving it set to an empty string.
  std::optional<std::string> oldDataHome_;
  limo::testing::TestWorld w;
  takeScreenShot* shooter = nullptr;
};

TEST_F(ScreenshotKeyTest, EachPressShootsThePortraitScreenUnderTheNextSavedNumber) {
  Press(engine::Key::H);
  EXPECT_FALSE(engine::Screenshot::HasPending()) << "another key takes nothing";
  // The store starts without a "number", so the three presses use 0, 1 and 2 in their names and
  // leave 3 as the next one.
  for (int i = 0; i < 3; ++i) Press(engine::Key::G);

  std::vector<engine::ScreenshotRequest> shots = engine::Screenshot::TakePending();
  // Asserted rather than expected, since the loop below indexes three elements.
  ASSERT_EQ(shots.size(), 3u);
  const std::filesystem::path folder = dataHome_.path() / "limo" / "screenshots";
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(shots[i].path, (folder / ("ScreenShot-640X1136-" + std::to_string(i) + "size_1_.png")).string());
    EXPECT_EQ(shots[i].superSize, 1);
  }
  EXPECT_TRUE(std::filesystem::is_directory(folder));
  EXPECT_EQ(w.store().GetInt("number"), 3);
  EXPECT_EQ(shooter->resolution, "640X1136");
  EXPECT_EQ(engine::Screen::width(), 640);
  EXPECT_EQ(engine::Screen::height(), 1136);
  EXPECT_FALSE(engine::Screen::fullScreen());
}

TEST_F(ScreenshotKeyTest, TheEnlargementIsInTheRequestAndTheNameAndTheCountGoesOn) {
  // The component has already run a frame by now, so the count has to be read from the store at
  // the press: 41 goes into the name and 42 is saved.
  w.store().SetInt("number", 41);
  shooter->currentSize = takeScreenShot::size::doubleD;
  shooter->key = engine::Key::F12;
  Press(engine::Key::F12);
  std::vector<engine::ScreenshotRequest> shots = engine::Screenshot::TakePending();
  ASSERT_EQ(shots.size(), 1u);
  EXPECT_EQ(std::filesystem::path(shots[0].path).filename(), "ScreenShot-640X1136-41size_2_.png");
  EXPECT_EQ(shots[0].superSize, 2) << "a 640 x 1136 screen makes a 1280 x 2272 image";
  EXPECT_EQ(w.store().GetInt("number"), 42);
}

TEST(MapIconTint, TheFirstChildsImageIsTintedAFifthOfASecondAfterEnabling) {
  limo::testing::TestWorld w;
  engine::GameObject* marker = w->CreateObject("Marker");
  engine::Image* icon = w->CreateObject("Icon", marker)->AddComponent<engine::Image>();
  auto* tint = marker->AddComponent<limo::makeMapObject>();
  tint->color = engine::Color::Red();
  w.Frames(1);
  EXPECT_EQ(tint->image.get(), icon);
  EXPECT_EQ(icon->color, engine::Color::White()) << "not yet";
  // A quarter of a second passes the 0.2 s delay with some margin for frame steps.
  w.Seconds(0.25f);
  EXPECT_EQ(icon->color, engine::Color::Red());
}

TEST(MapIconTint, AnObjectWithoutAnIconImageIsReported) {
  limo::testing::TestWorld w;
  engine::GameObject* marker = w->CreateObject("Marker");
  // The child exists but carries no Image, which is a different case from a marker with no
  // children.
  w->CreateObject("Label", marker);
  marker->AddComponent<limo::makeMapObject>();
  w.Seconds(0.5f);
  EXPECT_TRUE(w.log().Contains("makeMapObject on 'Marker': its first child has no image"));
}

struct AspectCase {
  engine::Vec2 ratio;
  float aspect;  // what the camera keeps; 0 is the viewport's shape
};

class MapCameraAspect : public ::testing::TestWithParam<AspectCase> {};

TEST_P(MapCameraAspect, IsTheRatioOfWidthToHeightOrUnchangedWhenNotAShape) {
  limo::testing::TestWorld w;
  engine::Camera* camera = w->CreateObject("MapCamera")->AddComponent<engine::Camera>();
  auto* fixer = w->CreateObject("Map")->AddComponent<limo::OrthographicMultiRes>();
  fixer->mapCamera = camera;
  fixer->aspactRatio = GetParam().ratio;
  // The camera and ratio are set after AddComponent, so switching the component off and on runs
  // its enabling step with both in place.
  fixer->SetEnabled(false);
  fixer->SetEnabled(true);
  w.Frames(1);
  EXPECT_FLOAT_EQ(camera->aspect, GetParam().aspect);
}

// 16:9 gives about 1.78 and 1:1 gives 1. A zero height would divide by zero and -4:3 would be
// negative, so both must leave the camera at 0.
INSTANTIATE_TEST_SUITE_P(Ratios, MapCameraAspect,
                         ::testing::Values(AspectCase{{16, 9}, 16.0f / 9.0f}, AspectCase{{1, 1}, 1.0f},
                                           AspectCase{{9, 0}, 0.0f}, AspectCase{{-4, 3}, 0.0f}));

TEST(MeshCombinerTest, BatchesTheRenderersBelowItBeforeTheFirstFrame) {
  limo::testing::TestWorld w;
  engine::GameObject* scenery = w->CreateObject("Scenery");
  std::vector<engine::MeshRenderer*> inside;
  for (int i = 0; i < 3; ++i) {
    inside.push_back(w->CreateObject("Wall " + std::to_string(i), scenery)->AddComponent<engine::MeshRenderer>());
  }
  auto* outside = w->CreateObject("Car")->AddComponent<engine::MeshRenderer>();
  // Added once the walls are in place, so they are there to be found when it starts; the car is
  // not under the scenery and must stay unbatched.
  scenery->AddComponent<limo::MeshCombiner>();
  w.Frames(1);
  for (engine::MeshRenderer* r : inside) EXPECT_NE(r->staticBatch(), nullptr);
  EXPECT_EQ(outside->staticBatch(), nullptr);
}

class StickersTest : public ::testing::TestWithParam<int> {
 protected:
  StickersTest() {
    stickers = w->CreateObject("Limo")->AddComponent<limo::Stickers>();
    for (const char* name : {"Door Left", "Door Right"}) {
      engine::GameObject* sticker = w->CreateObject(name);
      renderers.push_back(sticker->AddComponent<engine::MeshRenderer>());
      stickers->stickersList.emplace_back(sticker);
    }
    stickers->stickersList.emplace_back();  // a slot left empty in the scene
    // Two separate materials, compared later by pointer, so equal contents cannot pass for the
    // right look.
    looks = {std::make_shared<engine::Material>(), std::make_shared<engine::Material>()};
    stickers->matList = looks;
    // Every sticker starts with look 0, so a refused index shows up as look 0 still being there.
    for (engine::MeshRenderer* r : renderers) r->material = looks[0];
  }
  limo::testing::TestWorld w;
  limo::Stickers* stickers;
  std::vector<engine::MeshRenderer*> renderers;
  std::vector<std::shared_ptr<engine::Material>> looks;
};

TEST_P(StickersTest, ALookInTheListGoesOnEveryStickerAndAnyOtherIndexChangesNothing) {
  const int index = GetParam();
  stickers->StickersTexturesChange(index);
  const bool inList = index >= 0 && index < static_cast<int>(looks.size());
  for (engine::MeshRenderer* r : renderers) EXPECT_EQ(r->material, inList ? looks[index] : looks[0]);
}

// With two looks, 1 is the last valid index and the one that visibly changes the stickers, 2 is
// just past the end and -1 is below the start. The empty slot is in the list for each of them.
INSTANTIATE_TEST_SUITE_P(Indices, StickersTest, ::testing::Values(1, 0, 2, -1));

}  // namespace
