#include "game/resources/health_manager.h"

#include <string>

#include "engine/physics/collider.h"
#include "engine/ui/animator.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/progress/names.h"
#include "game/resources/label_text.h"

namespace limo {

namespace {

/// The animation set of pedestrians: hitting one wrecks the vehicle at once.
constexpr std::string_view kPedestrianController = "Civilian";
constexpr std::string_view kObstacleTag = tags::kHurdles;

/// A percentage as the label shows it: "87.5 %".
std::string PercentText(float percent) { return FloatText(percent) + " %"; }

}  // namespace

LIMO_REGISTER(HealthManager)
void HealthManager::Reflect(engine::TypeBuilder<HealthManager>& t) {
  t.Field("HeathText", &HealthManager::HeathText)
      .Field("HeathImage", &HealthManager::HeathImage)
      .Field("totalHeath", &HealthManager::totalHeath)
      .Field("smoke", &HealthManager::smoke)
      .Field("currentHeath", &HealthManager::currentHeath)
      .Method("ResetHealth", &HealthManager::ResetHealth);
}

void HealthManager::Start() { ResetHealth(); }

float HealthManager::SetHeath(const engine::Collision& coll) {
  currentHeath -= 1.0f;

  engine::GameObject& struck = coll.gameObject();
  struck.tag = "Untagged";
  StartCoroutine(ActiveOtherCollider(std::string(kObstacleTag), coll.collider));

  const auto* animator = struck.GetComponent<engine::Animator>();
  if (animator != nullptr && animator->controllerName == kPedestrianController) {
    currentHeath = 0;
    if (smoke) smoke->SetActive(true);
  } else if (smoke) {
    smoke->SetActive(currentHeath <= 1.0f);
  }

  if (currentHeath <= 0) currentHeath = 0;
  ShowHealth();
  return currentHeath;
}

void HealthManager::ResetHealth() {
  if (smoke) smoke->SetActive(false);
  currentHeath = totalHeath;
  if (HeathImage) HeathImage->fillAmount = 1.0f;
  if (HeathText) HeathText->text = "100 %";
}

engine::Task HealthManager::ActiveOtherCollider(std::string tag, engine::Ref<engine::Collider> otherCollider) {
  co_await engine::WaitForSeconds{kObstacleRearmSeconds};
  if (!otherCollider) co_return;
  otherCollider->gameObject().tag = tag;
  // Off and on again: physics forgets the contact, so a vehicle still touching the
  // obstacle makes a fresh one that counts.
  otherCollider->SetEnabled(false);
  otherCollider->SetEnabled(true);
}

void HealthManager::ShowHealth() {
  if (currentHeath <= 0) {
    if (HeathImage) HeathImage->fillAmount = 0;
    if (HeathText) HeathText->text = "0 %";
    return;
  }
  // A scene with no full health set shows an empty gauge rather than dividing by 0.
  const float fraction = totalHeath > 0 ? currentHeath / totalHeath : 0.0f;
  if (HeathImage) HeathImage->fillAmount = fraction;
  if (HeathText) HeathText->text = PercentText(fraction * 100.0f);
}

}  // namespace limo
