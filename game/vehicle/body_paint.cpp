/*
 * Puts one shared material on the parts that have a MeshRenderer. Start takes it from colorList by
 * the saved index, while Wear makes it from the paint already on the body; both go through
 * FirstPart and then PaintParts.
 */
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
  t.Field("parts", &BodyPaint::parts).Field("colorList", &BodyPaint::colorList);
}

void BodyPaint::Start() {
  const int index = engine::Prefs::GetInt(keys::kSelectedVehicleColor, 0);
  // The sign is tested before the cast, since a negative index would become a huge size_t. An
  // empty slot in the list also ends here.
  if (index < 0 || static_cast<std::size_t>(index) >= colorList.size() || !colorList[static_cast<std::size_t>(index)]) {
    return;
  }
  // Ownership is stored per index, and a colour without an entry reads as 0, not owned; this
  // applies to index 0 as well.
  if (engine::Prefs::GetInt(std::string(keys::kColorOwnedPrefix) + std::to_string(index), 0) == 0) return;
  // PaintParts skips unusable parts silently, so this call is what logs the warning.
  if (FirstPart() == nullptr) return;
  PaintParts(colorList[static_cast<std::size_t>(index)]);
}

void BodyPaint::Wear(const engine::Color& color) {
  engine::MeshRenderer* first = FirstPart();
  if (first == nullptr) return;
  auto paint = std::make_shared<engine::Material>(*first->drawnMaterial());
  paint->color = color;
  PaintParts(paint);
}

void BodyPaint::PaintParts(const std::shared_ptr<engine::Material>& paint) {
  for (const engine::Ref<engine::GameObject>& part : parts) {
    if (auto* renderer = part ? part->GetComponent<engine::MeshRenderer>() : nullptr) renderer->SetMaterial(paint);
  }
}

engine::MeshRenderer* BodyPaint::FirstPart() {
  for (const engine::Ref<engine::GameObject>& part : parts) {
    if (auto* renderer = part ? part->GetComponent<engine::MeshRenderer>() : nullptr) return renderer;
  }
  engine::LogWarning("BodyPaint on '" + gameObject().name + "': no body part with a MeshRenderer to paint");
  return nullptr;
}

}  // namespace limo
