/*
 * Independent components that each pass a value or an on/off switch to engine objects, found
 * through reflected fields or handed over by a binding. They share no state with one another. A
 * sticker choice takes one of two paths, a button press through PickSticker or the saved index
 * read in Start, and both end in StickersTexturesChange, which alone touches the renderers.
 */
#include "game/extras/scene_tools.h"

#include <string>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/static_mesh_batch.h"
#include "engine/store/store.h"
#include "game/progress/look_keys.h"

namespace limo {

LIMO_REGISTER(OrthographicMultiRes)
void OrthographicMultiRes::Reflect(engine::TypeBuilder<OrthographicMultiRes>& t) {
  t.Field("mapCamera", &OrthographicMultiRes::mapCamera).Field("aspactRatio", &OrthographicMultiRes::aspactRatio);
}

void OrthographicMultiRes::OnEnable() {
  if (!mapCamera) return;
  // A camera's aspect of 0 means "the viewport's shape"; a zero or negative ratio
  // would give a degenerate projection, so such a value is refused.
  if (!(aspactRatio.x > 0) || !(aspactRatio.y > 0)) {
    // A NaN part also lands here, because the test negates "greater than zero"; a plain "zero or
    // less" test would let it through to the division.
    engine::LogWarning("OrthographicMultiRes on '" + gameObject().name + "': aspactRatio (" +
                       std::to_string(aspactRatio.x) + ", " + std::to_string(aspactRatio.y) +
                       ") must be two positive numbers; the camera keeps its aspect");
    return;
  }
  // A ratio of (16, 9) gives about 1.78. Disabling the component does not bring the earlier aspect
  // back.
  mapCamera->aspect = aspactRatio.x / aspactRatio.y;
}

LIMO_REGISTER(MeshCombiner)
void MeshCombiner::Reflect(engine::TypeBuilder<MeshCombiner>&) {}

void MeshCombiner::Start() {
  // A batch only serves drawing.
  if (world()->shown()) engine::CombineStaticMeshes(gameObject());
}

LIMO_REGISTER(Stickers)
void Stickers::Reflect(engine::TypeBuilder<Stickers>& t) {
  t.Field("stickersList", &Stickers::stickersList)
      .Field("matList", &Stickers::matList)
      .Field("wearSavedChoice", &Stickers::wearSavedChoice)
      .Method("StickersTexturesChange", &Stickers::StickersTexturesChange)
      .Method("PickSticker", &Stickers::PickSticker);
}

void Stickers::Start() {
  // With nothing saved, the default 0 puts on the first look. A saved index past the end of this
  // vehicle's matList leaves the stickers as the scene set them.
  if (wearSavedChoice) StickersTexturesChange(engine::Prefs::GetInt(kSelectedSticker, 0));
}

void Stickers::PickSticker(int index) {
  if (index < 0 || static_cast<std::size_t>(index) >= matList.size()) return;
  engine::Prefs::SetInt(kSelectedSticker, index);
  StickersTexturesChange(index);
}

void Stickers::StickersTexturesChange(int index) {
  // Tested again here because Start and direct bindings arrive with an unchecked index. With three
  // looks, 0 to 2 pass and 3 returns; the negative test comes first since the cast would turn -1
  // into a huge number.
  if (index < 0 || static_cast<std::size_t>(index) >= matList.size()) return;
  for (const engine::Ref<engine::GameObject>& sticker : stickersList) {
    if (!sticker) continue;
    if (auto* renderer = sticker->GetComponent<engine::MeshRenderer>()) renderer->material = matList[index];
  }
}

LIMO_REGISTER(ScreenSwitch)
void ScreenSwitch::Reflect(engine::TypeBuilder<ScreenSwitch>& t) {
  t.Method("Show", &ScreenSwitch::Show).Method("Hide", &ScreenSwitch::Hide);
}

void ScreenSwitch::Show(engine::GameObject* screen) {
  if (screen != nullptr) screen->SetActive(true);
}

void ScreenSwitch::Hide(engine::GameObject* screen) {
  if (screen != nullptr) screen->SetActive(false);
}

}  // namespace limo
