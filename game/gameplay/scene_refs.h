// Helpers for scene references, which designers may leave empty.
#pragma once

#include "engine/core/game_object.h"

namespace limo {

/// Shows or hides `object`; an empty reference is skipped.
inline void SetShown(const engine::Ref<engine::GameObject>& object, bool shown) {
  if (object) object->SetActive(shown);
}

}  // namespace limo
