/*
 * Connects the widgets of the settings screen to the saved settings. Start paints each widget from
 * what is stored and finds the sound controller. After that a click handler saves the new choice,
 * repaints and plays the click sound. The music, sound and steering handlers paint their own
 * images directly, while the display and mini-map handlers go through DisplaySettingsUpdateUI,
 * which reads everything back from storage.
 */
#include "game/vehicle/options_ui_controller.h"

#include "engine/core/assets.h"
#include "engine/core/world.h"
#include "engine/store/store.h"
#include "game/audio/sound_controller.h"
#include "game/extras/mini_map.h"
#include "game/progress/constants.h"
#include "game/progress/names.h"
#include "game/vehicle/display_settings.h"

namespace limo {

LIMO_REGISTER(OptionsUIController)
void OptionsUIController::Reflect(engine::TypeBuilder<OptionsUIController>& t) {
  t.Field("btnOn_Img", &OptionsUIController::btnOn_Img)
      .Field("btnOff_Img", &OptionsUIController::btnOff_Img)
      .Field("music_Img", &OptionsUIController::music_Img)
      .Field("sound_Img", &OptionsUIController::sound_Img)
      .Field("checkboxOn", &OptionsUIController::checkboxOn)
      .Field("checkboxOff", &OptionsUIController::checkboxOff)
      .Field("tilt_Img", &OptionsUIController::tilt_Img)
      .Field("button_Img", &OptionsUIController::button_Img)
      .Field("fullScreen_Img", &OptionsUIController::fullScreen_Img)
      .Field("vsync_Img", &OptionsUIController::vsync_Img)
      .Field("pauseWithoutFocus_Img", &OptionsUIController::pauseWithoutFocus_Img)
      .Field("renderScale_Text", &OptionsUIController::renderScale_Text)
      .Field("touchControls_Text", &OptionsUIController::touchControls_Text)
      .Field("miniMap_Text", &OptionsUIController::miniMap_Text)
      .Method("setBtns", &OptionsUIController::setBtns)
      .Method("VehicleControlsUpdateUI", &OptionsUIController::VehicleControlsUpdateUI)
      .Method("MusicClicked", &OptionsUIController::MusicClicked)
      .Method("SoundClicked", &OptionsUIController::SoundClicked)
      .Method("CheckBoxClicked", &OptionsUIController::CheckBoxClicked)
      .Method("BackPressed", &OptionsUIController::BackPressed)
      .Method("DisplaySettingsUpdateUI", &OptionsUIController::DisplaySettingsUpdateUI)
      .Method("FullScreenClicked", &OptionsUIController::FullScreenClicked)
      .Method("VSyncClicked", &OptionsUIController::VSyncClicked)
      .Method("PauseWithoutFocusClicked", &OptionsUIController::PauseWithoutFocusClicked)
      .Method("RenderScaleClicked", &OptionsUIController::RenderScaleClicked)
      .Method("TouchControlsClicked", &OptionsUIController::TouchControlsClicked)
      .Method("MiniMapClicked", &OptionsUIController::MiniMapClicked);
}

void OptionsUIController::Start() {
  setBtns();
  soundController = world()->FindObjectOfType<SoundController>();
  VehicleControlsUpdateUI();
  DisplaySettingsUpdateUI();
}

void OptionsUIController::setBtns() {
  // The stored number runs against intuition: 0 is on and 1 is off, as the click handlers write
  // it. A missing key is written before isMusicOn() is asked, so the switch shown and the stored
  // value agree from the first visit.
  if (!engine::Prefs::HasKey(keys::kMusic)) Constants::setMusic(0);
  Show(music_Img, Constants::isMusicOn() ? btnOn_Img : btnOff_Img);
  if (!engine::Prefs::HasKey(keys::kSound)) Constants::setSound(0);
  Show(sound_Img, Constants::isSoundOn() ? btnOn_Img : btnOff_Img);
}

void OptionsUIController::VehicleControlsUpdateUI() {
  // Any stored value other than "tilt" counts as buttons, so one box is checked and the other is
  // not.
  const bool tilt = Constants::GetVehicleControl() == "tilt";
  Show(tilt_Img, tilt ? checkboxOn : checkboxOff);
  Show(button_Img, tilt ? checkboxOff : checkboxOn);
}

void OptionsUIController::MusicClicked() {
  if (Constants::isMusicOn()) {
    Show(music_Img, btnOff_Img);
    // Saved before the sound controller is called, so the new choice is already in force when the
    // music is stopped or started.
    Constants::setMusic(1);
    if (soundController) soundController->StopMusicCheck();
  } else {
    Show(music_Img, btnOn_Img);
    Constants::setMusic(0);
    if (soundController) soundController->MenuMusicPlay();
  }
  Click();
}

void OptionsUIController::SoundClicked() {
  // Read once before the save, because both the picture and the new value depend on the old state:
  // wasOn true shows the off look and stores 1.
  const bool wasOn = Constants::isSoundOn();
  Show(sound_Img, wasOn ? btnOff_Img : btnOn_Img);
  Constants::setSound(wasOn ? 1 : 0);
  Click();
}

void OptionsUIController::CheckBoxClicked(const std::string& val) {
  const bool tilt = val == "tilt";
  Show(tilt_Img, tilt ? checkboxOn : checkboxOff);
  Show(button_Img, tilt ? checkboxOff : checkboxOn);
  // Stores one of two fixed words rather than val itself, so an unexpected argument never reaches
  // the saved setting.
  Constants::SetVehicleControl(tilt ? "tilt" : "buttons");
  Click();
}

void OptionsUIController::BackPressed() {
  Click();
  engine::AssetLibrary::Get().ReleaseUnused();
}

// Reads each value back from its store instead of taking it from the handler, so the widgets show
// what was really kept. It repaints all six widgets whichever one changed, and is therefore right
// for Start and for every display handler alike.
void OptionsUIController::DisplaySettingsUpdateUI() {
  Show(fullScreen_Img, DisplaySettings::fullScreen() ? btnOn_Img : btnOff_Img);
  Show(vsync_Img, DisplaySettings::vsync() ? btnOn_Img : btnOff_Img);
  Show(pauseWithoutFocus_Img, DisplaySettings::pauseWithoutFocus() ? btnOn_Img : btnOff_Img);
  if (renderScale_Text) renderScale_Text->text = std::to_string(DisplaySettings::renderScalePercent()) + " %";
  if (touchControls_Text) touchControls_Text->text = DisplaySettings::TouchControlsLabel(DisplaySettings::touchControls());
  if (miniMap_Text) miniMap_Text->text = MiniMap::SavedNorthUp() ? "NORTH UP" : "TURNS WITH CAR";
}

void OptionsUIController::FullScreenClicked() {
  // The new state is the inverse of the stored one, not of the picture, so a switch drawn out of
  // date cannot make a click save the wrong value.
  DisplaySettings::SetFullScreen(!DisplaySettings::fullScreen());
  DisplaySettingsUpdateUI();
  Click();
}

void OptionsUIController::VSyncClicked() {
  DisplaySettings::SetVSync(!DisplaySettings::vsync());
  DisplaySettingsUpdateUI();
  Click();
}

void OptionsUIController::PauseWithoutFocusClicked() {
  DisplaySettings::SetPauseWithoutFocus(!DisplaySettings::pauseWithoutFocus());
  DisplaySettingsUpdateUI();
  Click();
}

void OptionsUIController::RenderScaleClicked(int direction) {
  // Only the sign of direction counts: at 80, both -1 and -3 ask for 70, and 0 asks for 80 again.
  // No limit is applied here, so a raise at 100 passes 110 on, and the label then shows the value
  // read back.
  const int step = direction > 0 ? DisplaySettings::kRenderScaleStep : direction < 0 ? -DisplaySettings::kRenderScaleStep : 0;
  DisplaySettings::SetRenderScalePercent(DisplaySettings::renderScalePercent() + step);
  DisplaySettingsUpdateUI();
  Click();
}

void OptionsUIController::TouchControlsClicked() {
  // The next mode follows from the stored one, so the order of the cycle lives in
  // NextTouchControls alone.
  DisplaySettings::SetTouchControls(DisplaySettings::NextTouchControls(DisplaySettings::touchControls()));
  DisplaySettingsUpdateUI();
  Click();
}

void OptionsUIController::MiniMapClicked() {
  // With north up saved, a click stores false and the label becomes "TURNS WITH CAR".
  MiniMap::SaveNorthUp(!MiniMap::SavedNorthUp());
  DisplaySettingsUpdateUI();
  Click();
}

// Repaints the full-screen switch alone; the other display widgets are repainted in Start and
// after a click on one of them.
void OptionsUIController::Update() {
  // F11 saves its choice itself; the switch follows it here.
  if (fullScreen_Img) Show(fullScreen_Img, DisplaySettings::fullScreen() ? btnOn_Img : btnOff_Img);
}

void OptionsUIController::Show(const engine::Ref<engine::Image>& image, const std::shared_ptr<engine::Sprite>& look) {
  // An unset Image is skipped, so a scene may leave a switch out; a null look is still assigned.
  if (image) image->sprite = look;
}

void OptionsUIController::Click() {
  // Silent until Start has found a sound controller.
  if (soundController) soundController->ButtonSoundPlay();
}

}  // namespace limo
