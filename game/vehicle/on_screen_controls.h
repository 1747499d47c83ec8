// Shows or hides the faces of the on-screen driving buttons as the player's setting
// says: auto shows them once the screen has been touched in this run, on always, off
// never. Hidden buttons keep working from their keys and controller buttons, and their
// key hints (Text) stay: only their Images are turned off.
#pragma once

#include <vector>

#include "engine/core/component.h"

namespace limo {

class OnScreenControls : public engine::Behaviour {
  LIMO_COMPONENT(OnScreenControls, engine::Behaviour);

 public:
  /// The driving buttons; their Images and those below them are shown or hidden.
  std::vector<engine::Ref<engine::GameObject>> buttons;

  /// True when the setting and the run's touches call for the faces now.
  bool shouldShow() const;
  bool shown() const { return shown_; }

  void Start() override;
  void Update() override;

 private:
  void Show(bool show);

  bool shown_ = true;
};

}  // namespace limo
