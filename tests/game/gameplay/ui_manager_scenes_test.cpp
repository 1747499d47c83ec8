// The panels' replay and home buttons leave the gameplay scene with the game running.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/world.h"
#include "game/ads/integration_manager.h"
#include "game/gameplay/base_ui.h"
#include "game/gameplay/ui_manager.h"
#include "game/support/ui_scene.h"
#include "support/test_world.h"

namespace {

using limo::EventName;

// One button press and what it should leave behind. The panel is a pointer to member because each
// case builds its own scene later, so no panel exists when the table is made. The events are the
// complete list, including the pause that sets the case up.
struct LeaveCase {
  const char* what;
  /// The panel whose button is pressed, shown first.
  engine::GameObject* limo::testing::UiScene::*panel;
  void (*press)(limo::BaseUI&);
  const char* sceneAfter;
  std::vector<EventName> events;
  bool clickHeard;
};

TEST(UIManagerScenesTest, ReplayReloadsTheLevelAndHomeGoesToTheMainMenu) {
  const LeaveCase cases[] = {
      {"replay from the pause panel", &limo::testing::UiScene::pause, [](limo::BaseUI& b) { b.Replay(); },
       "GamePlaynew", {EventName::OnGamePause, EventName::OnReplayButton}, true},
      {"home from the pause panel", &limo::testing::UiScene::pause, [](limo::BaseUI& b) { b.Home(); }, "MainMenu",
       {EventName::OnGamePause}, true},
      // The game-over panel does not look up the sound controller: its buttons are silent.
      {"replay from the game-over panel", &limo::testing::UiScene::gameOver, [](limo::BaseUI& b) { b.Replay(); },
       "GamePlaynew", {EventName::OnGamePause, EventName::OnReplayButton}, false},
  };
  for (const LeaveCase& c : cases) {
    limo::testing::TestWorld w;
    w.store().SetInt("ControlsPopUpOnceShow", 1);
    limo::testing::TwoSceneContent content(w.world());
    limo::testing::UiScene s = limo::testing::BuildUiScene(w.world());
    // Taken before the press because these references test false once their object is destroyed,
    // which lets the checks below ask what survived the scene change.
    engine::Ref<engine::GameObject> ui = s.root;
    engine::Ref<limo::IntegrationManager> ads = s.ads;
    w.Frames(1);

    // Stops time first, so a scale of 1 at the end proves that the button restored it. It also
    // puts OnGamePause at the head of the list in every case, the game-over one included.
    s.ui->GamePause();
    (s.*c.panel)->SetActive(true);
    w.Frames(1);
    // Marks where the sounds made by the press begin.
    const std::size_t heardBefore = limo::testing::Heard(w.world()).size();
    c.press(*(s.*c.panel)->GetComponent<limo::BaseUI>());
    w.Frames(1);

    EXPECT_EQ(w->sceneName, c.sceneAfter) << c.what;
    EXPECT_FALSE(ui) << c.what << ": the old scene's interface is gone";
    EXPECT_NE(w->Find(c.sceneAfter), nullptr) << c.what;
    EXPECT_EQ(w->time().timeScale, 1.0f) << c.what;
    ASSERT_TRUE(ads) << c.what << ": the bridge survives scene loads";
    EXPECT_EQ(ads->events(), c.events) << c.what;
    const std::vector<std::string> heard = limo::testing::Heard(w.world());
    // Reads the first sound after the mark rather than the last one, since the new scene may add
    // its own after the click. The size test comes first to keep the index in range.
    const bool clicked = heard.size() > heardBefore && heard[heardBefore] == "click";
    EXPECT_EQ(clicked, c.clickHeard) << c.what;
  }
}

}  // namespace
