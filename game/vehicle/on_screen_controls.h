// Shows or hides the faces of the on-screen driving buttons as the player's setting
// says: auto shows them once the screen has been touched in this run, on always, off
// never. Hidden buttons keep working from their keys and controller buttons, and keep
// their icons and key hints: only their faces turn into dim plates, which keep the white
// hints readable over a bright road or pavement. The setting is read when the controls
// start and then every `kSettingSeconds` (each read is one of the settings file), the
// touches every frame.
#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "game/vehicle/display_settings.h"

namespace engine {
class Image;
}  // namespace engine

namespace limo {

class OnScreenControls : public engine::Behaviour {
  LIMO_COMPONENT(OnScreenControls, engine::Behaviour);

 public:
  /// The driving buttons; the Images on each are its face.
  std::vector<engine::Ref<engine::GameObject>> buttons;
  /// A hidden button's face: a dark see-through plate under its labels.
  engine::Color hintPlateColor{0.063f, 0.094f, 0.125f, 0.63f};

  /// Seconds of real time between two reads of the setting.
  static constexpr float kSettingSeconds = 0.5f;

  /// True when the setting and the run's touches call for the faces now.
  bool shouldShow() const;
  bool shown() const { return shown_; }

  void Start() override;
  void Update() override;

 private:
  void Show(bool show);
  /// True when `mode` and the run's touches call for the faces.
  bool Wants(DisplaySettings::TouchControls mode) const;

  bool shown_ = true;
  DisplaySettings::TouchControls mode_ = DisplaySettings::TouchControls::Auto;
  float sinceSetting_ = 0;
  /// Each button's own Images with the colours the scene gave them.
  struct Face {
    engine::Ref<engine::Image> image;
    engine::Color color;
  };
  std::vector<Face> faces_;
};

}  // namespace limo
