// The menu's loading panel: it shows the chosen level's number and the mode, fills its
// bar by 0.01 a frame (it measures frames, not loading work), then offers a continue
// button that loads the gameplay scene. `LoadingRotation` spins the loading image and
// loads the level scene the level list chose.
#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/script/sequence.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

namespace limo {

class SoundController;

class Loading : public engine::Behaviour {
  LIMO_COMPONENT(Loading, engine::Behaviour);

 public:
  /// Fill added each frame.
  static constexpr float kFillPerFrame = 0.01f;
  /// Scaled seconds between the continue press and the load.
  static constexpr float kContinueDelay = 0.1f;
  /// The heading in free mode, which plays no level and draws day, night or rain at
  /// random: a level's title there would name the wrong thing.
  static constexpr const char* kFreeRoamHeading = "Roam the city";

  engine::Ref<engine::Image> ProgressBarSlider;
  /// Around the bar; hidden when the bar is full.
  engine::Ref<engine::GameObject> ProgressBarPanel;
  /// Shown when the bar is full.
  engine::Ref<engine::GameObject> continueBtn;
  /// Mode decoration: exactly one is shown.
  engine::Ref<engine::GameObject> freemode, careerMode;
  engine::Ref<engine::Text> levelNo;

  /// Each time the panel shows: the bar fills (on from where it stands) and the mode's
  /// decoration shows.
  void OnEnable() override;
  void Start() override;
  void Update() override;

  /// "Day · Level 7" for level 7 of mission mode 1; kFreeRoamHeading in free mode.
  void LevelNoHeadingUpdateUI();
  /// Loads "GamePlaynew" a moment later.
  void ContinueBtnClicked();
  engine::Task WaitForDelay();

 private:
  bool isProgBarStart = false;
  engine::Ref<SoundController> soundController;
};

class LoadingRotation : public engine::Behaviour {
  LIMO_COMPONENT(LoadingRotation, engine::Behaviour);

 public:
  /// Degrees the image turns each frame, whatever the frame's length.
  static constexpr float kTurnPerFrame = -3.0f;

  engine::Ref<engine::GameObject> LoadinBg;

  void Update() override;
  /// Sends the loading placement event, then loads the level scene the level list chose
  /// in the background.
  static void gameplay(engine::World& world);
};

}  // namespace limo
