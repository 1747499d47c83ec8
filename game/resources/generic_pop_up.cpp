/*
 * Fills in a one-shot pop-up and reacts to its two buttons. Start looks up the objects it works
 * with, setPopUp writes the texts, and either button plays a click, acts and ends in Close, which
 * destroys the object and sets the time scale to 1. The main button has two meanings, chosen by
 * whether the back button is showing.
 */
#include "game/resources/generic_pop_up.h"

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/ui/text.h"
#include "game/audio/sound_controller.h"
#include "game/gameplay/ui_manager.h"
#include "game/menus/vehicle_selection.h"
#include "game/vehicle/vehicle_camera.h"

namespace limo {

LIMO_REGISTER(GenericPopUp)
void GenericPopUp::Reflect(engine::TypeBuilder<GenericPopUp>& t) {
  t.Field("title", &GenericPopUp::title)
      .Field("msg", &GenericPopUp::msg)
      .Field("btnText", &GenericPopUp::btnText)
      .Field("backBtn", &GenericPopUp::backBtn)
      .Field("uiManager", &GenericPopUp::uiManager)
      .Field("vehicleCamera", &GenericPopUp::vehicleCamera)
      .Field("vehicleSelection", &GenericPopUp::vehicleSelection)
      .Field("soundController", &GenericPopUp::soundController)
      .Method("ButtonCLicked", &GenericPopUp::ButtonCLicked)
      .Method("BackButtonCLicked", &GenericPopUp::BackButtonCLicked);
}

void GenericPopUp::Start() {
  uiManager = world()->FindObjectOfType<UIManager>();
  vehicleSelection = world()->FindObjectOfType<VehicleSelection>();
  soundController = world()->FindObjectOfType<SoundController>();
}

void GenericPopUp::setPopUp(const std::string& setTitle, const std::string& setMsg, const std::string& setBtnText,
                            const std::string& /*txt2*/) {
  if (title) title->text = setTitle;
  if (msg) msg->text = setMsg;
  if (btnText) btnText->text = setBtnText;
}

void GenericPopUp::ButtonCLicked() {
  ClickSound();
  // A back button that is missing or hidden sends the click to the vehicles panel below.
  if (backBtn && backBtn->activeSelf()) {
    // Searched for again at the click, so the result does not depend on what Start found.
    uiManager = world()->FindObjectOfType<UIManager>();
    vehicleCamera = world()->FindObjectOfType<VehicleCamera>();
    if (uiManager) {
      if (uiManager->crashedImg) uiManager->crashedImg->SetActive(false);
      if (uiManager->TimeImg) uiManager->TimeImg->SetActive(false);
    }
    if (vehicleCamera) vehicleCamera->isEndingPoint = false;
    Close();
    return;
  }
  Close();
  // Read after Close, so Destroy must leave this component usable until the handler returns.
  if (vehicleSelection && vehicleSelection->carsPanel) vehicleSelection->carsPanel->SetActive(true);
}

void GenericPopUp::BackButtonCLicked() {
  ClickSound();
  uiManager = world()->FindObjectOfType<UIManager>();
  if (uiManager) {
    uiManager->DelayPopUpShow("GameOver", 0);
    engine::LogInfo("game over ");
  }
  Close();
}

void GenericPopUp::ClickSound() {
  // The controller is found in Start; a click without one is silent.
  if (soundController) soundController->ButtonSoundPlay();
}

void GenericPopUp::Close() {
  world()->Destroy(&gameObject());
  world()->time().timeScale = 1.0f;
}

}  // namespace limo
