// The ghost of the player's best run of a race. Each run is recorded (the car's place
// every `sampleSeconds` of race time, its checkpoint times and the car driven); when the
// run sets a new best time the recording is kept, one file per race in `folder`
// (<folder>/<scene>.ghost, written whole or not at all). The next run of that race shows
// it as a translucent copy of the car it was driven with, moving through the recorded
// places at their recorded race times, and at each checkpoint the player passes shows
// the gap to it (+ behind, − ahead).
//
// A ghost file that cannot be read, is damaged, or belongs to another race or car list
// is ignored with a warning that names the file and what is wrong; the race runs without
// a ghost and its next best run replaces the file.
//
// Ghost file, text, one record a line:
//   limo-ghost 1
//   scene <scene name>
//   vehicle <index>
//   time <seconds of the recorded run>
//   splits <seconds at each checkpoint, in order>
//   sample <race seconds> <x> <y> <z> <qx> <qy> <qz> <qw>   (at least two, times rising)
//   end <number of samples>
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/math.h"

namespace engine {
class Material;
class Text;
}  // namespace engine

namespace limo {

struct GhostRun {
  struct Sample {
    float time;
    engine::Vec3 position;
    engine::Quat rotation;
  };
  std::string scene;
  int vehicle = 0;
  /// Race seconds of the whole run.
  float time = 0;
  std::vector<float> splits;
  std::vector<Sample> samples;

  std::string ToText() const;
  /// Reads `text`; false with `error` ("line N: what") when it is not a whole ghost.
  static bool Parse(const std::string& text, GhostRun& out, std::string& error);
  /// The place at race time `t` (the first before the start, the last after the end).
  void At(float t, engine::Vec3& position, engine::Quat& rotation) const;
};

class RaceGhost : public engine::Behaviour {
  LIMO_COMPONENT(RaceGhost, engine::Behaviour);

 public:
  /// Where ghosts are kept (beside the saved settings); empty keeps none.
  static std::filesystem::path folder;
  /// The file of `scene`'s ghost.
  static std::filesystem::path FileOf(std::string_view scene);

  /// A translucent copy of each car, index for index with the GameController's list.
  std::vector<engine::Ref<engine::GameObject>> ghostCars;
  /// Drawn on every part of the ghost car.
  std::shared_ptr<engine::Material> ghostMaterial;
  /// The gap at the last checkpoint.
  engine::Ref<engine::Text> gapText;
  /// Race seconds between two recorded places.
  float sampleSeconds = 0.1f;
  /// Seconds the gap stays shown.
  float gapSeconds = 3.0f;

  /// The ghost shown in this run, or null.
  const GhostRun* shown() const { return shown_ ? &ghost_ : nullptr; }
  /// The ghost car on the course, or null.
  engine::GameObject* ghostCar() const { return ghostCar_.get(); }
  /// The run recorded so far.
  const GhostRun& recording() const { return recording_; }
  /// Seconds behind (positive) or ahead of the ghost at the last checkpoint passed.
  float lastGap() const { return lastGap_; }

  /// The race overlay's finish: the run is over, and kept when it set a new best time.
  void RunFinished();

  void Start() override;
  void Update() override;

 private:
  /// Records the car's place at race time `t` when a sample is due (or `last`).
  void Record(float t, bool last = false);

  GhostRun ghost_;
  GhostRun recording_;
  bool shown_ = false;
  bool kept_ = false;
  engine::Ref<engine::GameObject> ghostCar_;
  float nextSample_ = 0;
  int checkpointsSeen_ = 0;
  float lastGap_ = 0;
  float gapShownUntil_ = -1;
};

}  // namespace limo
