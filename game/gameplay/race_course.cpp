/*
 * Keeps the state of one race: the next checkpoint, split times, coins, resets and the place a
 * lost car returns to. RaceCheckpoint triggers feed CheckpointReached, which accepts gates in
 * order only, moves the reset place forward and opens the finish after the last one. Update writes
 * the on-screen texts and sets the engine pitch from the car's speed. The clock and the remaining
 * chances are read from the race overlay, and the driven car from GameController, so both may be
 * absent and are tested.
 */
#include "game/gameplay/race_course.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "engine/audio/audio_source.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/waypoint_path.h"
#include "engine/store/store.h"
#include "engine/ui/text.h"
#include "game/audio/sound_controller_super.h"
#include "game/gameplay/game_controller.h"
#include "game/gameplay/kov_ingame_ui_control.h"
#include "game/progress/coin_keys.h"
#include "game/progress/names.h"

namespace limo {

// Null until Start has run, so users such as the camera and the autopilot test it.
engine::Ref<RaceCourse> RaceCourse::instance;

LIMO_REGISTER(RaceCourse)
void RaceCourse::Reflect(engine::TypeBuilder<RaceCourse>& t) {
  t.Field("checkpoints", &RaceCourse::checkpoints)
      .Field("finishGate", &RaceCourse::finishGate)
      .Field("startPoint", &RaceCourse::startPoint)
      .Field("racingLine", &RaceCourse::racingLine)
      .Field("timeText", &RaceCourse::timeText)
      .Field("bestText", &RaceCourse::bestText)
      .Field("checkpointText", &RaceCourse::checkpointText)
      .Field("chancesText", &RaceCourse::chancesText)
      .Field("coinsText", &RaceCourse::coinsText)
      .Method("CheckpointReached", &RaceCourse::CheckpointReached)
      .Method("ResetCarStateToStart", &RaceCourse::ResetCarStateToStart);
}

LIMO_REGISTER(RaceCheckpoint)
void RaceCheckpoint::Reflect(engine::TypeBuilder<RaceCheckpoint>& t) { t.Field("index", &RaceCheckpoint::index); }


// Looked up anew on each call, so a change of selection is followed at once. An index outside the
// list gives null instead of reading past its end.
engine::GameObject* RaceCourse::car() const {
  const GameController* controller = GameController::Static.get();
  if (controller == nullptr) return nullptr;
  const int index = controller->selectedCar();
  if (index < 0 || index >= static_cast<int>(controller->playerCars.size())) return nullptr;
  return controller->playerCars[static_cast<std::size_t>(index)].get();
}

float RaceCourse::raceTime() const {
  const Kov_IngameUiControl* overlay = Kov_IngameUiControl::Static.get();
  if (overlay == nullptr) return 0;
  // After the finish the overlay's stored time is returned, so the clock stands still. Before it,
  // a start at 12 s and a level time of 75.5 s give 63.5 s.
  if (overlay->finished()) return overlay->currentRaceTime;
  return world()->time().timeSinceLevelLoad() - overlay->startTime;
}

void RaceCourse::ShowBest(float best) {
  if (bestText) bestText->SetText(best > 0 ? "BEST " + RaceClock(best) : "BEST --");
}

void RaceCourse::Start() {
  instance = this;
  // Hidden until the last checkpoint is passed. Without checkpoints nothing would ever show it
  // again, so it is then left alone.
  if (finishGate && !checkpoints.empty()) finishGate->SetActive(false);
  if (startPoint) {
    // The first reset place is the start; passed checkpoints replace it.
    resetPosition_ = startPoint->transform().position();
    resetRotation_ = startPoint->transform().rotation();
  }
  // The fallback of 0 stands for no saved time, which ShowBest writes as "BEST --".
  ShowBest(engine::Prefs::GetFloat(coin_keys::BestTimeKey(world()->sceneName), 0.0f));
  if (SoundControllerSuper* sounds = SoundControllerSuper::Static.get()) {
    if (engine::GameObject* driven = car()) {
      if (engine::GameObject* engineSound = driven->Find(objects::kEngineSound)) {
        sounds->carEngine = engineSound->GetComponent<engine::AudioSource>();
      }
    }
  }
}

void RaceCourse::Update() {
  const Kov_IngameUiControl* overlay = Kov_IngameUiControl::Static.get();
  if (timeText) timeText->SetText(RaceClock(raceTime()));
  if (checkpointText) {
    // The index of the next checkpoint is also the number already passed, so the text runs from
    // 0/3 to 3/3 on a course with three.
    checkpointText->SetText("CHECKPOINT " + std::to_string(next_) + "/" + std::to_string(checkpoints.size()));
  }
  if (chancesText && overlay != nullptr) chancesText->SetText("CHANCES " + std::to_string(std::max(overlay->chancesCount, 0)));
  if (coinsText) coinsText->SetText(std::to_string(coins_));
  SoundControllerSuper* sounds = SoundControllerSuper::Static.get();
  engine::GameObject* driven = car();
  // While the overlay's menu is active the pitch is not touched, so a value set elsewhere, such as
  // the 0 from PlayerController at the finish, is not overwritten.
  if (sounds != nullptr && driven != nullptr && (overlay == nullptr || !overlay->isMenuActive)) {
    if (const auto* body = driven->GetComponent<engine::Rigidbody>()) {
      // Rises in a straight line with speed from the idle pitch and is capped at the top pitch.
      sounds->pichvolume = std::min(kIdlePitch + body->velocity.Length() * kPitchPerMetrePerSecond, kTopPitch);
    }
  }
}

void RaceCourse::CheckpointReached(int index) {
  // With checkpoint 1 due, touching 0 again or skipping to 2 does nothing. The upper bound matters
  // after the last gate, when next_ equals the count and no longer names a checkpoint.
  if (index != next_ || index < 0 || index >= static_cast<int>(checkpoints.size())) return;
  ++next_;
  // One entry per accepted checkpoint, so an entry's position in the list is its checkpoint's
  // index.
  splits_.push_back(raceTime());
  if (SoundControllerSuper::Static) SoundControllerSuper::Static->playSoundFromName("CheckPoint");
  // If the list entry is empty, the checkpoint still counts but the earlier reset place stays in
  // use.
  if (const engine::GameObject* gate = checkpoints[static_cast<std::size_t>(index)].get()) {
    resetPosition_ = gate->transform().position();
    resetRotation_ = gate->transform().rotation();
  }
  if (next_ == static_cast<int>(checkpoints.size()) && finishGate) finishGate->SetActive(true);
}

void RaceCourse::CoinCollected(int worth) { coins_ += worth; }

// Ignored while the overlay's menu is active; with no chances left it ends the race instead of
// moving the car. Without an overlay the car is put back with no limit.
void RaceCourse::ResetCarStateToStart() {
  Kov_IngameUiControl* overlay = Kov_IngameUiControl::Static.get();
  if (overlay != nullptr && overlay->isMenuActive) return;
  // The start point takes the chance after this message: none left means none to take.
  if (overlay != nullptr && overlay->chancesCount <= 0) {
    overlay->gameend();
    return;
  }
  ++resets_;
  // Logged before the car is moved, so the position shown is where it was lost.
  if (const engine::GameObject* driven = car()) {
    const engine::Vec3 at = driven->transform().position();
    engine::LogInfo("race: the car is put back at checkpoint " + std::to_string(next_) + " from (" + std::to_string(at.x) +
                    ", " + std::to_string(at.y) + ", " + std::to_string(at.z) + ")");
  }
  PlaceCar(resetPosition_, resetRotation_);
}

void RaceCourse::PlaceCar(engine::Vec3 position, engine::Quat rotation) {
  engine::GameObject* driven = car();
  if (driven == nullptr) return;
  // Set down 0.3 m above the stored place, so that it drops onto the road rather than starting
  // inside it.
  driven->transform().SetPosition(position + engine::Vec3{0, 0.3f, 0});
  driven->transform().SetRotation(rotation);
  if (auto* body = driven->GetComponent<engine::Rigidbody>()) {
    // Without this the car would carry its old speed and spin into the new place and heading.
    body->velocity = {};
    body->angularVelocity = {};
  }
}

void RaceCheckpoint::OnTriggerEnter(engine::Collider& other) {
  // Needs the exact player tag on the object that owns the collider, so a collider on an untagged
  // child object does not count.
  if (other.gameObject().tag != tags::kPlayer) return;
  if (RaceCourse* course = RaceCourse::instance.get()) course->CheckpointReached(index);
}

}  // namespace limo
