// The settings screen: music and sound toggles and a pair of check boxes for tilt or
// button steering, all saved at once. The cockpit is not told of a new scheme: it reads
// the setting when it is next started or enabled.
#pragma once

#include <memory>
#include <string>

#include "engine/core/component.h"
#include "engine/ui/image.h"
#include "engine/ui/sprite.h"

namespace limo {

class SoundController;

class OptionsUIController : public engine::Behaviour {
  LIMO_COMPONENT(OptionsUIController, engine::Behaviour);

 public:
  /// The on and off looks of a toggle.
  std::shared_ptr<engine::Sprite> btnOn_Img, btnOff_Img;
  engine::Ref<engine::Image> music_Img, sound_Img;
  /// The checked and unchecked looks of a check box.
  std::shared_ptr<engine::Sprite> checkboxOn, checkboxOff;
  engine::Ref<engine::Image> tilt_Img, button_Img;
  /// Found in the scene once before the first frame; without one the screen is silent.
  engine::Ref<SoundController> soundController;

  void Start() override;

  /// Shows the saved music and sound switches; a switch never saved is saved as on.
  void setBtns();
  /// Checks the box of the saved steering scheme.
  void VehicleControlsUpdateUI();
  /// Music off (stopped), or on (the menu music from its start).
  void MusicClicked();
  void SoundClicked();
  /// "tilt" chooses tilt steering; any other value the buttons.
  void CheckBoxClicked(const std::string& val);
  /// Click sound, and the memory of assets no longer in use is let go.
  void BackPressed();

 private:
  void Show(const engine::Ref<engine::Image>& image, const std::shared_ptr<engine::Sprite>& look);
  void Click();
};

}  // namespace limo
