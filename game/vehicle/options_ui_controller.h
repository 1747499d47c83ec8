// The settings screen: music and sound toggles and a pair of check boxes for tilt or
// button steering, all saved at once. The cockpit is not told of a new scheme: it reads
// the setting when it is next started or enabled.
//
// Beside them the window and play settings (DisplaySettings): full screen, vertical
// sync, pausing without focus (switches), the 3D view's resolution (stepped by 10 %)
// and the on-screen driving buttons (auto, on, off); and the mini-map's rotation (turns
// with the car, or north up). Each is saved and applies at once.
#pragma once

#include <memory>
#include <string>

#include "engine/core/component.h"
#include "engine/ui/image.h"
#include "engine/ui/sprite.h"
#include "engine/ui/text.h"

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
  /// The switches of the window settings.
  engine::Ref<engine::Image> fullScreen_Img, vsync_Img, pauseWithoutFocus_Img;
  /// Shows the 3D resolution ("80 %") and the on-screen buttons' mode ("AUTO").
  engine::Ref<engine::Text> renderScale_Text, touchControls_Text;
  /// Shows the mini-map's rotation ("TURNS WITH CAR" or "NORTH UP").
  engine::Ref<engine::Text> miniMap_Text;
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

  /// Shows the saved window and play settings.
  void DisplaySettingsUpdateUI();
  void FullScreenClicked();
  void VSyncClicked();
  void PauseWithoutFocusClicked();
  /// Raises (positive) or lowers the 3D resolution by one step of 10 %, within 50 … 100.
  void RenderScaleClicked(int direction);
  /// Auto → on → off → auto.
  void TouchControlsClicked();
  /// Turns with the car ⇄ north up.
  void MiniMapClicked();

  /// Follows a full-screen switch made with the window's key while the screen is open.
  void Update() override;

 private:
  void Show(const engine::Ref<engine::Image>& image, const std::shared_ptr<engine::Sprite>& look);
  void Click();
};

}  // namespace limo
