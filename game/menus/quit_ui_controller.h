// The yes and no buttons of a quit panel. Hiding the panel on "no" is left to the
// scene's own bindings of the button.
#pragma once

#include <memory>

#include "engine/audio/audio_clip.h"
#include "engine/core/component.h"

namespace limo {

class SoundController;

class QuitUIController : public engine::Behaviour {
  LIMO_COMPONENT(QuitUIController, engine::Behaviour);

 public:
  /// Found in the scene once before the first frame; without one the buttons are silent.
  engine::Ref<SoundController> soundController;
  /// Set in the scene; the click comes from the sound controller.
  std::shared_ptr<engine::AudioClip> clickClip;

  void Start() override;
  /// Button sound, then the game quits.
  void YesPressed();
  /// Button sound, and the memory of assets no longer in use is let go.
  void NoPressed();
};

}  // namespace limo
