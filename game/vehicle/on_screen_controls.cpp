#include "game/vehicle/on_screen_controls.h"

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/ui/image.h"
#include "game/vehicle/display_settings.h"

namespace limo {

LIMO_REGISTER(OnScreenControls)
void OnScreenControls::Reflect(engine::TypeBuilder<OnScreenControls>& t) {
  t.Field("buttons", &OnScreenControls::buttons).Field("hintPlateColor", &OnScreenControls::hintPlateColor);
}

bool OnScreenControls::shouldShow() const {
  switch (DisplaySettings::touchControls()) {
    case DisplaySettings::TouchControls::On: return true;
    case DisplaySettings::TouchControls::Off: return false;
    case DisplaySettings::TouchControls::Auto: break;
  }
  return world() != nullptr && engine::Input::Of(*world()).touchSeen();
}

void OnScreenControls::Start() {
  for (const auto& button : buttons) {
    if (!button) continue;
    for (engine::Image* image : button->GetComponents<engine::Image>()) faces_.push_back({image, image->color});
  }
  shown_ = !shouldShow();
  Show(!shown_);
}

void OnScreenControls::Update() {
  if (const bool want = shouldShow(); want != shown_) Show(want);
}

void OnScreenControls::Show(bool show) {
  shown_ = show;
  for (const Face& face : faces_) {
    if (face.image) face.image->color = show ? face.color : hintPlateColor;
  }
}

}  // namespace limo
