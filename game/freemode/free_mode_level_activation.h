// The rides on offer while roaming in free mode: ride markers lit in the city and ride
// calls that come in about once a minute.
//
// When the scene starts, and again after every finished ride, it lights up to six
// markers: up to three red ones, drawn from
// the vehicle groups above the player's vehicle (rides that need a better vehicle), and
// green ones for the rest, drawn from the player's group and below. Draws may hit the
// same marker twice; markers not drawn keep the state the scene gave them. A marker's
// colour is its particle effect's start colour and the tint of its mini-map icon (the
// makeMapObject on it or below it).
//
// The call notification `message` comes up at each scheduled call while no ride offer
// or ride is current, and stays up until a call is answered (PickCall), an offer is
// accepted or the calls are rescheduled. The schedule uses scaled seconds: no call
// comes due while the game is paused.
//
// In career mode it hides its second child (the free-mode content) and stays idle.
// Its own object should stay active for the whole scene (the markers the offer hides
// during a ride sit below it, not above it): a declined marker's return is a timed
// sequence of this component.
#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/script/sequence.h"

namespace limo {

/// The ride markers of one vehicle index.
struct FreemodeLevel {
  std::vector<engine::Ref<engine::GameObject>> levels;

  void VisitFields(engine::FieldVisitor& v) { engine::VisitField(v, "levels", levels); }
};

class FreeModeLevelActivation : public engine::Behaviour {
  LIMO_COMPONENT(FreeModeLevelActivation, engine::Behaviour);

 public:
  /// Markers lit at the start of the scene, red and green together.
  static constexpr int kMarkerBudget = 6;
  /// Attempts at a red marker (each one spends one of the budget when it lights one).
  static constexpr int kRedAttempts = 3;
  /// Seconds a declined marker stays away.
  static constexpr float kMarkerReturnSeconds = 5.0f;
  /// Centre of the reschedule after an answered call, a declined marker or a reward,
  /// seconds: the first call and the period are each drawn from 50 to 69.
  static constexpr int kCallSeconds = 60;

  /// The only activation component; set when it is created.
  static engine::Ref<FreeModeLevelActivation> instance;

  /// The ride markers grouped by vehicle: entry k holds the markers of vehicle index k.
  std::vector<FreemodeLevel> freeModeLevel;
  /// The call notification; its button answers the call.
  engine::Ref<engine::GameObject> message;
  /// The player's vehicle index, read from "SelectedVehicle" when the scene starts.
  int CarIndex = 0;

  void Awake() override;
  /// Hides `message`; in free mode lights the markers and schedules the first call in
  /// 10 to 14 s, then one every 60 to 79 s; in career mode hides child 1.
  void Start() override;

  /// Lights up the markers (see the top of this file).
  void FreeModeLevels();
  /// Puts out every marker and lights a fresh draw: after each finished ride, so that
  /// the rides on offer change from one ride to the next.
  void RelightMarkers();
  /// A scheduled call: shows `message` while no ride offer is current.
  void Call();
  /// Answers the call: the vehicle stops and the offer opens for a ride drawn from the
  /// player's group or below; the calls are rescheduled. Nothing while the game is
  /// stopped (time scale 0): the call stays up until the game goes on.
  void PickCall();
  /// Cancels the calls and schedules them again: the first after a whole number of
  /// seconds from `start` − 10 to `start` + 9, then every `end` − 10 to `end` + 9
  /// (one draw, kept until the next reschedule). Hides `message`.
  void ResetCallTime(int start, int end);
  /// Waits 5 scaled seconds, then activates `curentLevel` (a declined marker).
  engine::Task activeObject(engine::Ref<engine::GameObject> curentLevel);
  /// Starts activeObject for `currentobject`.
  void ActiveObjectAfterDelay(engine::GameObject* currentobject);

 private:
  /// A marker drawn uniformly from a group drawn uniformly from `firstGroup` to
  /// `lastGroup`, clamped to the groups there are (a vehicle index beyond the last
  /// group opens them all); null, with a warning, when the range holds no group or the
  /// drawn group no marker.
  engine::GameObject* DrawMarker(int firstGroup, int lastGroup);
};

}  // namespace limo
