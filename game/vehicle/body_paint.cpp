#include "game/vehicle/body_paint.h"

#include <cstddef>
#include <string>

#include "engine/core/log.h"
#include "engine/render/mesh_renderer.h"
#include "engine/store/store.h"
#include "game/progress/names.h"

namespace limo {

LIMO_REGISTER(BodyPaint)
void BodyPaint::Reflect(engine::TypeBuilder<BodyPaint>& t) {
  t.Field("body", &BodyPaint::body).Field("colorList", &BodyPaint::colorList);
}

void BodyPaint::Start() {
  const int index = engine::Prefs::GetInt(keys::kSelectedVehicleColor, 0);
  if (index < 0 || static_cast<std::size_t>(index) >= colorList.size() || !colorList[static_cast<std::size_t>(index)]) {
    return;
  }
  if (engine::Prefs::GetInt(std::string(keys::kColorOwnedPrefix) + std::to_string(index), 0) == 0) return;
  auto* renderer = body ? body->GetComponent<engine::MeshRenderer>() : nullptr;
  if (renderer == nullptr) {
    engine::LogWarning("BodyPaint on '" + gameObject().name + "': no body with a MeshRenderer to paint");
    return;
  }
  renderer->material = colorList[static_cast<std::size_t>(index)];
}

}  // namespace limo
