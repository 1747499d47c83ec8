// The control choice of the coin-shop menu, between the level list and the level: a
// joystick-mode and a button-mode button, and back. A mode choice shows the loading
// screen at once, saves the mode and loads the chosen level's scene 4.5 s later.
#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/core/game_object.h"

namespace limo {

class ControlSelection : public engine::Behaviour {
  LIMO_COMPONENT(ControlSelection, engine::Behaviour);

 public:
  /// Scaled seconds from a mode choice to the level's loading.
  static constexpr float kLoadDelay = 4.5f;
  /// "selectionMode" values.
  static constexpr int kJoystickMode = 1;
  static constexpr int kButtonMode = 2;

  /// The first control selection started; a later one does not replace it while it
  /// lives.
  static engine::Ref<ControlSelection> instance;

  /// The loading screen, the level list, this screen and the coin counter.
  engine::Ref<engine::GameObject> LoadingMenuParent, LevelSelectionParent, ControlSelectionParent, TotalCoinsParent;

  void Start() override;
  /// "JoyStickMode" or "ButtonMode": loading screen, "selectionMode" saved, the level
  /// loads later. "Back": the level list again, nothing saved. Other names do nothing.
  void OnButtonClick(const std::string& ButtonName);
  /// Shows the loading screen and loads the scene the level list chose, in the background.
  void LategamePlay();

 private:
  void ChooseMode(int mode);
  /// The loading screen alone, as the current screen.
  void ShowLoading();
};

}  // namespace limo
