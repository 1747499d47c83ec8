// One look for every button the game ships: each Button of the shipped scenes and
// templates is drawn with the rounded, nine-sliced button sprite, so that no menu,
// pop-up or panel grows a square or blurred odd one out. The exceptions are named:
// a button whose look is its children (a settings row with its switch), a tap area over
// the whole window (the splash), and the driving pedals, which are drawn as pedals.
// The panels that hold buttons (a pop-up's window) have the same rounded face, unless
// they cover the whole window.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/assets.h"
#include "engine/core/game_object.h"
#include "engine/scene/scene_build.h"
#include "engine/scene/template_library.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/sprite.h"
#include "game/progress/names.h"
#include "tests/support/content_files.h"

namespace {

namespace fs = std::filesystem;
using engine::GameObject;

using limo::testing::kContent;
using limo::testing::Read;

// Only files that make a Button need building.
bool MakesButtons(const std::string& text) { return text.find("\"type\": \"Button\"") != std::string::npos; }

std::string PathOf(const GameObject& o) {
  std::string path = o.name;
  for (const GameObject* p = o.parent(); p != nullptr; p = p->parent()) path = p->name + "/" + path;
  return path;
}

// Stretched over the whole window, or as large as the 1280 × 720 layout.
bool WholeWindow(const GameObject& o) {
  const auto* rect = o.GetComponent<engine::RectTransform>();
  if (rect == nullptr) return false;
  const bool stretched = rect->anchorMin == engine::Vec2{0, 0} && rect->anchorMax == engine::Vec2{1, 1} &&
                         rect->sizeDelta == engine::Vec2{0, 0};
  return stretched || (rect->sizeDelta.x >= 1280 && rect->sizeDelta.y >= 720);
}

// "" when the button looks as every button does (or is one of the named exceptions),
// else what is odd about it.
std::string OddButton(const GameObject& o) {
  const auto* face = o.GetComponent<engine::Image>();
  if (face == nullptr) return "";  // its look is its children
  if (face->sprite == nullptr) return WholeWindow(o) ? "" : "a square plain-colour face";
  if (face->sprite->name == limo::sprites::kButton) return "";
  if (face->sprite->name == "Pedal") return "";
  return "the sprite '" + face->sprite->name + "'";
}

bool HoldsButtons(const GameObject& o) {
  for (std::size_t i = 0; i < o.childCount(); ++i) {
    if (o.child(i)->GetComponent<engine::Button>() != nullptr || HoldsButtons(*o.child(i))) return true;
  }
  return false;
}

void CollectOdd(const GameObject& o, const std::string& file, std::vector<std::string>& odd, int& buttons) {
  if (o.GetComponent<engine::Button>() != nullptr) {
    ++buttons;
    if (std::string why = OddButton(o); !why.empty()) odd.push_back(file + ": " + PathOf(o) + " has " + why);
  } else if (const auto* face = o.GetComponent<engine::Image>();
             face != nullptr && face->sprite == nullptr && !WholeWindow(o) && HoldsButtons(o)) {
    odd.push_back(file + ": the panel " + PathOf(o) + " has square corners");
  }
  for (std::size_t i = 0; i < o.childCount(); ++i) CollectOdd(*o.child(i), file, odd, buttons);
}

TEST(ButtonLook, EveryShippedButtonHasTheRoundedButtonFace) {
  const fs::path previousRoot = engine::AssetLibrary::Get().contentRoot();
  engine::AssetLibrary::Get().SetContentRoot(kContent);
  engine::TemplateLibrary templates(kContent / "templates");
  std::vector<std::string> odd;
  int buttons = 0;

  for (const std::string& name : templates.Names()) {
    if (!MakesButtons(Read(kContent / engine::TemplateLibrary::FileOf(name)))) continue;
    const engine::TemplateLibrary::Lookup found = templates.Find(name);
    ASSERT_NE(found.prototype, nullptr) << name << ": " << found.missing;
    CollectOdd(*found.prototype, engine::TemplateLibrary::FileOf(name), odd, buttons);
  }
  for (const auto& entry : fs::directory_iterator(kContent / "scenes")) {
    const std::string text = Read(entry.path());
    if (!MakesButtons(text)) continue;
    const std::string file = "scenes/" + entry.path().filename().string();
    engine::SceneBuild build(templates, file, text);
    ASSERT_TRUE(build.Run()) << file;
    for (const auto& root : build.TakeRoots()) CollectOdd(*root, file, odd, buttons);
  }
  engine::AssetLibrary::Get().SetContentRoot(previousRoot);

  EXPECT_GT(buttons, 100) << "the walk found the menus' buttons";
  std::string list;
  for (const std::string& line : odd) list += line + "\n";
  EXPECT_EQ(list, "");
}

}  // namespace
