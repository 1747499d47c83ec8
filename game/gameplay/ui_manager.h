// The in-game interface of the gameplay scene: the driving controls, the time-out and
// crash images, the crash pop-up, the pause, help, game-over and level-complete panels,
// the control-settings panel and the free-mode screens.
//
// It switches between play and the end-of-level screens, hands the vehicle back to the
// player after every interruption (EnableCarControlls) and keeps the four static values
// that describe the level in progress. There is one per gameplay scene; others find it
// by searching the scene (it keeps no static reference to itself).
#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/core/game_object.h"

namespace engine {
class Canvas;
class Text;
class Tweener;
}  // namespace engine

namespace limo {

class SoundController;
class VehicleCamera;

class UIManager : public engine::Behaviour {
  LIMO_COMPONENT(UIManager, engine::Behaviour);

 public:
  // Widgets and panels, set in the scene.
  engine::Ref<engine::GameObject> VehicleControlsPanel;
  /// Shown at a game over by crash and by time-out; hidden again by the crash pop-up.
  engine::Ref<engine::GameObject> crashedImg;
  engine::Ref<engine::GameObject> TimeImg;
  engine::Ref<engine::GameObject> crashPopUp;
  /// A button of the driving screen, hidden at a game over and with the crash pop-up.
  engine::Ref<engine::GameObject> vehiclesBtn;
  engine::Ref<engine::GameObject> gameOver;
  engine::Ref<engine::GameObject> levelComplete;
  engine::Ref<engine::GameObject> pause;
  engine::Ref<engine::GameObject> helpMenu;
  engine::Ref<engine::GameObject> controlSettings;
  /// The main camera's object; switched on again by the pause panel's RESUME.
  engine::Ref<engine::GameObject> mainCam;
  /// The object carrying the free-mode ride offer.
  engine::Ref<engine::GameObject> freemodeLevelSelection;
  /// The free-mode reward screen.
  engine::Ref<engine::GameObject> freeModeSuccess;
  /// Free mode's interface: drawn over this one so that its panels (refill, ride offer,
  /// reward) cover the driving screen, and put under it while one of this interface's
  /// panels covers the drive (pause, help, steering, crash, game over).
  engine::Ref<engine::Canvas> freeModeInterface;
  /// The task-description panel's position tween.
  engine::Ref<engine::Tweener> taskDesPanel;
  engine::Ref<engine::Text> msgTaskDoing;
  engine::Ref<engine::Text> gameTotalTask_txt;
  /// A task timer is running and may be skipped; false after every EnableCarControlls.
  bool istasktimerStart = false;

  /// The vehicle cannot be hurt: set by the crash pop-up for 2 s after a continue.
  /// False whenever a UIManager is created.
  static bool isInvinsible;
  /// A game-over screen was shown in this level; read by the level-complete screen.
  static bool isPlayerDieOnce;
  /// A star was picked up in this level.
  static bool isStarCollect;
  /// Green rings driven through in this level.
  static int RingCrossingCounter;

  void Awake() override;
  void Start() override;
  /// Holds the game while a steering choice is open over the drive (the first-run one,
  /// or the panel of the STEERING button) and lets it go on once answered; the back key
  /// (Escape) or a controller's Start pauses a drive. Over a panel the press is the
  /// panel's: its back button closes it, and the press goes no further (the result
  /// screens have none).
  void Update() override;
  /// Notes what the player sees at the end of the frame, for the next back press, and
  /// stacks free mode's interface for the frame's drawing and the next focus walk.
  void LateUpdate() override;

  /// The first gameplay ever: one copy of `controlSettings` under this object, and
  /// "ControlsPopUpOnceShow" := 1. Later starts do nothing. The game stands still (time
  /// scale 0: no physics, a career level's countdown and free mode's fuel and ride calls
  /// held) until the copy is answered and closes.
  void ControlsSettingsPopUp();
  /// The first-run steering choice while it is open and holding the game, else null.
  engine::GameObject* steeringChoice() const { return steeringChoice_.get(); }
  /// Hands the vehicle back: lifted 0.5 m, unfrozen, "Collision" child on, detached
  /// from its parent, driving on; controls panel shown; a random greeting.
  void EnableCarControlls();
  /// Hides the driving-controls panel.
  void TaskTimerShow();
  /// Shows the crash pop-up 4 scaled seconds from now (by name, WatchVideoPopUpShow).
  void VideoPopUpDelay();
  /// Shows `crashPopUp` and hides `vehiclesBtn`.
  void WatchVideoPopUpShow();
  /// Calls the operation named `val` after `timeVal` scaled seconds (0: next frame).
  void DelayPopUpShow(const std::string& val, float timeVal);
  /// The failure screen, once per scene: time scale 0, `gameOver` shown, jingle,
  /// camera view switched, rate prompt counted, OnGameFail sent.
  void GameOver();
  /// The success screen: time scale 0, `levelComplete` shown, jingle, OnGameComplete.
  void LevelComplete();
  /// Time scale 0, `pause` shown over the frozen view, OnGamePause sent.
  void GamePause();
  /// Sets whether the main camera's object is active.
  void MainCamStatus(bool val);
  /// Time scale 0 and the help panel shown.
  void ShowHelp();
  /// Time scale 1 and the help panel hidden.
  void CloseHelp();
  /// A copy of `obj` as a child of this object, keeping its local placement.
  void InstantiatePopUp(engine::GameObject* obj);
  /// Plays the task-description tween forwards when `val` is 1, else backwards, and
  /// writes `des` to `msgTaskDoing`.
  void PopUpShow_TaskDesciptionPanel(int val, const std::string& des);
  /// Writes `val` to `gameTotalTask_txt` in white.
  void CurrentTaskMsg(const std::string& val);
  /// Skips a running task timer for 10 cash when more than 10 are saved.
  void SkipToContinueClick();

  /// The game-over screen has been shown in this scene.
  bool gameOverShown() const { return isGameOver; }
  /// The ride has ended in failure and waits for the crash pop-up: the time-out or the
  /// crashed image is up (the pop-up's buttons hide them again).
  bool failureShown() const;
  /// The task timer's value in seconds.
  float taskTimer() const { return localtasktimer; }

 private:
  engine::Ref<SoundController> soundController;
  engine::Ref<VehicleCamera> vehicleCamera;
  bool isGameOver = false;
  float localtasktimer = 0;
  int counterOfTaskDone = -1;
  /// The first-run steering choice while it is open.
  engine::Ref<engine::GameObject> steeringChoice_;
  /// The running drive, with no panel over it, was on the screen at the end of the last
  /// frame.
  bool drivingShown_ = false;
  /// The steering panel, opened from the drive, holds the game until it closes.
  bool steeringHold_ = false;
  /// `freeModeInterface`'s own drawing order, given back once no panel here covers it.
  int freeModeOrder_ = 0;

  /// The drive is running and no panel or result screen covers it.
  bool DrivingShown() const;
  /// A free-mode panel (ride offer, reward, refill) is open.
  bool FreeModePanelShown() const;
  /// Free mode's card, fuel gauge and ride call go under a panel of this interface that
  /// covers the drive, beneath its dimming where neither the eye nor the focus reaches
  /// them; over the drive, and under free mode's own panels, the interface keeps its order.
  void StackFreeModeInterface();
};

}  // namespace limo
