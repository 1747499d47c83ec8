// The settings screen: the music and sound toggles and the steering check boxes, as
// saved and as shown.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/audio/audio_source.h"
#include "engine/ui/image.h"
#include "engine/ui/sprite.h"
#include "game/audio/sound_controller.h"
#include "game/progress/constants.h"
#include "game/support/ui_scene.h"
#include "game/vehicle/options_ui_controller.h"
#include "support/test_world.h"

namespace {

using limo::Constants;
using limo::OptionsUIController;

// Every call makes a new sprite with nothing set on it, and the tests compare the pointers, so the
// four looks differ by identity alone.
std::shared_ptr<engine::Sprite> Look() { return std::make_shared<engine::Sprite>(); }

// The screen with its four images and four looks, in a scene with the interface's sound
// controller (clips named after what they play).
class OptionsScreenTest : public ::testing::Test {
 protected:
  // Called by each test instead of the constructor, so that a test can fill the store before the
  // screen exists. With `withSound` false, `ui` stays empty and Music() must not be called.
  void Build(bool withSound = true) {
    if (withSound) ui = limo::testing::BuildUiScene(w.world());
    engine::GameObject* screen = w->CreateObject("Settings");
    options = screen->AddComponent<OptionsUIController>();
    options->btnOn_Img = on;
    options->btnOff_Img = off;
    options->checkboxOn = checked;
    options->checkboxOff = unchecked;
    options->music_Img = w->CreateObject("Music", screen)->AddComponent<engine::Image>();
    options->sound_Img = w->CreateObject("Sound", screen)->AddComponent<engine::Image>();
    options->tilt_Img = w->CreateObject("Tilt", screen)->AddComponent<engine::Image>();
    options->button_Img = w->CreateObject("Buttons", screen)->AddComponent<engine::Image>();
    // The checks read the images straight after Build(), so the screen gets a frame here to show
    // what is saved.
    w.Frames(1);
  }
  // Names the track being played; an empty name means that the source is stopped or has no clip.
  std::string Music() {
    auto* source = ui.sound->gameObject().GetComponent<engine::AudioSource>();
    return source->isPlaying() && source->clip ? source->clip->name : "";
  }
  int Clicks() { return limo::testing::TimesHeard(w.world(), "click"); }

  limo::testing::TestWorld w;
  limo::testing::UiScene ui;
  OptionsUIController* options = nullptr;
  std::shared_ptr<engine::Sprite> on = Look(), off = Look(), checked = Look(), unchecked = Look();
};

TEST_F(OptionsScreenTest, AFirstStartSavesBothSwitchesOnAndChecksTheButtons) {
  Build();
  // The fallback −1 differs from the expected 0, so a key that was never written would fail here.
  // A saved 0 stands for on.
  EXPECT_EQ(w.store().GetInt("music", -1), 0);
  EXPECT_EQ(w.store().GetInt("sound", -1), 0);
  EXPECT_EQ(options->music_Img->sprite, on);
  EXPECT_EQ(options->sound_Img->sprite, on);
  // The buttons box is checked although no scheme was saved: showing the default does not write
  // it.
  EXPECT_FALSE(w.store().HasKey("VehicleControl"));
  EXPECT_EQ(options->button_Img->sprite, checked);
  EXPECT_EQ(options->tilt_Img->sprite, unchecked);
}

TEST_F(OptionsScreenTest, SavedChoicesAreShownAsSaved) {
  w.store().SetInt("music", 1);
  w.store().SetInt("sound", 7);
  w.store().SetString("VehicleControl", "tilt");
  Build();
  EXPECT_EQ(options->music_Img->sprite, off);
  EXPECT_EQ(options->sound_Img->sprite, off) << "any value but 0 is off";
  EXPECT_EQ(w.store().GetInt("sound"), 7) << "a saved switch is left as it is";
  EXPECT_EQ(options->tilt_Img->sprite, checked);
  EXPECT_EQ(options->button_Img->sprite, unchecked);
}

TEST_F(OptionsScreenTest, MusicOffStopsItAndOnStartsTheMenuMusicFromTheTop) {
  Build();
  // Starting from the in-game track tells the two outcomes apart: after off and on again the
  // source plays "menu", so the stopped track is not resumed.
  ui.sound->IngameMusicPlay();
  ASSERT_EQ(Music(), "ingame");
  options->MusicClicked();
  EXPECT_EQ(w.store().GetInt("music"), 1);
  EXPECT_EQ(options->music_Img->sprite, off);
  EXPECT_EQ(Music(), "");
  options->MusicClicked();
  EXPECT_EQ(w.store().GetInt("music"), 0);
  EXPECT_EQ(options->music_Img->sprite, on);
  EXPECT_EQ(Music(), "menu");
  // Both presses click, the one that turns the music off included, because the click depends on
  // the sound switch and not on the music switch.
  EXPECT_EQ(Clicks(), 2);
}

TEST_F(OptionsScreenTest, SoundOffIsSilentAndSoundOnClicks) {
  Build();
  options->SoundClicked();
  EXPECT_EQ(w.store().GetInt("sound"), 1);
  EXPECT_EQ(options->sound_Img->sprite, off);
  EXPECT_EQ(Clicks(), 0) << "the click follows the new setting";
  options->SoundClicked();
  EXPECT_EQ(w.store().GetInt("sound"), 0);
  EXPECT_EQ(options->sound_Img->sprite, on);
  // The count covers both presses: the first had already saved 1 and stayed silent, the second had
  // saved 0 and was heard.
  EXPECT_EQ(Clicks(), 1);
}

TEST_F(OptionsScreenTest, OnlyTiltChoosesTiltAndAnyOtherValueTheButtons) {
  Build();
  // "tilt" comes first and last, so the boxes are seen changing in both directions; "Tilt" shows
  // that the match is case-sensitive.
  for (const char* val : {"tilt", "buttons", "", "Tilt", "tilt"}) {
    SCOPED_TRACE(val);
    options->CheckBoxClicked(val);
    const bool tilt = std::string(val) == "tilt";
    EXPECT_EQ(Constants::GetVehicleControl(), tilt ? "tilt" : "buttons");
    EXPECT_EQ(options->tilt_Img->sprite, tilt ? checked : unchecked);
    EXPECT_EQ(options->button_Img->sprite, tilt ? unchecked : checked);
  }
}

TEST_F(OptionsScreenTest, WithoutASoundControllerOnlyTheSettingAndTheToggleChange) {
  Build(false);
  options->MusicClicked();
  options->SoundClicked();
  // Nothing is expected of this call except that it returns without a sound controller.
  options->BackPressed();
  EXPECT_EQ(w.store().GetInt("music"), 1);
  EXPECT_EQ(w.store().GetInt("sound"), 1);
  EXPECT_EQ(options->music_Img->sprite, off);
}

}  // namespace
