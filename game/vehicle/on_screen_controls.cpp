/*
 * Repaints the faces of the driving buttons between their scene colours and a dim plate. Start
 * records each Image with its colour before anything is repainted, so the original look can be
 * given back later. Update then repaints only when the wanted state differs from the one last
 * shown, working from a cached setting but a fresh touch state.
 */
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

bool OnScreenControls::shouldShow() const { return Wants(DisplaySettings::touchControls()); }

bool OnScreenControls::Wants(DisplaySettings::TouchControls mode) const {
  switch (mode) {
    case DisplaySettings::TouchControls::On: return true;
    case DisplaySettings::TouchControls::Off: return false;
    case DisplaySettings::TouchControls::Auto: break;
  }
  // Auto without a world counts as untouched, so the answer is false.
  return world() != nullptr && engine::Input::Of(*world()).touchSeen();
}

void OnScreenControls::Start() {
  for (const auto& button : buttons) {
    if (!button) continue;
    for (engine::Image* image : button->GetComponents<engine::Image>()) faces_.push_back({image, image->color});
  }
  mode_ = DisplaySettings::touchControls();
  // Inverted here and again in the argument, so Show receives exactly Wants(mode_) and paints
  // every face once.
  shown_ = !Wants(mode_);
  Show(!shown_);
}

void OnScreenControls::Update() {
  sinceSetting_ += world()->time().unscaledDeltaTime;
  if (sinceSetting_ >= kSettingSeconds) {
    sinceSetting_ = 0;
    mode_ = DisplaySettings::touchControls();
  }
  if (const bool want = Wants(mode_); want != shown_) Show(want);
}

void OnScreenControls::Show(bool show) {
  shown_ = show;
  for (const Face& face : faces_) {
    if (face.image) face.image->color = show ? face.color : hintPlateColor;
  }
}

}  // namespace limo
