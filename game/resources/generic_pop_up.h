// A pop-up with a title, a message and one button, plus an optional back button that
// ends the level. It destroys its own object when closed.
#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/core/game_object.h"

namespace engine {
class Text;
}  // namespace engine

namespace limo {

class SoundController;
class UIManager;
class VehicleCamera;
class VehicleSelection;

class GenericPopUp : public engine::Behaviour {
  LIMO_COMPONENT(GenericPopUp, engine::Behaviour);

 public:
  engine::Ref<engine::Text> title;
  engine::Ref<engine::Text> msg;
  engine::Ref<engine::Text> btnText;
  /// The optional back button; whether it is shown decides what the main button does.
  engine::Ref<engine::GameObject> backBtn;
  engine::Ref<UIManager> uiManager;
  engine::Ref<VehicleCamera> vehicleCamera;
  engine::Ref<VehicleSelection> vehicleSelection;
  engine::Ref<SoundController> soundController;

  /// Finds the UI manager, a vehicle-selection screen and the sound controller.
  void Start() override;

  /// Writes the title, message and button label (`txt2` is not shown anywhere).
  void setPopUp(const std::string& setTitle, const std::string& setMsg, const std::string& setBtnText,
                const std::string& txt2);
  /// Main button: closes the pop-up at time scale 1; with the back button shown it
  /// also hides the failure images, without it it shows the vehicles panel.
  void ButtonCLicked();
  /// Back button: the game-over screen at once, then closes at time scale 1.
  void BackButtonCLicked();

 private:
  void ClickSound();
  void Close();
};

}  // namespace limo
