/*
 * Checks the race overlay from its start to the end of a race: the clock, the coins and best time,
 * the menus, the sounds and the pause. A fixture connects the overlay to menu objects, a reward
 * label and an effect player in a simulated world. The tests let simulated time pass, call one of
 * the overlay's hooks and let time pass again, because a finish gives its result only after a
 * delay. They then read the menus, the saved preferences, the recorded one-shot sounds and the
 * time scale.
 */
#include "game/gameplay/kov_ingame_ui_control.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/silent_audio_backend.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/store/store.h"
#include "engine/ui/text.h"
#include "game/audio/sound_controller_super.h"
#include "support/test_world.h"

namespace limo {
namespace {

class RaceOverlayTest : public ::testing::Test {
 protected:
  RaceOverlayTest() {
    w->sceneName = "Track3";
    pause = w->CreateObject("Pause");
    end = w->CreateObject("End");
    finish = w->CreateObject("Finish");
    // The end and finish menus start hidden while the pause object starts shown, so a test can see
    // each of them flip.
    end->SetActive(false);
    finish->SetActive(false);
    reward = w->CreateObject("Reward")->AddComponent<engine::Text>();

    auto* effects = w->CreateObject("Effects")->AddComponent<SoundControllerSuper>();
    auto* channel = w->CreateObject("Channel")->AddComponent<engine::AudioSource>();
    channel->playOnAwake = false;
    effects->audioSources = {channel};
    // The clip and its entry in ClipsName share index 0. The samples are silent, since the tests
    // look at the clip's name and not at its sound.
    auto claps = std::make_shared<engine::AudioClip>(1, std::vector<std::int16_t>(100, 0));
    claps->name = "claps";
    effects->Clips = {claps};
    effects->ClipsName = {"claps"};
    bg = w->CreateObject("Background")->AddComponent<engine::AudioSource>();
    effects->bgSound = bg;

    overlay = w->CreateObject("Overlay")->AddComponent<Kov_IngameUiControl>();
    overlay->pausemenuparent = pause;
    overlay->gameendmenuparent = end;
    overlay->gamefinishmenuparent = finish;
    overlay->reward_text = reward;
  }

  /// Races for `seconds` after the overlay started, then finishes and waits for the result.
  void Race(float seconds) {
    w.Seconds(seconds);
    overlay->GameFinishMenuActive();
    // The extra 0.05 s carries the clock past the delay, so rounding to whole frames cannot leave
    // the result pending.
    w.Seconds(Kov_IngameUiControl::kFinishDelay + 0.05f);
  }

  testing::TestWorld w;
  engine::GameObject* pause;
  engine::GameObject* end;
  engine::GameObject* finish;
  engine::Text* reward;
  engine::AudioSource* bg;
  Kov_IngameUiControl* overlay;
};

TEST_F(RaceOverlayTest, StartingNamesItselfAndRunsTheClock) {
  // Stopping time first means the 1.0 below has to come from the overlay's own start.
  w->time().timeScale = 0.0f;
  w.Frames(1);
  EXPECT_EQ(Kov_IngameUiControl::Static.get(), overlay);
  EXPECT_EQ(w->time().timeScale, 1.0f);
  EXPECT_FALSE(overlay->isMenuActive);
}

TEST(RaceOverlayFinish, PaysCoinsAndKeepsTheBestTime) {
  struct Case {
    const char* name;
    float savedBest;  // 0 = none yet
    bool newBest;
    const char* shown;
    int coins;
  };
  // The clock runs on through the finish delay, so the race time is about 2.3 s. That beats 100
  // but not 0.5, and a saved 0 counts as no best yet. A new best pays 300, other finishes 100.
  const Case cases[] = {
      {"first finish", 0.0f, true, "300", 300},
      {"faster than the best", 100.0f, true, "300", 300},
      {"slower than the best", 0.5f, false, "100", 100},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new world per case keeps coins and best times of the previous case out of the exact totals
    // below.
    testing::TestWorld fresh;
    fresh->sceneName = "Track3";
    auto* race = fresh->CreateObject("Overlay")->AddComponent<Kov_IngameUiControl>();
    auto* label = fresh->CreateObject("Reward")->AddComponent<engine::Text>();
    race->reward_text = label;
    if (c.savedBest > 0) engine::Prefs::SetFloat("Track3_BestTime", c.savedBest);
    fresh.Seconds(2.0f);
    race->GameFinishMenuActive();
    fresh.Seconds(0.35f);
    EXPECT_NEAR(race->currentRaceTime, 2.3f, 0.05f);
    EXPECT_EQ(label->text, c.shown);
    EXPECT_EQ(engine::Prefs::GetInt("TotalCoins", 0), c.coins);
    EXPECT_FLOAT_EQ(race->BestRaceTime, c.newBest ? race->currentRaceTime : c.savedBest);
    EXPECT_FLOAT_EQ(engine::Prefs::GetFloat("Track3_BestTime", 0), race->BestRaceTime);
    EXPECT_EQ(engine::Prefs::GetInt("Track3", 0), 1);
  }
}

TEST_F(RaceOverlayTest, ATieWithTheBestTimeIsNoNewBest) {
  Race(1.0f);
  const float best = overlay->currentRaceTime;
  engine::Prefs::SetInt("TotalCoins", 0);

  testing::TestWorld again;
  again->sceneName = "Track3";
  engine::Prefs::SetFloat("Track3_BestTime", best);
  auto* race = again->CreateObject("Overlay")->AddComponent<Kov_IngameUiControl>();
  again.Seconds(1.0f);
  race->GameFinishMenuActive();
  again.Seconds(Kov_IngameUiControl::kFinishDelay + 0.05f);
  // Equal frame steps must give exactly equal times here; otherwise the 100 coins below would say
  // nothing about a tie.
  ASSERT_EQ(race->currentRaceTime, best);
  EXPECT_EQ(engine::Prefs::GetInt("TotalCoins", 0), 100);
}

TEST_F(RaceOverlayTest, TheFinishShowsItsMenuMutesTheLoopsAndPausesOnce) {
  Race(1.0f);
  EXPECT_TRUE(finish->activeSelf());
  EXPECT_FALSE(pause->activeSelf());
  EXPECT_FALSE(bg->enabled());
  EXPECT_TRUE(overlay->isMenuActive);
  ASSERT_EQ(engine::Audio::Of(w.world()).silent()->oneShots().size(), 1u);
  EXPECT_EQ(engine::Audio::Of(w.world()).silent()->oneShots()[0].clip, "claps");
  EXPECT_EQ(w->time().timeScale, 1.0f);
  w.Seconds(Kov_IngameUiControl::kFinishPauseDelay);
  EXPECT_EQ(w->time().timeScale, 0.0f);

  // Time must run again before the second finish. At scale 0, waits on scaled time would hang and
  // could hide a second payout.
  w->time().timeScale = 1.0f;
  overlay->GameFinishMenuActive();
  w.Seconds(2.0f);
  EXPECT_EQ(engine::Prefs::GetInt("TotalCoins", 0), 300) << "a second finish pays nothing";
  EXPECT_EQ(engine::Audio::Of(w.world()).silent()->oneShots().size(), 1u);
}

TEST_F(RaceOverlayTest, LeavingTheTrackShowsTheEndMenuAndPausesASecondLater) {
  // One frame lets the overlay's start set the time scale to 1 before the hook is called.
  w.Frames(1);
  overlay->gameend();
  EXPECT_TRUE(end->activeSelf());
  EXPECT_FALSE(pause->activeSelf());
  EXPECT_FALSE(bg->enabled());
  EXPECT_TRUE(overlay->isMenuActive);
  w.Seconds(0.9f);
  EXPECT_EQ(w->time().timeScale, 1.0f);
  w.Seconds(0.15f);
  EXPECT_EQ(w->time().timeScale, 0.0f);
}

TEST_F(RaceOverlayTest, HooksWorkWithoutTheirMenusOrAnEffectPlayer) {
  // With the effect player destroyed and the references below cleared, a first finish must still
  // pay its 300 coins, and gameend must not change that total.
  w->DestroyImmediate(&SoundControllerSuper::Static->gameObject());
  overlay->pausemenuparent = nullptr;
  overlay->gameendmenuparent = nullptr;
  overlay->gamefinishmenuparent = nullptr;
  overlay->reward_text = nullptr;
  Race(0.5f);
  overlay->gameend();
  EXPECT_EQ(engine::Prefs::GetInt("TotalCoins", 0), 300);
}

}  // namespace
}  // namespace limo
