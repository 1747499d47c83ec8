/*
 * Turns the vehicle's physics callbacks into calls on the race overlay, the current ride, the UI,
 * the camera and the sounds. OnTriggerEnter sorts contacts by name and tag and hands the longer
 * reactions to PickUpReached, DestinationReached and StarCollected; OnCollisionEnter takes health
 * and goes to GameOver when none is left. DisablePlayerControls is the freeze shared by pick-ups,
 * free-mode points and game over. Start looks up the scene references, which the handlers test for
 * null before use, so a scene without one of them skips only that part of a reaction.
 */
#include "game/gameplay/player_controller.h"

#include <string>
#include <string_view>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/vehicle_controller.h"
#include "engine/ui/animator.h"
#include "game/audio/sound_controller.h"
#include "game/audio/sound_controller_super.h"
#include "game/freemode/free_mode_level_selection.h"
#include "game/freemode/level_limo_simulator_free_mode.h"
#include "game/gameplay/kov_ingame_ui_control.h"
#include "game/gameplay/level_limo_simulator.h"
#include "game/gameplay/level_manager.h"
#include "game/gameplay/scene_refs.h"
#include "game/gameplay/ui_manager.h"
#include "game/progress/names.h"
#include "game/progress/ui_controller.h"
#include "game/resources/health_manager.h"
#include "game/resources/refill_pop_up.h"
#include "game/resources/refill_tank_manager.h"
#include "game/resources/time_manage.h"
#include "game/vehicle/vehicle_camera.h"

namespace limo {

namespace {

using engine::GameObject;

// Matches anywhere in the text, so a numbered copy such as "Bounds (1)" still counts as "Bounds".
bool Contains(std::string_view text, std::string_view part) { return text.find(part) != std::string_view::npos; }

/// The pedestrian's animator that a trigger switches, or null when `o` is no pedestrian.
engine::Animator* PedestrianAnimator(const GameObject& o) {
  // Both words are needed: the match is case-sensitive, and "Female" holds "male" but not "Male".
  if (!Contains(o.name, "Male") && !Contains(o.name, "Female")) return nullptr;
  // Still null for a pedestrian without an Animator, so callers test the result.
  return o.GetComponent<engine::Animator>();
}

/// The direct child of `parent` named `childName`, active or not; null if none.
GameObject* ChildNamed(const GameObject* parent, std::string_view childName) {
  // A null parent is accepted so that PickUpReached can pass on a grandparent that may not exist.
  if (parent == nullptr) return nullptr;
  // Goes one level deep, and the first of several children with the same name wins.
  for (std::size_t i = 0; i < parent->childCount(); ++i) {
    if (parent->child(i)->name == childName) return parent->child(i);
  }
  return nullptr;
}

}  // namespace

LIMO_REGISTER(PlayerController)
void PlayerController::Reflect(engine::TypeBuilder<PlayerController>& t) {
  t.Field("ui_manager", &PlayerController::ui_manager)
      .Field("soundController", &PlayerController::soundController)
      .Field("levelManager", &PlayerController::levelManager)
      .Field("vehicleCamera", &PlayerController::vehicleCamera)
      .Field("starParticlesEffect", &PlayerController::starParticlesEffect)
      .Field("initialPosition", &PlayerController::initialPosition)
      .Method("DisablePlayerControls", &PlayerController::DisablePlayerControls)
      .Method("GameOver", &PlayerController::GameOver)
      .Method("DelayResetCam", &PlayerController::DelayResetCam);
}

// Replaces whatever the four fields held before. A search that finds nothing leaves its reference
// null, and the users of that reference then skip their step.
void PlayerController::Start() {
  engine::World& w = *world();
  ui_manager = w.FindObjectOfType<UIManager>();
  levelManager = w.FindObjectOfType<LevelManager>();
  vehicleCamera = w.FindObjectOfType<VehicleCamera>();
  soundController = w.FindObjectOfType<SoundController>();
}

// The name tests are separate ifs that run before the tag chain, so one trigger can set off a name
// reaction and a tag reaction in the same call.
void PlayerController::OnTriggerEnter(engine::Collider& other) {
  GameObject& trigger = other.gameObject();
  if (Contains(trigger.name, "LevelFinish")) {
    if (Kov_IngameUiControl::Static) Kov_IngameUiControl::Static->GameFinishMenuActive();
    if (SoundControllerSuper::Static) {
      SoundControllerSuper::Static->pichvolume = 0;
      SoundControllerSuper::Static->stopNitrousSound();
    }
    // Disabling the component does not leave this call: the remaining name tests and the tag chain
    // still run for this trigger.
    SetEnabled(false);
  }
  if (Contains(trigger.name, "Bounds") && !doOnce) {
    // Set before the hook is called and even when there is no overlay, so a second "Bounds"
    // trigger does nothing for the life of this component.
    doOnce = true;
    if (Kov_IngameUiControl::Static) Kov_IngameUiControl::Static->gameend();
  }
  if (engine::Animator* pedestrian = PedestrianAnimator(trigger)) pedestrian->SetEnabled(true);

  if (trigger.CompareTag(tags::kTargetTask)) {
    PickUpReached(trigger);
  } else if (trigger.CompareTag(tags::kFreeModeTask)) {
    // The vehicle is frozen before the offer is shown, and stays frozen even when there is no
    // selection screen to show it.
    DisablePlayerControls();
    if (FreeModeLevelSelection::instance) {
      FreeModeLevelSelection::instance->DisplayFreeModeSelection(trigger.GetComponent<levelLimoSimulator_FreeMode>(), false);
    }
  } else if (trigger.CompareTag(tags::kFinalDestination)) {
    DestinationReached();
  } else if (trigger.CompareTag(tags::kFuel)) {
    if (RefillPopUp::instance) RefillPopUp::instance->FuelFinish(&trigger);
  } else if (trigger.CompareTag(tags::kGreenPointer)) {
    // The counter is static, so it does not start again with a new controller; nothing here resets
    // it.
    ++UIManager::RingCrossingCounter;
    world()->Destroy(&trigger);
    if (soundController) soundController->GreenRingSoundPlay();
  } else if (trigger.CompareTag(tags::kStar)) {
    StarCollected(trigger);
  }
}

void PlayerController::OnTriggerExit(engine::Collider& other) {
  if (engine::Animator* pedestrian = PedestrianAnimator(other.gameObject())) pedestrian->SetEnabled(false);
}

void PlayerController::OnCollisionEnter(const engine::Collision& collision) {
  // Invincibility is tested first, so a protected vehicle neither loses health nor logs a missing
  // HealthManager.
  if (UIManager::isInvinsible || !collision.gameObject().CompareTag(tags::kHurdles)) return;
  auto* health = gameObject().GetComponent<HealthManager>();
  if (health == nullptr) {
    engine::LogWarning("PlayerController on '" + name() + "': no HealthManager, the obstacle costs nothing");
    return;
  }
  // SetHeath both applies the hit and returns the health left: a result of 0 ends the ride as a
  // crash, a result of 1 lets it go on.
  if (health->SetHeath(collision) <= 0) GameOver(false);
}

// Each part is looked up and tested separately, so a vehicle without, say, a Rigidbody still gets
// the rest of the freeze. Calling it again on a frozen vehicle sets the same values once more.
void PlayerController::DisablePlayerControls() {
  if (ui_manager) ui_manager->TaskTimerShow();
  if (GameObject* collisionChild = ChildNamed(&gameObject(), objects::kCollision)) collisionChild->SetActive(false);
  if (vehicleCamera) {
    // The inputs are zeroed explicitly, so a pedal or steering value held at the moment of the
    // freeze is not left standing.
    vehicleCamera->CarAccelForward(0);
    vehicleCamera->CarAccelBack(0);
    vehicleCamera->CarSteer(0);
  }
  auto* controller = gameObject().GetComponent<engine::VehicleController>();
  if (controller != nullptr) controller->speed = 0;
  // A kinematic body is no longer moved by forces or gravity, so the vehicle stays where it is or
  // where PickUpReached puts it next.
  if (auto* body = gameObject().GetComponent<engine::Rigidbody>()) body->isKinematic = true;
  if (controller != nullptr) controller->canControl = false;
}

void PlayerController::GameOver(bool isTime) {
  // Searches again instead of relying on the reference from Start. The result may be null, hence
  // the test before each use below.
  ui_manager = world()->FindObjectOfType<UIManager>();
  if (ui_manager) ui_manager->VideoPopUpDelay();
  if (RefillTank_Manager::instance) RefillTank_Manager::instance->StopConsumingFuel();
  DisablePlayerControls();
  if (vehicleCamera) vehicleCamera->isEndingPoint = true;
  if (ui_manager) SetShown(isTime ? ui_manager->TimeImg : ui_manager->crashedImg, true);
  // Halts the countdown, so it does not run on after a crash.
  if (TimeManage::instance) TimeManage::instance->StopAllCoroutines();
  if (ui_manager) SetShown(ui_manager->vehiclesBtn, false);
  if (soundController) {
    soundController->CarCrashSoundPlay();
    soundController->CrashSound();
  }
}

// Clears the orbit flag at once; any delay has to come from the caller.
void PlayerController::DelayResetCam() {
  if (vehicleCamera) vehicleCamera->isEndingPoint = false;
}

void PlayerController::PickUpReached(GameObject& trigger) {
  DisablePlayerControls();
  // Null when there is no level manager or it has no current level; the code below handles both
  // cases alike.
  levelLimoSimulator* ride = levelManager ? levelManager->currlevel.get() : nullptr;
  if (ride == nullptr) {
    engine::LogWarning("PlayerController: a pick-up was reached with no ride in progress");
  } else if (ride->startPointCarPosition) {
    engine::Vec3 spot = ride->startPointCarPosition->transform().position();
    engine::Vec3 here = transform().position();
    // Only x and z come from the marker, so its height does not matter: with the marker at (10, 5,
    // 20) and the car at height 1.2, the car goes to (10, 1.2, 20).
    transform().SetPosition({spot.x, here.y, spot.z});
  }
  // The camera orbits before the boarding starts: a ride whose passengers all stand by
  // the car boards at once and clears the orbit again, which must then stay cleared.
  if (vehicleCamera) vehicleCamera->isEndingPoint = true;
  if (ride != nullptr) ride->StartPointReached();
  // An inactive pick-up cannot be entered a second time.
  trigger.SetActive(false);
  GameObject* parent = trigger.parent();
  // The destination is looked for among the children of the trigger's grandparent, that is, beside
  // the trigger's parent. ChildNamed also finds inactive objects, which is what allows a hidden
  // destination to be switched on here.
  if (GameObject* finish = ChildNamed(parent != nullptr ? parent->parent() : nullptr, objects::kFinalDestination)) {
    finish->SetActive(true);
  } else {
    engine::LogWarning("PlayerController: the pick-up '" + trigger.name +
                       "' has no \"FinalDestination\" beside its parent; the destination stays as it is");
  }
}

// A narrower freeze than at the pick-up: only the body is made kinematic, while the pedals, the
// controls panel and the "Collision" child are left as they are. Body and camera change even when
// no ride is in progress.
void PlayerController::DestinationReached() {
  if (auto* body = gameObject().GetComponent<engine::Rigidbody>()) body->isKinematic = true;
  if (vehicleCamera) vehicleCamera->isEndingPoint = true;
  levelLimoSimulator* ride = levelManager ? levelManager->currlevel.get() : nullptr;
  if (ride == nullptr) {
    engine::LogWarning("PlayerController: a destination was reached with no ride in progress");
    return;
  }
  // Takes the marker's full position, height included, unlike the pick-up, so the marker must
  // stand at the height the car should have.
  if (ride->EndPointCarPosition) transform().SetPosition(ride->EndPointCarPosition->transform().position());
  ride->DestinationReached();
}

void PlayerController::StarCollected(GameObject& star) {
  engine::Vec3 where = star.transform().position();
  if (starParticlesEffect) {
    // The effect is placed at the star but keeps the rotation of its own template.
    world()->Instantiate(*starParticlesEffect, where, starParticlesEffect->transform().rotation());
  }
  // The star's parent is the whole star (its group). A star placed straight under a
  // level object or the level root would take the ride, or every level, with it: then
  // only the star goes.
  GameObject* whole = star.parent();
  if (whole != nullptr && (whole->GetComponent<levelLimoSimulator>() != nullptr || whole->GetComponent<LevelManager>() != nullptr)) {
    engine::LogWarning("PlayerController: the star '" + star.name + "' stands straight under '" + whole->name +
                       "' instead of in a group of its own; only the star is removed");
    whole = nullptr;
  }
  world()->Destroy(whole != nullptr ? whole : &star);
  engine::LogInfo("star collide");
  if (soundController) soundController->StarsSoundPlay();
  // Both values are static and so outlive this vehicle; they are set whether or not there was an
  // effect or a sound.
  UIController::LevelStar += 1;
  UIManager::isStarCollect = true;
}

}  // namespace limo
