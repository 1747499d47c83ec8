// The pop-up that follows a crash or a time-out: continue the ride with fresh health,
// leave a failed free-mode ride and drive on, or end the level with the game-over
// screen. The UI manager shows it 4 seconds after the vehicle's contacts end a ride.
#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/core/game_object.h"

namespace engine {
class Text;
}  // namespace engine

namespace limo {

class LevelManager;
class UIManager;
class VehicleCamera;

class CrashPopUP : public engine::Behaviour {
  LIMO_COMPONENT(CrashPopUP, engine::Behaviour);

 public:
  /// Seconds the vehicle cannot be hurt after a continue.
  static constexpr float kInvincibleSeconds = 2.0f;

  /// Level setup; its `currlevel` is the ride in progress or none. Set in the scene.
  engine::Ref<LevelManager> levelManager;
  /// Found by searching the scene when a button runs.
  engine::Ref<UIManager> uiManager;
  /// The message line.
  engine::Ref<engine::Text> msg;
  /// Found by searching the scene when a button runs.
  engine::Ref<VehicleCamera> vehicleCamera;
  /// The free-mode world objects, shown again when a free-mode ride is abandoned.
  engine::Ref<engine::GameObject> FreeMode;
  /// Buttons shown while no ride is in progress.
  engine::Ref<engine::GameObject> freeModeBtns;
  /// Buttons shown while a ride is in progress.
  engine::Ref<engine::GameObject> CareerModeBtns;

  /// Opening: the career buttons while a ride is in progress, else the free-mode ones.
  void OnEnable() override;

  /// Continues the ride: 2 s of invincibility, images hidden, countdown resumed (when a
  /// ride is in progress), vehicle unfrozen and handed back, full health; the pop-up hides.
  void RestartGame();
  /// Career: the game-over screen. Free mode: drive on, abandoning any ride (and its
  /// offer, so that the ride calls come in again).
  void BackBtn();
  /// The game-over screen; the pop-up hides.
  void btnHome();
  /// Ends the invincibility of a continue.
  void makeMortal();
  /// Writes `val` to the message line.
  void MsgChange(const std::string& val);
  /// Always false: this pop-up offers no video for a continue.
  bool IsVideoAdsAvailable();
  /// Does nothing: no video grants a continue (logged at debug level).
  void WatchVideoToContinue();

 private:
  /// Steps shared by a continue and a free-mode back: vehicle unfrozen and handed
  /// back, full health, makeMortal scheduled.
  void HandVehicleBack();
};

}  // namespace limo
