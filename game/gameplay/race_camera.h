// The race's chase camera: it follows the car being driven (the course's) from one of
// its views, easing after the car so that bends and bumps read as motion. The camera
// button (and C) steps to the next view; the view is saved under "playerCam" and is the
// first one of the next race. Views:
//   0 chase   close behind and above the car;
//   1 far     further back and higher, more of the road ahead;
//   2 bonnet  on the car's nose, fixed to it;
//   3 high    far above and behind, the course like a map.
// A saved view outside these is the chase view.
#pragma once

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/math.h"

namespace limo {

class RaceCamera : public engine::Behaviour {
  LIMO_COMPONENT(RaceCamera, engine::Behaviour);

 public:
  static constexpr int kViewCount = 4;

  /// How quickly the camera catches up with its place: share of the way per second
  /// (as a rate: 1 − e^(−rate × seconds) each frame).
  float followRate = 8.0f;
  /// The camera button (an object with a Button): each click is NextView.
  engine::Ref<engine::GameObject> viewButton;

  int view() const { return view_; }
  /// The next view (after the last the first), saved at once.
  void NextView();

  void Start() override;
  void LateUpdate() override;

 private:
  /// Snaps to the car's view instead of easing (at start and on a view change).
  bool snap_ = true;
  int view_ = 0;
};

}  // namespace limo
