/*
 * Runs the free-mode ride offers from two sources that share one random draw, DrawMarker: markers
 * lit in the city and calls repeated on a timer. Start reads the vehicle index, lights the markers
 * and starts the timer; Call only raises the message, and PickCall turns it into an offer on the
 * selection panel. CarIndex splits the groups for both sources, so it has to be set before either
 * draws. ResetCallTime is the one place that restarts the timer, and it also takes the message
 * down.
 */
#include "game/freemode/free_mode_level_activation.h"

#include <algorithm>
#include <string>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/render/particle_system.h"
#include "engine/store/store.h"
#include "game/extras/map_icon.h"
#include "game/freemode/free_mode_level_selection.h"
#include "game/freemode/level_limo_simulator_free_mode.h"
#include "game/gameplay/player_controller.h"
#include "game/gameplay/scene_refs.h"
#include "game/progress/constants.h"
#include "game/progress/names.h"

namespace limo {

namespace {

/// Seconds before the first call of a scene: a whole number from 10 to 14.
constexpr int kFirstCallMin = 10;
constexpr int kFirstCallMax = 14;
/// Seconds between the calls of a scene until the first reschedule: 60 to 79.
constexpr int kCallPeriodMin = 60;
constexpr int kCallPeriodMax = 79;
/// A reschedule around n seconds draws from n − 10 to n + 9.
constexpr int kRescheduleBelow = 10;
constexpr int kRescheduleAbove = 9;
/// The child holding the free-mode content, hidden in career mode.
constexpr std::size_t kContentChild = 1;

/// Lights `marker` in `color`: its particle effect and its mini-map icon.
void Light(engine::GameObject& marker, engine::Color color) {
  marker.SetActive(true);
  if (auto* effect = marker.GetComponentInChildren<engine::ParticleSystem>(true)) effect->startColor = color;
  if (auto* icon = marker.GetComponentInChildren<makeMapObject>(true)) icon->color = color;
}

}  // namespace

engine::Ref<FreeModeLevelActivation> FreeModeLevelActivation::instance;

LIMO_REGISTER(FreeModeLevelActivation)
void FreeModeLevelActivation::Reflect(engine::TypeBuilder<FreeModeLevelActivation>& t) {
  t.Field("freeModeLevel", &FreeModeLevelActivation::freeModeLevel)
      .Field("message", &FreeModeLevelActivation::message)
      .Field("CarIndex", &FreeModeLevelActivation::CarIndex)
      .Method("FreeModeLevels", &FreeModeLevelActivation::FreeModeLevels)
      .Method("RelightMarkers", &FreeModeLevelActivation::RelightMarkers)
      .Method("Call", &FreeModeLevelActivation::Call)
      .Method("PickCall", &FreeModeLevelActivation::PickCall)
      .Method("ActiveObjectAfterDelay", &FreeModeLevelActivation::ActiveObjectAfterDelay);
}

void FreeModeLevelActivation::Awake() { instance = this; }

void FreeModeLevelActivation::Start() {
  SetShown(message, false);
  if (Constants::gameMode != GameMode::Free) {
    if (gameObject().childCount() > kContentChild) gameObject().child(kContentChild)->SetActive(false);
    return;
  }
  // Read before the markers are lit, because FreeModeLevels splits the groups at this index; the
  // field's scene value is overwritten in free mode.
  CarIndex = engine::Prefs::GetInt(keys::kSelectedVehicle, 0);
  FreeModeLevels();
  engine::Random& random = world()->random();
  const int first = random.Range(kFirstCallMin, kFirstCallMax);
  const int period = random.Range(kCallPeriodMin, kCallPeriodMax);
  InvokeRepeating(&FreeModeLevelActivation::Call, static_cast<float>(first), static_cast<float>(period));
}

void FreeModeLevelActivation::FreeModeLevels() {
  const int groups = static_cast<int>(freeModeLevel.size());
  int budget = kMarkerBudget;
  // With 5 groups and CarIndex 2, each attempt draws from groups 3 and 4, and three hits leave a
  // budget of 3 for green. With CarIndex 4 every attempt is skipped and all six go to green.
  for (int attempt = 0; attempt < kRedAttempts; ++attempt) {
    if (CarIndex + 1 >= groups) continue;  // no vehicle above the player's
    if (engine::GameObject* marker = DrawMarker(CarIndex + 1, groups - 1)) {
      Light(*marker, engine::Color::Red());
      --budget;
    }
  }
  // The budget drops whether or not a marker was drawn, so the loop ends even when every draw
  // returns null. A red draw that failed has spent nothing, and its share is drawn here instead.
  for (; budget > 0; --budget) {
    if (engine::GameObject* marker = DrawMarker(0, CarIndex)) Light(*marker, engine::Color::Green());
  }
}

void FreeModeLevelActivation::RelightMarkers() {
  // Everything goes dark before the new draw; otherwise markers from the last draw would stay lit
  // beside the new ones and the total could pass the budget.
  for (const FreemodeLevel& group : freeModeLevel) {
    for (const engine::Ref<engine::GameObject>& marker : group.levels) SetShown(marker, false);
  }
  FreeModeLevels();
}

void FreeModeLevelActivation::Call() {
  const FreeModeLevelSelection* offer = FreeModeLevelSelection::instance.get();
  // A scene without an offer panel still shows the message; PickCall then logs a warning and
  // reschedules.
  if (offer == nullptr || !offer->currentLevel) SetShown(message, true);
}

void FreeModeLevelActivation::PickCall() {
  // A panel that stops the game (the pause, the help, the steering choice) lies under
  // the call's box, whose Q still reaches it: the call waits for the game to go on
  // rather than open its offer over the panel.
  if (world()->time().timeScale == 0) return;
  // The same range as the green markers, so a call does not offer a ride above the player's
  // vehicle. The marker drawn need not be lit.
  engine::GameObject* marker = DrawMarker(0, CarIndex);
  auto* ride = marker != nullptr ? marker->GetComponent<levelLimoSimulator_FreeMode>() : nullptr;
  if (ride == nullptr) {
    engine::LogWarning("FreeModeLevelActivation: the call found no ride marker to offer");
  } else if (!FreeModeLevelSelection::instance) {
    engine::LogWarning("FreeModeLevelActivation: no ride offer panel to answer the call with");
  } else {
    // Controls are taken away only once both a ride and a panel are known to exist; a call that
    // fails above leaves the player driving.
    if (auto* player = world()->FindObjectOfType<PlayerController>()) player->DisablePlayerControls();
    FreeModeLevelSelection::instance->DisplayFreeModeSelection(ride, true);
  }
  // Reached after a failed call too, so the message goes down and a later call gets another draw.
  ResetCallTime(kCallSeconds, kCallSeconds);
}

void FreeModeLevelActivation::ResetCallTime(int start, int end) {
  // Without the cancel, the old repetition would keep running beside the new one and calls would
  // come from both.
  CancelInvoke(&FreeModeLevelActivation::Call);
  engine::Random& random = world()->random();
  const int first = random.Range(start - kRescheduleBelow, start + kRescheduleAbove);
  const int period = random.Range(end - kRescheduleBelow, end + kRescheduleAbove);
  InvokeRepeating(&FreeModeLevelActivation::Call, static_cast<float>(first), static_cast<float>(period));
  SetShown(message, false);
}

// The reference is taken by value, so the coroutine keeps its own copy across the wait, after the
// caller has returned.
engine::Task FreeModeLevelActivation::activeObject(engine::Ref<engine::GameObject> curentLevel) {
  co_await engine::WaitForSeconds{kMarkerReturnSeconds};
  SetShown(curentLevel, true);
}

void FreeModeLevelActivation::ActiveObjectAfterDelay(engine::GameObject* currentobject) {
  StartCoroutine(activeObject(currentobject));
}

engine::GameObject* FreeModeLevelActivation::DrawMarker(int firstGroup, int lastGroup) {
  // With 4 groups, a request for 0 to 6 becomes 0 to 3. With no groups at all the last index
  // becomes -1, which the next test catches before anything is indexed.
  firstGroup = std::max(firstGroup, 0);
  lastGroup = std::min(lastGroup, static_cast<int>(freeModeLevel.size()) - 1);
  if (firstGroup > lastGroup) {
    engine::LogWarning("FreeModeLevelActivation on '" + name() + "': no marker group from " +
                       std::to_string(firstGroup) + " to " + std::to_string(lastGroup));
    return nullptr;
  }
  engine::Random& random = world()->random();
  // The group is drawn first, so markers in small groups come up more often: with groups of 2 and
  // 10 markers, each in the first has a chance of 1 in 4 and each in the second 1 in 20.
  const auto& markers = freeModeLevel[static_cast<std::size_t>(random.Range(firstGroup, lastGroup))].levels;
  if (markers.empty()) {
    engine::LogWarning("FreeModeLevelActivation on '" + name() + "': a marker group is empty");
    return nullptr;
  }
  // Range includes both of its ends, hence the size minus one; the empty group has to be turned
  // away above, or the upper end would be -1.
  engine::GameObject* marker = markers[static_cast<std::size_t>(random.Range(0, static_cast<int>(markers.size()) - 1))].get();
  if (marker == nullptr) engine::LogWarning("FreeModeLevelActivation on '" + name() + "': a marker is missing");
  return marker;
}

}  // namespace limo
