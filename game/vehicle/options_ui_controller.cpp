#include "game/vehicle/options_ui_controller.h"

#include "engine/core/assets.h"
#include "engine/core/world.h"
#include "engine/store/store.h"
#include "game/audio/sound_controller.h"
#include "game/progress/constants.h"
#include "game/progress/names.h"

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
      .Method("setBtns", &OptionsUIController::setBtns)
      .Method("VehicleControlsUpdateUI", &OptionsUIController::VehicleControlsUpdateUI)
      .Method("MusicClicked", &OptionsUIController::MusicClicked)
      .Method("SoundClicked", &OptionsUIController::SoundClicked)
      .Method("CheckBoxClicked", &OptionsUIController::CheckBoxClicked)
      .Method("BackPressed", &OptionsUIController::BackPressed);
}

void OptionsUIController::Start() {
  setBtns();
  soundController = world()->FindObjectOfType<SoundController>();
  VehicleControlsUpdateUI();
}

void OptionsUIController::setBtns() {
  if (!engine::Prefs::HasKey(keys::kMusic)) Constants::setMusic(0);
  Show(music_Img, Constants::isMusicOn() ? btnOn_Img : btnOff_Img);
  if (!engine::Prefs::HasKey(keys::kSound)) Constants::setSound(0);
  Show(sound_Img, Constants::isSoundOn() ? btnOn_Img : btnOff_Img);
}

void OptionsUIController::VehicleControlsUpdateUI() {
  const bool tilt = Constants::GetVehicleControl() == "tilt";
  Show(tilt_Img, tilt ? checkboxOn : checkboxOff);
  Show(button_Img, tilt ? checkboxOff : checkboxOn);
}

void OptionsUIController::MusicClicked() {
  if (Constants::isMusicOn()) {
    Show(music_Img, btnOff_Img);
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
  const bool wasOn = Constants::isSoundOn();
  Show(sound_Img, wasOn ? btnOff_Img : btnOn_Img);
  Constants::setSound(wasOn ? 1 : 0);
  Click();
}

void OptionsUIController::CheckBoxClicked(const std::string& val) {
  const bool tilt = val == "tilt";
  Show(tilt_Img, tilt ? checkboxOn : checkboxOff);
  Show(button_Img, tilt ? checkboxOff : checkboxOn);
  Constants::SetVehicleControl(tilt ? "tilt" : "buttons");
  Click();
}

void OptionsUIController::BackPressed() {
  Click();
  engine::AssetLibrary::Get().ReleaseUnused();
}

void OptionsUIController::Show(const engine::Ref<engine::Image>& image, const std::shared_ptr<engine::Sprite>& look) {
  if (image) image->sprite = look;
}

void OptionsUIController::Click() {
  if (soundController) soundController->ButtonSoundPlay();
}

}  // namespace limo
