#include "game/ads/integration_manager.h"

#include <string>

#include "engine/core/log.h"
#include "engine/core/world.h"

namespace limo {

engine::Ref<IntegrationManager> IntegrationManager::Instance;

std::string_view EventNameText(EventName e) {
  const auto& names = engine::EnumNames<EventName>::names;
  const auto index = static_cast<std::size_t>(e);
  return index < std::size(names) ? names[index] : std::string_view("unknown");
}

LIMO_REGISTER(IntegrationManager)
void IntegrationManager::Reflect(engine::TypeBuilder<IntegrationManager>&) {}

void IntegrationManager::Awake() {
  Instance = this;
  world()->MarkSurvivesLoad(&gameObject());
}

void IntegrationManager::GameEvent(EventName e) {
  events_.push_back(e);
  engine::LogInfo("GameEvent " + std::string(EventNameText(e)));
}

}  // namespace limo
