// The course of a race scene ("Level1" … "Level9"): its checkpoints in order, its
// finish gate, its start and the car's way back to the course.
//
// Checkpoints count only in their order: a gate entered out of turn is ignored, so a
// missed one must be driven back to. Each one passed plays "CheckPoint", records the
// split time and becomes the point the car is put back at. The finish gate (named
// "LevelFinish", which the car's contact handler answers) stays hidden until the last
// checkpoint has been passed.
//
// The course's reset volumes (`Startpoint` children of this object) send it
// "ResetCarStateToStart" when the car's roof sensor enters them: the car lies on its
// roof or side. It is then put back, standing still, at the last checkpoint passed (the
// start before the first), and the start point takes one of the overlay's chances; with
// no chance left the race is over instead (`gameend`).
//
// Each frame it shows the race time, the checkpoints passed, the chances left and the
// coins collected, and sets the engine loop's pitch from the car's speed.
#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/math.h"

namespace engine {
class Text;
class WaypointPath;
}  // namespace engine

namespace limo {

class RaceCourse : public engine::Behaviour {
  LIMO_COMPONENT(RaceCourse, engine::Behaviour);

 public:
  /// The course of the running race scene; set when it starts.
  static engine::Ref<RaceCourse> instance;

  /// Engine pitch at a standstill and the rise per m/s.
  static constexpr float kIdlePitch = 0.7f;
  static constexpr float kPitchPerMetrePerSecond = 0.02f;
  static constexpr float kTopPitch = 2.2f;

  /// The gates in the order they must be passed.
  std::vector<engine::Ref<engine::GameObject>> checkpoints;
  /// The finish gate, hidden until the last checkpoint is passed.
  engine::Ref<engine::GameObject> finishGate;
  /// The start placement (tagged "StartPoint").
  engine::Ref<engine::GameObject> startPoint;
  /// The centre line from the start to the finish, for drivers and progress.
  engine::Ref<engine::WaypointPath> racingLine;
  /// Labels: race time, best time, checkpoints passed, chances left.
  engine::Ref<engine::Text> timeText;
  engine::Ref<engine::Text> bestText;
  engine::Ref<engine::Text> checkpointText;
  engine::Ref<engine::Text> chancesText;
  /// Coins collected in this race.
  engine::Ref<engine::Text> coinsText;

  /// Passing checkpoint `index` (its place in `checkpoints`).
  void CheckpointReached(int index);
  /// The reset volumes' message: the car back at the last checkpoint, or the end.
  void ResetCarStateToStart();

  /// Writes `best` (seconds; 0 while the race has none) to the HUD's best label: at the
  /// start, and again at a finish that set a new best.
  void ShowBest(float best);
  /// A coin worth `worth` was collected (it has paid itself into the balance).
  void CoinCollected(int worth);
  /// Coins collected in this race.
  int coinsCollected() const { return coins_; }
  /// Checkpoints passed so far.
  int passed() const { return next_; }
  /// Race time at each checkpoint passed, seconds.
  const std::vector<float>& splits() const { return splits_; }
  /// Seconds since the race started (frozen at the finish).
  float raceTime() const;
  /// The car being driven (the GameController's), or null.
  engine::GameObject* car() const;
  /// Times the car was put back.
  int resets() const { return resets_; }

  void Start() override;
  void Update() override;

 private:
  void PlaceCar(engine::Vec3 position, engine::Quat rotation);

  int next_ = 0;
  int resets_ = 0;
  int coins_ = 0;
  std::vector<float> splits_;
  /// Where the car goes back to: the last checkpoint passed, or the start.
  engine::Vec3 resetPosition_;
  engine::Quat resetRotation_;
};

/// One gate of a course: tells the course when the player's car drives through it.
class RaceCheckpoint : public engine::Behaviour {
  LIMO_COMPONENT(RaceCheckpoint, engine::Behaviour);

 public:
  /// Its place in the course's order, from 0.
  int index = 0;

  void OnTriggerEnter(engine::Collider& other) override;
};

}  // namespace limo
