/*
 * Places the camera behind, above or on the course's car each frame, from a table of offsets in
 * the car's axes. Start restores the saved view and hooks up the button, NextView changes and
 * saves it, and LateUpdate moves the camera. The snap flag links them: Start and NextView set it,
 * and the next LateUpdate that finds a car jumps straight to the new place and clears it.
 */
#include "game/gameplay/race_camera.h"

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/store/store.h"
#include "engine/ui/button.h"
#include "game/gameplay/race_course.h"
#include "game/progress/coin_keys.h"

namespace limo {

LIMO_REGISTER(RaceCamera)
void RaceCamera::Reflect(engine::TypeBuilder<RaceCamera>& t) {
  t.Field("followRate", &RaceCamera::followRate)
      .Field("viewButton", &RaceCamera::viewButton)
      .Method("NextView", &RaceCamera::NextView);
}

namespace {

struct View {
  /// The camera's place in the car's axes (metres), and the point it looks at.
  engine::Vec3 place, look;
  /// Fixed to the car, not eased.
  bool rigid;
};

// The row number is the value saved in the settings, so reordering rows changes what a saved view
// shows.
constexpr View kViews[RaceCamera::kViewCount] = {
    {{0, 2.3f, -6.0f}, {0, 1.1f, 4.0f}, false},
    {{0, 4.0f, -10.5f}, {0, 1.0f, 8.0f}, false},
    {{0, 1.25f, 1.6f}, {0, 1.0f, 20.0f}, true},
    {{0, 18.0f, -14.0f}, {0, 0, 8.0f}, false},
};

}  // namespace

void RaceCamera::Start() {
  const int saved = engine::Prefs::GetInt(coin_keys::kPlayerCam, 0);
  view_ = saved >= 0 && saved < kViewCount ? saved : 0;
  snap_ = true;
  if (auto* button = viewButton ? viewButton->GetComponent<engine::Button>() : nullptr) {
    // The listener keeps a reference it can test at each click, as the button may outlive the
    // camera.
    engine::Ref<RaceCamera> self(this);
    button->AddListener([self] {
      if (self) self->NextView();
    });
  }
}

void RaceCamera::NextView() {
  view_ = (view_ + 1) % kViewCount;
  engine::Prefs::SetInt(coin_keys::kPlayerCam, view_);
  snap_ = true;
}

void RaceCamera::LateUpdate() {
  const RaceCourse* course = RaceCourse::instance.get();
  const engine::GameObject* car = course != nullptr ? course->car() : nullptr;
  // Returning here leaves the snap pending until there is a car.
  if (car == nullptr) return;
  const engine::Transform& target = car->transform();
  // The car's heading without its pitch and roll: a car on its side keeps the horizon.
  engine::Vec3 ahead = target.forward();
  ahead.y = 0;
  // A car pointing straight up or down has no ground heading to normalise, so a fixed direction is
  // used.
  if (ahead.SqrLength() < 1e-6f) ahead = engine::Vec3::Forward();
  const engine::Quat heading = engine::Quat::LookRotation(ahead.Normalized());
  const View& v = kViews[view_];
  const engine::Quat frame = v.rigid ? target.rotation() : heading;
  const engine::Vec3 wanted = target.position() + frame * v.place;
  const engine::Vec3 look = target.position() + frame * v.look;
  const float dt = world()->time().unscaledDeltaTime;
  // The exponential makes easing independent of the frame rate: at rate 8 and 1/60 s the camera
  // covers about 12.5 % of the gap.
  const float share = snap_ || v.rigid ? 1.0f : 1.0f - std::exp(-followRate * dt);
  snap_ = false;
  transform().SetPosition(engine::Lerp(transform().position(), wanted, share));
  transform().LookAt(look);
}

}  // namespace limo
