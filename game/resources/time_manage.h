// The countdown of a ride: whole seconds on an on-screen label, down from the ride's
// time limit; at zero it ends the ride through the player vehicle's game-over operation
// with the time-out flag set.
//
// One per gameplay scene, on the root object of the level hierarchy, where the ride
// looks for it. States: idle (nothing counts), running (display shown, counting),
// halted (counting stopped by PauseTime or a game over, display shown) and stopped
// (display hidden). The waits are scaled seconds: at time scale 0 nothing counts.
//
// A career level's first start may be preceded by a count-in: `countIn` seconds of
// "3", "2", "1" on `countInLabel`, then "GO!" and the clock starts. Meanwhile the car
// is held (its controller takes no input); at GO a pedal key held through the count
// drives off at once.
#pragma once

#include "engine/core/component.h"
#include "engine/core/game_object.h"

namespace engine {
class Text;
}  // namespace engine

namespace limo {

class PlayerController;

class TimeManage : public engine::Behaviour {
  LIMO_COMPONENT(TimeManage, engine::Behaviour);

 public:
  /// The time limit of the current ride, seconds; set by StartTime with a non-zero limit.
  float totalTime = 0;
  /// Seconds left; down by 1.0 each second while running.
  float remainingTime = 0;
  /// The timer display; its child 1 carries the label.
  engine::Ref<engine::GameObject> timeObject;
  /// The player vehicle's contacts, found once before the first frame (and again at the
  /// time-out when that vehicle has gone).
  engine::Ref<PlayerController> pl;
  /// The label showing `remainingTime`, cached from child 1 of `timeObject`.
  engine::Ref<engine::Text> timeCounterText;
  /// Whole seconds counted in before a career level's clock starts (0: none).
  int countIn = 0;
  /// The big label of the count-in; its object is shown only while it counts.
  engine::Ref<engine::Text> countInLabel;

  /// The one level timer; set when a timer is created (the newest one wins).
  static engine::Ref<TimeManage> instance;

  void Awake() override;
  void Start() override;

  /// Starts counting down from `totalTime` seconds (0 keeps both values as they are);
  /// shows the display and the value. Does not end a countdown already running.
  void StartTime(float totalTime);
  /// Halts the countdown; the display and both values stay.
  void PauseTime();
  /// After a continue: tops up to `totalTime` − 20 s when under 10 s are left, then
  /// counts on from there.
  void ResumeTime();
  /// The seconds ResumeTime would leave on the clock now.
  float resumedTime() const;
  /// Sets the seconds left to `newTime` and counts on.
  void RestTime(float newTime);
  /// Halts the countdown and hides the display; both values stay.
  void StopTime();
  /// Writes `remainingTime` to the label.
  void updateUI();
  /// The countdown sequence: every scaled second one less, game over at 0 or below.
  engine::Task TimeCount();
  /// The count-in before the level's first countdown, then the countdown.
  engine::Task CountIn();
  /// Hides the count-in label.
  void HideCountIn();
  /// The count-in is under way: the clock has not started yet.
  bool countingIn() const { return countingIn_; }

 private:
  bool countedIn_ = false;
  bool countingIn_ = false;
  /// Holds the car (true) or gives it back with the driving keys pressed anew.
  void HoldCar(bool hold);
  /// The label on child 1 of `timeObject`, or null (warned) when there is none.
  engine::Text* FindLabel();
};

}  // namespace limo
