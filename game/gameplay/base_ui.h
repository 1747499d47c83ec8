// The base of the in-game panels: its operations are the panels' buttons (replay, home,
// resume, control settings). A plain BaseUI sits on the pause panel; the result screens
// derive from it.
#pragma once

#include "engine/core/component.h"

namespace limo {

class SoundController;
class UIManager;

class BaseUI : public engine::Behaviour {
  LIMO_COMPONENT(BaseUI, engine::Behaviour);

 public:
  /// Finds the sound controller and the UI manager.
  void Start() override;

  /// Click sound, time scale 1, reloads the current scene, OnReplayButton sent.
  void Replay();
  /// Click sound, time scale 1, loads the scene "MainMenu".
  void Home();
  /// Click sound, main camera on, time scale 1, this panel hidden.
  void Resume();
  /// Shows the UI manager's control-settings panel.
  void VehicleSettingsClicked();

 private:
  engine::Ref<SoundController> soundController;
  engine::Ref<UIManager> uiManager;
};

}  // namespace limo
