#include "tools/citygen/vehicle_selection_screen.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>

#include "game/progress/prices.h"
#include "tools/citygen/materials.h"
#include "tools/citygen/vehicles.h"

namespace citygen {
namespace {

constexpr const char* kRoot = "Vehicle Selection";
constexpr const char* kShowroomRoot = "Showroom";
constexpr const char* kPanel = "#101820c8";
constexpr const char* kButton = "#2f4f6fd8";
constexpr const char* kWhite = "#ffffff";
constexpr const char* kPale = "#c8d4e0";
constexpr const char* kGold = "#ffd23a";
/// The body colours on sale, as the swatches show them (the paints of BodyColours()).
constexpr const char* kSwatches[] = {"#121316", "#f0efea", "#a9adb3", "#8e1620", "#1d3f7a"};
/// Width of a figure's bar at the best value of the list, canvas units.
constexpr double kBarWidth = 110;

std::string Path(const std::string& rest) { return std::string(kRoot) + "/" + rest; }

Json Rect(V3 position, V3 size) { return Json{{"anchoredPosition", {position.x, position.y}}, {"sizeDelta", {size.x, size.y}}}; }

/// A rectangle hung from `anchor` (0 … 1 of its parent) by its own `pivot`.
Json Anchored(V3 anchor, V3 pivot, V3 position, V3 size) {
  return Json{{"anchorMin", {anchor.x, anchor.y}},
              {"anchorMax", {anchor.x, anchor.y}},
              {"pivot", {pivot.x, pivot.y}},
              {"anchoredPosition", {position.x, position.y}},
              {"sizeDelta", {size.x, size.y}}};
}

Json Stretched() { return Json{{"anchorMin", {0, 0}}, {"anchorMax", {1, 1}}, {"sizeDelta", {0, 0}}}; }

SceneObject Label(std::string name, V3 position, V3 size, std::string text, int fontSize, const char* colour = kWhite,
                  const char* alignment = "MiddleCenter", bool bold = true) {
  Json fields{{"text", std::move(text)}, {"fontSize", fontSize}, {"alignment", alignment}};
  if (bold) fields["bold"] = true;
  fields["color"] = colour;
  return SceneObject::Named(std::move(name)).Component("RectTransform", Rect(position, size)).Component("Text", fields);
}

SceneObject Picture(std::string name, Json rect, const char* sprite, const char* colour) {
  const Json image{{"sprite", sprite}, {"color", colour}, {"raycastTarget", false}};
  return SceneObject::Named(std::move(name)).Component("RectTransform", std::move(rect)).Component("Image", image);
}

/// A binding of a button to `method` of the screen, with its argument if any.
Json Call(const std::string& method, Json argument = {}) {
  Json call{{"target", Ref(kRoot)}, {"method", method}};
  if (argument.is_number_integer()) call["int"] = argument;
  if (argument.is_string()) call["string"] = argument;
  return call;
}

SceneObject Button(std::string name, Json rect, const char* colour, Json onClick, const char* sprite = "Button") {
  return SceneObject::Named(std::move(name))
      .Component("RectTransform", std::move(rect))
      .Component("Image", Json{{"sprite", sprite}, {"color", colour}})
      .Component("Button", Json{{"onClick", std::move(onClick)}});
}

std::string Figure(const char* format, double value) {
  char text[32];
  std::snprintf(text, sizeof text, format, value);
  return text;
}

/// A figure of the shown limousine: its name, a bar as long as the figure is against the
/// best of the list, and the value.
SceneObject FigureRow(std::string name, double y, double share, std::string value) {
  SceneObject row = SceneObject::Named(name).Component("RectTransform", Rect({0, y}, {310, 24}));
  row.Child(Label("Name", {-100, 0}, {110, 24}, name, 15, kPale, "MiddleLeft"));
  row.Child(Picture("Bar", Anchored({0.5, 0.5}, {0, 0.5}, {-42, 0}, {kBarWidth, 10}), "Button", "#ffffff30"));
  row.Child(Picture("Fill", Anchored({0.5, 0.5}, {0, 0.5}, {-42, 0}, {std::round(kBarWidth * share), 10}), "Button", kGold));
  row.Child(Label("Value", {113, 0}, {84, 24}, std::move(value), 15, kWhite, "MiddleRight"));
  return row;
}

/// The panel of limousine `k`: its title, one line about it and its figures.
SceneObject StatsPanel(std::size_t k) {
  const std::vector<LimoModel>& all = Limousines();
  const LimoModel& s = all[k];
  double fastest = 0, strongest = 0, grippiest = 0;
  for (const LimoModel& m : all) {
    fastest = std::max(fastest, m.maxSpeed);
    strongest = std::max(strongest, m.torque / m.mass);
    grippiest = std::max(grippiest, m.grip);
  }
  SceneObject panel = SceneObject::Named(SelectionEntryName(k))
                          .Component("RectTransform", Stretched())
                          .Component("Image", Json{{"sprite", "Button"}, {"color", kPanel}, {"raycastTarget", false}});
  panel.Child(Label("Name", {0, 56}, {310, 34}, s.title, 26, kWhite, "MiddleLeft"));
  panel.Child(Label("Detail", {0, 26}, {310, 26}, s.tagline, 17, kPale, "MiddleLeft", false));
  panel.Child(FigureRow("TOP SPEED", -6, s.maxSpeed / fastest, Figure("%.0f km/h", s.maxSpeed)));
  panel.Child(FigureRow("POWER", -34, s.torque / s.mass / strongest, Figure("%.0f Nm", s.torque)));
  panel.Child(FigureRow("HANDLING", -62, s.grip / grippiest, s.drive == "All" ? "4WD" : "RWD"));
  return panel;
}

SceneObject StickerButtons() {
  SceneObject panel = SceneObject::Named("Stickers")
                          .Component("RectTransform", Anchored({0, 1}, {0, 1}, {20, -276}, {330, 80}))
                          .Component("Image", Json{{"sprite", "Button"}, {"color", kPanel}, {"raycastTarget", false}});
  panel.Child(Label("Caption", {0, 22}, {310, 26}, "STICKERS", 17, kPale));
  // The menu scene binds each to the showroom's stickers.
  const char* names[] = {"None", "Red", "Gold", "Blue"};
  const char* colours[] = {"#3a4452", "#d0202a", "#e0b040", "#2a8cff"};
  for (int k = 0; k < 4; ++k) {
    SceneObject button = Button(names[k], Rect({-105.0 + 70 * k, -12}, {60, 36}), colours[k], Json::array());
    if (k == 0) button.Child(Label("Label", {}, {60, 34}, "NONE", 15, kPale));
    panel.Child(std::move(button));
  }
  return panel;
}

SceneObject Arrow(const std::string& side, Json rect, const char* sprite, Json keys) {
  SceneObject arrow = Button(side, std::move(rect), kButton, Json::array({Call("ArrowBtnClicked", side)}))
                          .Component("KeyShortcut", Json{{"keys", std::move(keys)}});
  arrow.Child(Picture("Arrow", Rect({}, {64, 64}), sprite, kWhite));
  return arrow;
}

SceneObject Colours() {
  SceneObject panel = SceneObject::Named("Colours")
                          // Hung from the top, under the title bar: a window wider than 16:9 has
                          // a lower screen, where a panel held at the middle reached the bar.
                          .Component("RectTransform", Anchored({1, 1}, {1, 1}, {-20, -115}, {230, 430}))
                          // Each colour shows whole in a light-rimmed swatch at the left of its
                          // row, clear of the row's buy button, so that the black one stands out too.
                          .Component("Image", Json{{"sprite", "Button"}, {"color", "#4a5a6ce0"}, {"raycastTarget", false}});
  panel.Child(Label("Caption", {0, 186}, {210, 40}, "COLOURS", 24, kPale));
  for (std::size_t k = 0; k < limo::prices::kColours.size(); ++k) {
    const int index = static_cast<int>(k);
    SceneObject row = Button("Colour " + std::to_string(k + 1), Rect({0, 120 - 70.0 * index}, {190, 60}), "#2f4f6fe8",
                             Json::array({Call("ColorClicked", index)}));
    row.Child(Picture("Swatch", Rect({-59, 0}, {60, 46}), "Button", "#d8e2ec")
                  .Child(Picture("Colour", Json{{"anchorMin", {0, 0}}, {"anchorMax", {1, 1}}, {"sizeDelta", {-6, -6}}}, "Button",
                                 kSwatches[k])));
    SceneObject buy = Button("Buy",
                             Json{{"anchorMin", {1, 0}}, {"anchorMax", {1, 1}}, {"pivot", {1, 0.5}}, {"anchoredPosition", {-4, 0}},
                                  {"sizeDelta", {112, -8}}},
                             "#101820e8", Json::array({Call("ColorBuyBtnClicked", index)}));
    buy.Child(Label("Price", {}, {108, 46}, "BUY " + std::to_string(limo::prices::kColours[k]), 20, "#ffe27a"));
    row.Child(std::move(buy));
    panel.Child(std::move(row));
  }
  return panel;
}

/// A button per limousine in two rows of four, with a lock while it is not owned.
SceneObject NameButtons() {
  SceneObject names = SceneObject::Named("Names").Component("RectTransform",
                                                            Anchored({0.5, 0}, {0.5, 0}, {-110, 84}, {760, 100}));
  const std::size_t count = Limousines().size();
  const std::size_t perRow = 4;
  for (std::size_t k = 0; k < count; ++k) {
    const double column = static_cast<double>(k % perRow) - (perRow - 1) / 2.0;
    const double row = static_cast<double>(k / perRow);
    SceneObject button = Button(SelectionEntryName(k), Rect({188 * column, 26 - 50 * row}, {176, 44}), kButton,
                                Json::array({Call("DirectVehicleShow", static_cast<int>(k))}));
    button.Child(Label("Label", {-8, 0}, {150, 40}, Limousines()[k].label, 18));
    button.Child(Picture("Lock", Rect({72, 0}, {26, 26}), "Lock", kGold));
    names.Child(std::move(button));
  }
  return names;
}

}  // namespace

std::string SelectionEntryName(std::size_t index) {
  std::string name = Limousines()[index].label;
  for (std::size_t i = 1; i < name.size(); ++i) name[i] = static_cast<char>(std::tolower(static_cast<unsigned char>(name[i])));
  return name;
}

SceneObject LimoShowroomTemplate() {
  const std::vector<LimoModel>& all = Limousines();
  Json stickers = Json::array();
  for (const LimoModel& s : all) {
    for (const std::string& part : StickerParts()) stickers.push_back(Ref(std::string(kShowroomRoot) + "/" + s.name + "_Display/Body/" + part));
  }
  // It spins slowly by itself and turns under a finger dragged across it; the sticker
  // buttons of the vehicle selection dress every limousine on it at once.
  SceneObject showroom = SceneObject::Named(kShowroomRoot)
                             .Component("CharacterRotation", Json{{"speed", 40}})
                             .Component("Stickers", Json{{"wearSavedChoice", true}, {"matList", StickerLooks()}, {"stickersList", stickers}});
  showroom.Child(SceneObject::Named("Floor").Scale({10, 0.05, 10}).Component("MeshRenderer", Json{{"mesh", "Cylinder_Low"}, {"material", "MetalDark"}}));
  for (std::size_t k = 0; k < all.size(); ++k) {
    showroom.Child(SceneObject::Placed(all[k].name + "_Display").Rotation({0, 125, 0}).Active(k == 0));
  }
  return showroom;
}

SceneObject VehicleSelectionTemplate() {
  const std::size_t count = Limousines().size();
  Json stats = Json::array(), locks = Json::array(), buyButtons = Json::array(), swatches = Json::array();
  for (std::size_t k = 0; k < count; ++k) {
    stats.push_back(Ref(Path("Stats/" + SelectionEntryName(k))));
    locks.push_back(Ref(Path("Names/" + SelectionEntryName(k) + "/Lock")));
  }
  for (std::size_t k = 0; k < limo::prices::kColours.size(); ++k) {
    swatches.push_back(Ref(Path("Colours/Colour " + std::to_string(k + 1))));
    buyButtons.push_back(Ref(Path("Colours/Colour " + std::to_string(k + 1) + "/Buy")));
  }
  const auto& vehiclePrices = limo::prices::kVehicles;
  // The menu scene sets the display models, their bodies, the loading panel, the hub
  // (mainCam) and the purchase pop-up.
  SceneObject screen =
      SceneObject::Named(kRoot)
          .Component("RectTransform", Stretched())
          .Component("VehicleSelection",
                     Json{{"vehicleColorList", Json(std::vector<std::string>(std::begin(kSwatches), std::end(kSwatches)))},
                          {"vehicleSelection_UI", Ref(kRoot)},
                          {"vehicle_LowerLockList", locks},
                          {"ColorBtnList", buyButtons},
                          {"ColorList", swatches},
                          {"vehicle_CenterLock", Ref(Path("Lock"))},
                          {"buyBtn", Ref(Path("Buy"))},
                          {"continueBtn", Ref(Path("Continue"))},
                          {"vehicleBuy_txt", ComponentRef(Path("Buy/Price"), "Text")},
                          {"StatsList", stats},
                          {"vehiclePriceList", Json(std::vector<int>(vehiclePrices.begin(), vehiclePrices.begin() + count))},
                          {"colorPriceList", Json(std::vector<int>(limo::prices::kColours.begin(), limo::prices::kColours.end()))}});

  screen.Child(SceneObject::Named("Top Bar")
                   .Component("RectTransform", Json{{"anchorMin", {0, 1}}, {"anchorMax", {1, 1}}, {"pivot", {0.5, 1}}, {"sizeDelta", {0, 76}}})
                   .Component("Image", Json{{"color", "#101820d8"}, {"raycastTarget", false}})
                   .Child(Label("Title", {}, {700, 60}, "CHOOSE YOUR LIMOUSINE", 36, kGold)));
  // One panel per limousine; only the shown one's is visible.
  SceneObject panels = SceneObject::Named("Stats").Component("RectTransform", Anchored({0, 1}, {0, 1}, {20, -92}, {330, 176}));
  for (std::size_t k = 0; k < count; ++k) panels.Child(StatsPanel(k).Active(k == 0));
  screen.Child(std::move(panels));
  screen.Child(StickerButtons());
  // The screen is 1280 wide only in a 16:9 window: what stands at its sides is hung from
  // its edges. The arrows hang 420 below the top, under the stickers and above BACK
  // even in a 21:9 window; the right one keeps left of the colours.
  screen.Child(Arrow("Left", Anchored({0, 1}, {0, 0.5}, {32, -420}, {96, 100}), "SteerLeft", Json::array({"Left", "A"})));
  screen.Child(Arrow("Right", Anchored({1, 1}, {1, 0.5}, {-262, -420}, {96, 100}), "SteerRight", Json::array({"Right", "D"})));
  // Over a locked limousine: a lock badge above it, clear of the car however the
  // turntable turns it (a lock over the car reads as if it were inside it), and BUY
  // with its price below.
  SceneObject lock = Picture("Lock", Rect({-110, 196}, {210, 58}), "Button", "#101820e0").Active(false);
  lock.Child(Picture("Icon", Rect({-70, 0}, {40, 40}), "Lock", kGold));
  lock.Child(Label("Caption", {22, 0}, {140, 50}, "LOCKED", 26, kGold));
  screen.Child(std::move(lock));
  // Over a locked limousine BUY is the main action: the focus goes to it, not to the
  // nearest colour. It stands on the limousines' buttons, whatever the screen's height.
  SceneObject buy = SceneObject::Named("Buy")
                        .Component("RectTransform", Anchored({0.5, 0}, {0.5, 0}, {-110, 184}, {290, 72}))
                        .Component("Image", Json{{"sprite", "Button"}, {"color", "#d98a1ce8"}})
                        .Component("Button", Json{{"defaultFocus", true}, {"onClick", Json::array({Call("vehicleBuyBtnClicked")})}});
  buy.Child(Label("Caption", {-76, 0}, {110, 60}, "BUY", 30));
  buy.Child(Picture("Icon", Rect({-6, 0}, {30, 30}), "Coin", "#ffe27a"));
  buy.Child(Label("Price", {68, 0}, {110, 60}, "0", 28, kWhite, "MiddleLeft"));
  screen.Child(std::move(buy));
  screen.Child(Colours());
  screen.Child(NameButtons());
  // The menu scene adds where BACK leads.
  SceneObject back = SceneObject::Named("Back")
                         .Component("RectTransform", Anchored({0, 0}, {0, 0}, {20, 18}, {180, 64}))
                         .Component("Image", Json{{"sprite", "Button"}, {"color", "#2f4f6fe8"}})
                         .Component("Button", Json{{"cancel", true}, {"onClick", Json::array({Call("BackBtnClicked")})}})
                         .Component("KeyShortcut", Json{{"keys", Json::array({"Escape"})}});
  back.Child(Label("Label", {}, {170, 56}, "BACK", 24));
  screen.Child(std::move(back));
  SceneObject next = SceneObject::Named("Continue")
                         .Component("RectTransform", Anchored({1, 0}, {1, 0}, {-15, 14}, {230, 72}))
                         .Component("Image", Json{{"sprite", "Button"}, {"color", "#2e9e48e8"}})
                         .Component("Button", Json{{"defaultFocus", true}, {"onClick", Json::array({Call("ContinueBtnClicked")})}})
                         .Component("KeyShortcut", Json{{"keys", Json::array({"Enter"})}})
                         // Greyed out while the limousine shown is locked: the reason shows above it.
                         .Component("DisabledReason", Json{{"reason", Ref(Path("Continue/Reason"))}});
  next.Child(Label("Label", {}, {220, 62}, "CONTINUE", 30));
  next.Child(Label("Reason", {0, 56}, {250, 30}, "Buy this limousine first", 19, "#ffe27a").Active(false));
  screen.Child(std::move(next));
  return screen;
}

}  // namespace citygen
