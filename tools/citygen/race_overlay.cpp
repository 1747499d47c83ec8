/*
 * Builds the race overlay as a tree of named objects with component data, which race scenes then
 * place and wire. Small helpers make labels, panels, buttons and menus, and the template function
 * hangs them under one root as hints, HUD, two sets of driving controls and three hidden menus.
 * Objects find each other by path text such as "Race_UI/Finish Menu/Time", so a renamed or moved
 * object needs every path to it changed too, including those in the race scenes.
 */
#include "tools/citygen/race_overlay.h"

#include <string>
#include <vector>

namespace citygen {
namespace {

// The last two digits are opacity: d8 is 216 of 255, about 85%, so the road shows faintly through.
constexpr const char* kPanelColour = "#0d1620d8";
/// A menu's frame is opaque: the look-back strip under the clock would show through it.
constexpr const char* kMenuFrameColour = "#0d1620";
constexpr const char* kButtonColour = "#2f4f6fe8";
constexpr const char* kTextColour = "#ffffff";
constexpr const char* kGold = "#ffd030";
// The coin sprite is grey: tinted the gold of the menus' coins, as a coin reads everywhere.
constexpr const char* kCoinColour = "#ffd23a";
/// Seconds each opening hint of a race stays up.
constexpr double kHintSeconds = 2.5;

// Both anchors are the same point, so `size` is the full size and does not stretch with the
// screen. Positions give the object's centre, with y upwards: {0, -48} from the anchor {0.5, 1}
// with a height of 84 covers 6 to 90 units below the top edge. The z values are ignored.
Json Rect(V3 anchor, V3 position, V3 size) {
  return Json{{"anchorMin", {anchor.x, anchor.y}},
              {"anchorMax", {anchor.x, anchor.y}},
              {"anchoredPosition", {position.x, position.y}},
              {"sizeDelta", {size.x, size.y}}};
}

/// A label `size` canvas units big at `position` from `anchor` (0 … 1 of the screen).
SceneObject Label(std::string name, V3 anchor, V3 position, V3 size, std::string text, int fontSize,
                  const char* colour = kTextColour, const char* alignment = "MiddleCenter") {
  // Labels take no pointer hits, so a caption does not block the button it lies on.
  return SceneObject::Named(std::move(name))
      .Component("RectTransform", Rect(anchor, position, size))
      .Component("Text", Json{{"text", std::move(text)},
                              {"fontSize", fontSize},
                              {"alignment", alignment},
                              {"bold", true},
                              {"color", colour},
                              {"raycastTarget", false}});
}

// A plain picture that takes no pointer hits; it serves as a backing and, with the "Coin" sprite,
// as an icon.
SceneObject Panel(std::string name, V3 anchor, V3 position, V3 size, const char* colour, const char* sprite = "Button") {
  return SceneObject::Named(std::move(name))
      .Component("RectTransform", Rect(anchor, position, size))
      .Component("Image", Json{{"sprite", sprite}, {"color", colour}, {"raycastTarget", false}});
}

/// A button that calls `method` of the overlay component on the template's root;
/// `cancel`: the back key (Escape, a controller's B or Start) presses it too.
SceneObject MenuButton(std::string name, V3 position, std::string caption, const std::string& method,
                       Json keys = Json::array(), bool cancel = false) {
  // The method is named by text, so a misspelt one still compiles. The target is the template's
  // root, whichever menu the button sits in.
  Json press{{"onClick", Json::array({Json{{"target", Ref(kRaceUi)}, {"component", "Kov_IngameUiControl"}, {"method", method}}})}};
  if (cancel) press["cancel"] = true;
  SceneObject button = SceneObject::Named(std::move(name))
                           .Component("RectTransform", Rect({0.5, 0.5}, position, {240, 64}))
                           .Component("Image", Json{{"sprite", "Button"}, {"color", kButtonColour}})
                           .Component("Button", std::move(press));
  // Without keys the component is left out altogether, rather than added with an empty list.
  if (!keys.empty()) button.Component("KeyShortcut", Json{{"keys", keys}});
  button.Child(Label("Caption", {0.5, 0.5}, {}, {240, 64}, std::move(caption), 26));
  return button;
}

/// A button held to drive: pressed while a finger holds it. Under its caption it names
/// the keys that do the same (`keys`), or the controller's `controller` while one is in use.
SceneObject HoldButton(std::string name, V3 anchor, V3 position, std::string caption, const char* keys,
                       const char* controller) {
  // No onClick here: the race scenes hand these objects to the cars' input by path, so the names
  // given to them matter.
  SceneObject button = SceneObject::Named(std::move(name))
                           .Component("RectTransform", Rect(anchor, position, {130, 130}))
                           .Component("Image", Json{{"sprite", "Button"}, {"color", "#2f4f6fa0"}})
                           .Component("Button");
  // The caption sits 10 above the middle to leave room for the key line, which covers -56 to -32
  // in a button whose lower edge is at -65.
  button.Child(Label("Caption", {0.5, 0.5}, {0, 10}, {130, 90}, std::move(caption), 30));
  button.Child(Label("Key", {0.5, 0.5}, {0, -44}, {124, 24}, keys, 18, "#e0e8f0")
                   .Component("InputHint", Json{{"keys", keys}, {"controller", controller}}));
  return button;
}

// A screen-wide dimmed layer with a framed title and the given content, which is moved out of the
// vector. It starts inactive, and the overlay component holds a reference to it by name. Content
// is placed from the middle of the screen and has to fit the 520 by 500 frame, so y runs from -250
// to 250, with the title taking 155 to 225.
SceneObject Menu(std::string name, std::string title, std::vector<SceneObject> content) {
  SceneObject menu = SceneObject::Named(std::move(name))
                         .Active(false)
                         .Component("RectTransform", Json{{"anchorMin", {0, 0}}, {"anchorMax", {1, 1}}, {"sizeDelta", {0, 0}}})
                         .Component("Image", Json{{"color", "#00000090"}});
  menu.Child(Panel("Frame", {0.5, 0.5}, {0, 0}, {520, 500}, kMenuFrameColour));
  menu.Child(Label("Title", {0.5, 0.5}, {0, 190}, {500, 70}, std::move(title), 46, kGold));
  for (SceneObject& c : content) menu.Child(std::move(c));
  return menu;
}

}  // namespace

// Each group is built on its own, then moved into the root, so a group must be complete before its
// `Child` call. The texts set here are starting values; the race scenes wire the HUD's labels to
// the components that own the figures.
SceneObject RaceOverlayTemplate() {
  const std::string root = kRaceUi;
  SceneObject ui = SceneObject::Named(root);
  ui.Component("Canvas", Json{{"sortOrder", 10}});
  ui.Component("RectTransform", Json{{"anchorMin", {0, 0}}, {"anchorMax", {1, 1}}, {"sizeDelta", {0, 0}}});
  // These paths name objects added further down, which works because a reference is only text at
  // this point. `Ref` points at a whole object, `ComponentRef` at one component on it, here the
  // Text to write into.
  ui.Component("Kov_IngameUiControl",
               Json{{"pausemenuparent", Ref(root + "/Pause Menu")},
                    {"gameendmenuparent", Ref(root + "/End Menu")},
                    {"gamefinishmenuparent", Ref(root + "/Finish Menu")},
                    {"reward_text", ComponentRef(root + "/Finish Menu/Reward", "Text")},
                    {"raceTimeText", ComponentRef(root + "/Finish Menu/Time", "Text")},
                    {"bestTimeText", ComponentRef(root + "/Finish Menu/Best", "Text")},
                    {"nextButton", Ref(root + "/Finish Menu/Next")}});

  // The HUD and the driving controls are the driving screen: while their buttons are in
  // reach the arrows and Enter drive, and the menu focus waits for a menu over them.
  SceneObject hud = SceneObject::Named("HUD")
                        .Component("RectTransform", Json{{"anchorMin", {0, 0}}, {"anchorMax", {1, 1}}, {"sizeDelta", {0, 0}}})
                        .Component("DrivingScreen");
  hud.Child(Panel("Time Panel", {0.5, 1}, {0, -48}, {300, 84}, kPanelColour));
  // The race scenes look up Time, Best, Checkpoint, Chances, Gap and Coins under HUD by exactly
  // these names.
  hud.Child(Label("Time", {0.5, 1}, {0, -36}, {300, 50}, "0:00.00", 40));
  hud.Child(Label("Best", {0.5, 1}, {0, -74}, {300, 28}, "BEST --", 20, kGold));
  hud.Child(Panel("Status Panel", {0, 1}, {150, -56}, {280, 96}, kPanelColour));
  hud.Child(Label("Checkpoint", {0, 1}, {150, -36}, {270, 34}, "CHECKPOINT 0/0", 22));
  // The 3 is only a starting text: each race sets its own count, from 1 to 3, on the root's
  // component.
  hud.Child(Label("Chances", {0, 1}, {150, -72}, {270, 34}, "CHANCES 3", 22));
  // Starts empty, and has no panel behind it, so nothing shows until the ghost has a gap to
  // report.
  hud.Child(Label("Gap", {0.5, 1}, {0, -120}, {360, 40}, "", 28, kGold));
  // Measured from the right edge, the panel covers -290 to -110, the icon -280 to -240 and the
  // number -240 to -120. The pause button starts at -96, so a wider panel would soon run into it.
  hud.Child(Panel("Coins Panel", {1, 1}, {-200, -40}, {180, 60}, kPanelColour));
  hud.Child(Panel("Coin Icon", {1, 1}, {-260, -40}, {40, 40}, kCoinColour, "Coin"));
  hud.Child(Label("Coins", {1, 1}, {-180, -40}, {120, 50}, "0", 30, kGold));
  SceneObject pause = SceneObject::Named("Pause")
                          .Component("RectTransform", Rect({1, 1}, {-60, -40}, {72, 60}))
                          .Component("Image", Json{{"sprite", "Button"}, {"color", kButtonColour}})
                          .Component("Button", Json{{"cancel", true},
                                                    {"onClick", Json::array({Json{{"target", Ref(kRaceUi)},
                                                                                  {"component", "Kov_IngameUiControl"},
                                                                                  {"method", "PauseGame"}}})}})
                          .Component("KeyShortcut", Json{{"keys", {"P"}}});
  pause.Child(Label("Caption", {0.5, 0.5}, {}, {72, 60}, "II", 30));
  hud.Child(std::move(pause));
  // The race scene's camera listens to this one: the overlay knows no camera.
  SceneObject view = SceneObject::Named("Camera")
                         .Component("RectTransform", Rect({1, 1}, {-60, -110}, {72, 60}))
                         .Component("Image", Json{{"sprite", "Button"}, {"color", kButtonColour}})
                         .Component("Button")
                         .Component("KeyShortcut", Json{{"keys", {"C"}}});
  view.Child(Label("Caption", {0.5, 0.5}, {}, {72, 60}, "CAM", 20));
  hud.Child(std::move(view));
  // The race's opening hints, one at a time: the animator's events step the list on,
  // then clear it once the last has been read.
  SceneObject hints = SceneObject::Named("Hints").Component(
      "RectTransform", Json{{"anchorMin", {0, 0}}, {"anchorMax", {1, 1}}, {"sizeDelta", {0, 0}}});
  // The objects, references, event times and animation length below all follow from this list, so
  // a hint can be added here alone.
  const std::vector<std::string> lines = {"Drive through every checkpoint in turn", "Coins beside the road add to your coins",
                                          "Beat your best time: its ghost races you"};
  Json tasks = Json::array();
  for (std::size_t n = 0; n < lines.size(); ++n) {
    const std::string name = "Hint " + std::to_string(n + 1);
    // All hints share one place under the clock and start inactive, so they must be shown one at a
    // time.
    SceneObject hint = Panel(name, {0.5, 1}, {0, -262}, {640, 52}, kPanelColour).Active(false);
    hint.Child(Label("Text", {0.5, 0.5}, {}, {620, 48}, lines[n], 26));
    hints.Child(std::move(hint));
    tasks.push_back(Ref(root + "/Hints/" + name));
  }
  // `TotalNoTask` gets one less than the number of hints, 2 for these three, while `TaskList`
  // holds them all in order.
  hints.Component("Level", Json{{"TotalNoTask", static_cast<int>(lines.size()) - 1}, {"TaskList", tasks}});
  // With three hints the events fall at 0.5, 3.0 and 5.5 seconds, one step each, and the clearing
  // at 8.0. The state lasts 1.0 + 7.5 = 8.5 seconds, so the last event comes half a second before
  // its end.
  Json events = Json::array();
  for (std::size_t n = 0; n < lines.size(); ++n) {
    events.push_back(Json{{"time", 0.5 + kHintSeconds * n}, {"call", Json{{"target", Ref(root + "/Hints")}, {"component", "Level"}, {"method", "AssignNextTask"}}}});
  }
  events.push_back(Json{{"time", 0.5 + kHintSeconds * lines.size()},
                        {"call", Json{{"target", Ref(root + "/Hints")}, {"component", "Level"}, {"method", "DisableAllTask"}}}});
  hints.Component("Animator",
                  Json{{"states", Json::array({Json{{"name", "Hints"},
                                                    {"length", 1.0 + kHintSeconds * lines.size()},
                                                    {"loop", false},
                                                    {"events", events}}})}});
  // Hints hang from the root, not from the HUD, as their paths "Race_UI/Hints/…" expect.
  ui.Child(std::move(hints));
  ui.Child(std::move(hud));

  // Joystick and buttons are separate screen-wide groups, so that the cars' input, which is given
  // both by path, can deal with each as a whole.
  SceneObject stick = SceneObject::Named("Joystick Controls")
                          .Component("RectTransform", Json{{"anchorMin", {0, 0}}, {"anchorMax", {1, 1}}, {"sizeDelta", {0, 0}}})
                          .Component("DrivingScreen");
  // Centred 170 from both edges and 240 wide, the pad covers 50 to 290. That leaves room for the
  // key line below it, which reaches down to 24 above the screen's edge.
  SceneObject pad = SceneObject::Named("Pad")
                        .Component("RectTransform", Rect({0, 0}, {170, 170}, {240, 240}))
                        .Component("Image", Json{{"sprite", "Dial"}, {"color", "#ffffff50"}})
                        .Component("OnScreenJoystick");
  // The knob takes no pointer hits, so a finger landing on it reaches the pad beneath.
  pad.Child(SceneObject::Named("Knob")
                .Component("RectTransform", Rect({0.5, 0.5}, {}, {96, 96}))
                .Component("Image", Json{{"sprite", "Dial"}, {"color", "#ffffffc0"}, {"raycastTarget", false}}));
  // Under the pad, the keys (or the controller's stick) that drive as it does.
  pad.Child(Label("Key", {0.5, 0.5}, {0, -134}, {240, 24}, "W A S D / Arrows", 18, "#e0e8f0")
                .Component("InputHint", Json{{"keys", "W A S D / Arrows"}, {"controller", "Stick / Triggers"}}));
  stick.Child(std::move(pad));
  ui.Child(std::move(stick));

  SceneObject buttons = SceneObject::Named("Button Controls")
                            .Component("RectTransform", Json{{"anchorMin", {0, 0}}, {"anchorMax", {1, 1}}, {"sizeDelta", {0, 0}}})
                            .Component("DrivingScreen");
  // Buttons are 130 wide with centres 150 apart, which leaves 20 between them: Left covers 35 to
  // 165, Right 185 to 315. Brake and Gas mirror this from the right edge, hence their negative x.
  buttons.Child(HoldButton("Left", {0, 0}, {100, 100}, "<", "A / Left", "Stick"));
  buttons.Child(HoldButton("Right", {0, 0}, {250, 100}, ">", "D / Right", "Stick"));
  buttons.Child(HoldButton("Brake", {1, 0}, {-250, 100}, "BRAKE", "S / Down", "LT"));
  buttons.Child(HoldButton("Gas", {1, 0}, {-100, 100}, "GAS", "W / Up", "RT"));
  ui.Child(std::move(buttons));

  std::vector<SceneObject> pauseMenu;
  // Back pauses the race (the HUD's pause is its back button) and resumes it again.
  pauseMenu.push_back(MenuButton("Resume", {0, 70}, "RESUME", "ResumeGame", {"P"}, true));
  // Rows are 80 apart and buttons 64 high, so 16 stays free between them.
  pauseMenu.push_back(MenuButton("Restart", {0, -10}, "RESTART", "RestartRace"));
  pauseMenu.push_back(MenuButton("Home", {0, -90}, "HOME", "GoHome"));
  ui.Child(Menu("Pause Menu", "PAUSED", std::move(pauseMenu)));

  std::vector<SceneObject> endMenu;
  endMenu.push_back(Label("Message", {0.5, 0.5}, {0, 100}, {480, 40}, "You left the course", 26));
  // Named Restart and calling the same method as the pause menu's button; only the caption and the
  // Enter key differ.
  endMenu.push_back(MenuButton("Restart", {0, 10}, "TRY AGAIN", "RestartRace", {"Enter"}));
  endMenu.push_back(MenuButton("Home", {0, -70}, "HOME", "GoHome"));
  ui.Child(Menu("End Menu", "RACE OVER", std::move(endMenu)));

  // Each row pairs a left-aligned caption with a right-aligned value. Their boxes overlap by 10
  // units, from -20 to -10, and the alignment keeps the words apart.
  std::vector<SceneObject> finishMenu;
  finishMenu.push_back(Label("Time Caption", {0.5, 0.5}, {-110, 120}, {200, 40}, "TIME", 24, kTextColour, "MiddleLeft"));
  // Shares its name with the HUD's Time, but the path through "Finish Menu" tells them apart; the
  // same holds for Best.
  finishMenu.push_back(Label("Time", {0.5, 0.5}, {90, 120}, {220, 40}, "0:00.00", 28, kTextColour, "MiddleRight"));
  finishMenu.push_back(Label("Best Caption", {0.5, 0.5}, {-110, 78}, {200, 40}, "BEST", 24, kGold, "MiddleLeft"));
  finishMenu.push_back(Label("Best", {0.5, 0.5}, {90, 78}, {220, 40}, "0:00.00", 28, kGold, "MiddleRight"));
  finishMenu.push_back(Panel("Coin Icon", {0.5, 0.5}, {-60, 30}, {40, 40}, kCoinColour, "Coin"));
  // A little apart from the coin icon, which ends at x = -40.
  finishMenu.push_back(Label("Reward", {0.5, 0.5}, {42, 30}, {140, 44}, "0", 34, kGold, "MiddleLeft"));
  // The root's `nextButton` refers to this object by path. Rows are 75 apart here, tighter than in
  // the pause menu, so that the third button ends at -222, inside the frame's edge at -250.
  finishMenu.push_back(MenuButton("Next", {0, -40}, "NEXT RACE", "NextRace", {"Enter"}));
  finishMenu.push_back(MenuButton("Restart", {0, -115}, "RACE AGAIN", "RestartRace"));
  finishMenu.push_back(MenuButton("Home", {0, -190}, "HOME", "GoHome"));
  ui.Child(Menu("Finish Menu", "FINISHED", std::move(finishMenu)));
  return ui;
}

}  // namespace citygen
