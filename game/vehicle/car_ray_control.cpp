/*
 * Levels the vehicle and drives its doors from a downward ray cast each frame, and answers
 * collisions with sound and sparks. The ground and air branches of Update both act through
 * SetDoorState and PullLevel, and the lastOpenTime they share is what delays the closing.
 * Collisions keep a time stamp of their own. Start fetches the body and the Car; without a body
 * the levelling is skipped.
 */
#include "game/vehicle/car_ray_control.h"

#include "engine/core/math.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/wheel_collider.h"
#include "engine/ui/animator.h"
#include "game/audio/sound_controller_super.h"
#include "game/vehicle/car.h"

namespace limo {

LIMO_REGISTER(CarRayControl)

void CarRayControl::Reflect(engine::TypeBuilder<CarRayControl>& t) {
  t.Field("carInAir", &CarRayControl::carInAir)
      .Field("rigidbody", &CarRayControl::rigidbody)
      .Field("Playeranimator", &CarRayControl::Playeranimator)
      .Field("hitParticleTemplate", &CarRayControl::hitParticleTemplate)
      .Field("carControl", &CarRayControl::carControl)
      .Field("lastOpenTime", &CarRayControl::lastOpenTime)
      .Field("lastHitSoundTime", &CarRayControl::lastHitSoundTime);
}

void CarRayControl::Start() {
  rigidbody = gameObject().GetComponent<engine::Rigidbody>();
  if (SoundControllerSuper::Static) SoundControllerSuper::Static->playSoundFromName("start");
  carControl = gameObject().GetComponent<Car>();
}

void CarRayControl::Update() {
  const float now = world()->time().timeSinceLevelLoad();
  engine::RaycastHit hit;
  const bool ground = engine::PhysicsWorld::Of(*world()).Raycast(transform().position(), -engine::Vec3::Up(), kGroundRay,
                                                                 engine::kDefaultRaycastLayers, hit);
  carInAir = !ground;
  if (ground) {
    // Closing also stamps lastOpenTime, so on the ground false is written again only after another
    // 1.5 s. If the last airborne frame was at 10.0, the doors close in the first frame after
    // 11.5.
    if (now - lastOpenTime > kDoorHold) SetDoorState(false, now);
    PullLevel(kLevelOnGround);
    return;
  }
  // Repeated in each airborne frame, which moves the stamp along so that the hold counts from the
  // last one.
  SetDoorState(true, now);
  if (FirstWheelInAir()) PullLevel(kLevelInAir);
}

void CarRayControl::OnCollisionEnter(const engine::Collision& collision) {
  const float now = world()->time().timeSinceLevelLoad();
  // Drops sound and sparks together. With lastHitSoundTime at its default 0, collisions in the
  // first half second of the level are dropped too.
  if (now - lastHitSoundTime <= kHitSoundGap) return;
  if (SoundControllerSuper::Static) SoundControllerSuper::Static->playSoundFromName("carHit");
  // Stamped before the checks below, so touching the finish also starts the gap.
  lastHitSoundTime = now;
  if (collision.collider && collision.collider->name().find("Finish") != std::string::npos) return;
  if (!hitParticleTemplate) return;
  for (const engine::ContactPoint& contact : collision.contacts) {
    engine::GameObject* sparks = world()->Instantiate(*hitParticleTemplate, contact.point, engine::Quat::Identity());
    world()->Destroy(sparks, kSparkLife);
  }
}

void CarRayControl::SetDoorState(bool open, float now) {
  if (Playeranimator) Playeranimator->SetBool("doorState", open);
  lastOpenTime = now;
}

void CarRayControl::PullLevel(float share) {
  if (!rigidbody) return;
  const engine::Quat current = transform().rotation();
  const engine::Quat level = engine::Quat::Euler(0.0f, current.EulerAngles().y, 0.0f);
  // A pure roll of 20 degrees with a share of 0.3 asks the body for 14 degrees.
  rigidbody->MoveRotation(engine::Slerp(current, level, share));
}

bool CarRayControl::FirstWheelInAir() const {
  // A missing Car, an empty list or an empty first slot counts as not in the air, so Update skips
  // the airborne pull.
  if (!carControl || carControl->wheelColliders.empty() || !carControl->wheelColliders.front()) return false;
  return !carControl->wheelColliders.front()->isGrounded;
}

}  // namespace limo
