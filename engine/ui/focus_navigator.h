// Keyboard and controller navigation of the on-screen buttons: a visible focus that the
// arrow keys, Tab, the D-pad and the left stick move between buttons, Enter or the
// controller's A press, and Escape or B go back with.
//
// The buttons it moves between are those a pointer could press now: active, enabled,
// interactable, on the screen and on top at their centre (a panel's dim background
// shields the screen beneath it). A navigation key that such a button has as its key
// shortcut (the showroom's Left and Right) stays that button's. Navigation stands aside
// (no focus is shown, Enter and the arrows press nothing) while the player drives: while
// a button on a DrivingScreen is within reach, or reachable buttons' shortcuts hold all
// four arrows. A panel over the drive shields those buttons and brings the focus back.
// While it stands aside the back keys below still click the driving screen's own
// `cancel` button (a race's pause), if it has one.
//
// The focus starts on the screen's main action (a Button with `defaultFocus`, else one
// with an Enter key shortcut, else the first in reading order) and moves to it again
// whenever the focused button can no longer be reached (its screen closed or was
// covered, or it went off the screen); a main action that comes within reach later (the
// PLAY shown once a level is picked) takes the focus too. Arrows and the D-pad move to the nearest button in their direction; Tab
// (Shift+Tab) walks the reading order, top to bottom and left to right. Enter and A
// hold the focused button while held and click it when let go, as a finger would.
// Escape and B click the top-most reachable Button marked `cancel`, if there is one; so
// do the controller's Start and Back, unless a reachable button has them as its shortcut.
//
// The focus is drawn as a frame of four bars around the focused button, made as the
// button's last child (it draws over the button and takes no presses).
#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/input/input_event.h"
#include "engine/input/key.h"

namespace engine {

class Button;
class EventSystem;
class GameObject;
class Input;
class World;

/// Marks the screen the player drives on (the driving controls, the HUD's pause): its
/// buttons and those of every object beneath it. The arrows and Enter are the driver's
/// while any of them can be reached.
class DrivingScreen final : public Behaviour {
  LIMO_COMPONENT(DrivingScreen, Behaviour);
};

class FocusNavigator {
 public:
  /// Holder id the focus presses its button with.
  static constexpr int kFocusHolder = -3;
  /// Canvas units the focus frame stands out from the button, and its thickness.
  static constexpr float kFramePadding = 6;
  static constexpr float kFrameThickness = 4;
  /// Frames between looks for buttons to focus once a look found none (a key press looks
  /// at once). While navigation stands aside for the drive, each frame also checks that
  /// one button that set it aside is still within reach, so a panel opened over the
  /// drive takes the focus the next frame.
  static constexpr int kIdleLookInterval = 10;
  /// Frames between full looks over the buttons while one is focused (a key press looks
  /// at once).
  static constexpr int kLookInterval = 4;

  /// The focused button, or null while navigation stands aside or nothing can be focused.
  Button* focused() const { return focus_.get(); }
  /// True when the key or button belongs to the navigation this frame (a focus is shown),
  /// so key shortcuts leave it alone.
  bool Owns(Key key) const;
  bool Owns(ControllerButton button) const;

  /// One frame: validate the focus, move it, press with it, go back.
  void Update(World& world, const Input& input, EventSystem& events);
  /// A scene went: the focus and its frame went with it.
  void Clear();

 private:
  enum class Move { None, Up, Down, Left, Right, Next, Previous };

  struct Candidate {
    Button* button;
    Vec2 centre;  // canvas units
  };
  // Every reachable button, in drawing order; false when navigation must stand aside.
  bool Collect(World& world, std::vector<Candidate>& out);
  // The key is a reachable button's shortcut, so it is that button's and not a move.
  bool Taken(Key key) const;
  Move ReadMove(const Input& input);
  // The button could take a pointer's press now: enabled and on top at its centre.
  static bool OnTop(World& world, EventSystem& events, Button* button);
  static Button* DefaultOf(const std::vector<Candidate>& candidates);
  static Button* Step(const std::vector<Candidate>& candidates, Button* from, Move move);
  void SetFocus(World& world, Button* button);
  void ShowFrame(World& world);

  Ref<Button> focus_;
  Ref<GameObject> frame_;
  bool holding_ = false;
  bool nothingFound_ = false;
  int idleFrames_ = 0;
  // A key or button was pressed last frame: look again this frame.
  bool lookAgain_ = false;
  int framesSinceLook_ = 0;
  // The buttons with defaultFocus within reach at the last look.
  std::vector<Ref<Button>> defaults_;
  // Navigation keys held by the shortcuts of reachable buttons at the last look.
  std::vector<Key> taken_;
  // While navigation stands aside for the drive: the driving screen's top-most `cancel`
  // button within reach, at the last look.
  Ref<Button> asideCancel_;
  // Whether a reachable button's shortcut holds Start, the controller's Back or B, at the
  // last look.
  bool startTaken_ = false;
  bool selectTaken_ = false;
  bool bTaken_ = false;
  // The left stick's direction last frame: it moves the focus once per push.
  Move stickMove_ = Move::None;
};

}  // namespace engine
