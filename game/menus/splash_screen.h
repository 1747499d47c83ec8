// The first scene's splash: `SpalshScreen` goes on to the main menu after 2 seconds or at
// once while the screen is touched (the back key quits); `SplashUI` waits for the player
// to continue and then shows "Loading..." while the menu loads.
#pragma once

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/math.h"
#include "engine/ui/text.h"

namespace limo {

class SoundController;

class SpalshScreen : public engine::Behaviour {
  LIMO_COMPONENT(SpalshScreen, engine::Behaviour);

 public:
  /// Seconds the splash shows before the menu loads by itself.
  static constexpr float kShowSeconds = 2.0f;

  /// The artwork; the scene shows it, the code does not use it.
  engine::Ref<engine::GameObject> logo;

  /// Schedules the menu and keeps the display awake.
  void Start() override;
  /// A touch (the primary pointer button held) loads the menu; the back key quits.
  void Update() override;
  void loadMenuLevel();
};

class SplashUI : public engine::Behaviour {
  LIMO_COMPONENT(SplashUI, engine::Behaviour);

 public:
  /// The splash label; an animator on it animates it until the player continues.
  engine::Ref<engine::Text> Loading_txt;

  /// Notes the label's colour, starts the menu music, keeps the display awake.
  void Start() override;
  /// Once only: loads the main menu; the label stops animating and reads "Loading...".
  void SceneChange();

 private:
  engine::Color initialColor;
  bool isSceneClicked = false;
  engine::Ref<SoundController> soundController;
};

}  // namespace limo
