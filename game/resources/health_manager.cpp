#include "game/resources/health_manager.h"

namespace limo {

LIMO_REGISTER(HealthManager)
void HealthManager::Reflect(engine::TypeBuilder<HealthManager>& t) {
  t.Field("totalHeath", &HealthManager::totalHeath)
      .Field("smoke", &HealthManager::smoke)
      .Field("currentHeath", &HealthManager::currentHeath)
      .Method("ResetHealth", &HealthManager::ResetHealth);
}

void HealthManager::Start() {}
float HealthManager::SetHeath(const engine::Collision&) { return currentHeath; }
void HealthManager::ResetHealth() {}
engine::Task HealthManager::ActiveOtherCollider(std::string, engine::Ref<engine::Collider>) { co_return; }
void HealthManager::ShowHealth() {}

}  // namespace limo
