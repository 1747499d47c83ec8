/*
 * Builds the fixtures the menu tests share by creating objects straight in the test's world and
 * wiring component fields by hand, where a scene file would otherwise do it. The builders return
 * raw pointers into that world, so those are usable only while the world keeps the objects.
 * Components are wired before the caller runs a frame, so their start code finds the fields set.
 * Two helpers reach beyond the world: one swaps the process-wide address opener and puts it back,
 * the other writes scene files to a temporary folder and loads the first through the scene
 * manager.
 */
#include "tests/game/menus/menu_scene.h"

#include <fstream>

#include <gtest/gtest.h>

#include "engine/app/open_url.h"
#include "engine/audio/audio_source.h"
#include "engine/scene/scene_manager.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "game/audio/sound_controller.h"
#include "game/audio/sound_controller_super.h"
#include "game/menus/main_menu_pop_up.h"
#include "game/menus/main_menu_screens.h"
#include "game/support/ui_scene.h"

namespace limo::testing {

std::shared_ptr<engine::AudioClip> NamedClip(std::string name) {
  // Every sample is zero, so clips can be told apart only by name; the store tests count plays of
  // "click" that way.
  auto clip = std::make_shared<engine::AudioClip>(1, std::vector<std::int16_t>(44100, 0));
  clip->name = std::move(name);
  return clip;
}

SoundController* AddSoundController(engine::World& world) {
  engine::GameObject* object = world.CreateObject("Sound");
  object->AddComponent<engine::AudioSource>()->playOnAwake = false;
  auto* sound = object->AddComponent<SoundController>();
  sound->menu_music_clip = NamedClip("menu");
  sound->ingame_music_clip = NamedClip("ingame");
  sound->btn_sound_clip = NamedClip("click");
  return sound;
}

// The initializer runs before the body, so the opener in force is saved before it is replaced.
// Nested instances must end in reverse order, or the wrong opener stays behind.
UrlsLogged::UrlsLogged() : previous_(engine::urlOpener()) { engine::SetUrlOpener(""); }

UrlsLogged::~UrlsLogged() { engine::SetUrlOpener(previous_); }

MenuAndLevelScenes::MenuAndLevelScenes(engine::World& world) {
  // An output file stream creates no folders, so both levels must exist before the first write.
  std::filesystem::create_directories(root_ / "scenes");
  // The first scene is already in the index, which lets the loop put a comma before each later
  // entry.
  std::string index = R"({"scenes": [{"name": "MainMenu"})";
  std::vector<std::string> names{"MainMenu"};
  for (int i = 1; i <= 9; ++i) {
    names.push_back("Level" + std::to_string(i));
    index += R"(, {"name": ")" + names.back() + R"("})";
  }
  // The stream is a temporary that closes at the end of the statement, so the index is complete on
  // disk before the scene manager reads it.
  std::ofstream(root_ / "scenes.json") << index << "]}";
  for (const std::string& name : names) {
    std::ofstream(root_ / "scenes" / (name + ".json")) << R"({"objects": [{"name": ")" << name << R"("}]})";
  }
  engine::SceneManager& scenes = engine::SceneManager::Of(world);
  scenes.SetContentRoot(root_.path());
  std::string error;
  // A fatal assertion cannot be used in a constructor, so a failed load is reported here and the
  // test carries on.
  EXPECT_TRUE(scenes.LoadSceneNow("MainMenu", error)) << error;
}

namespace {

// The text goes on a child object and is handed back through `caption`, which lets the caller fill
// a field of its struct directly.
engine::Button* AddCaptionedButton(engine::World& world, const std::string& name, engine::GameObject* parent,
                                   engine::Text*& caption) {
  engine::GameObject* object = world.CreateObject(name, parent);
  caption = world.CreateObject("Caption", object)->AddComponent<engine::Text>();
  return object->AddComponent<engine::Button>();
}

}  // namespace

MenuDialog AddMenuDialog(engine::World& world, const std::string& hostName) {
  MenuDialog d;
  engine::GameObject* host = world.CreateObject(hostName);
  d.dialog = world.CreateObject("Dialog", host);
  d.heading = world.CreateObject("Heading", d.dialog)->AddComponent<engine::Text>();
  d.question = world.CreateObject("Question", d.dialog)->AddComponent<engine::Text>();
  d.yes = AddCaptionedButton(world, "Yes", d.dialog, d.yesCaption);
  d.no = AddCaptionedButton(world, "No", d.dialog, d.noCaption);
  // The component sits on the host, the dialog's parent, so hiding the dialog leaves the
  // component's own object active.
  d.popUp = host->AddComponent<MainMenuPopUp>();
  d.popUp->headingText = d.heading;
  d.popUp->instructionText = d.question;
  d.popUp->positiveButton = d.yes;
  d.popUp->negativeButton = d.no;
  d.popUp->Dialog = d.dialog;
  d.popUp->links = {.moreGames = MenuDialog::kMoreGames,
                    .privacyPolicy = MenuDialog::kPrivacy,
                    .storePagePrefix = MenuDialog::kStorePrefix,
                    .applicationId = MenuDialog::kAppId};
  return d;
}

CoinShopMenu::CoinShopMenu(engine::World& world) {
  main = world.CreateObject("Main");
  loading = world.CreateObject("Loading");
  vehicleShop = world.CreateObject("VehicleShop");
  credits = world.CreateObject("Credits");
  buyPopUp = world.CreateObject("BuyPopUp");
  noCoins = world.CreateObject("NoCoins");
  levels = world.CreateObject("Levels");
  noCoinsForVehicle = world.CreateObject("NoCoinsForVehicle");
  controls = world.CreateObject("Controls");
  store = world.CreateObject("Store");
  coins = world.CreateObject("Coins");

  engine::GameObject* sound = world.CreateObject("Effects");
  // Each channel is a separate child with its own source, silent until told to play.
  auto channel = [&](const char* name) {
    auto* source = world.CreateObject(name, sound)->AddComponent<engine::AudioSource>();
    source->playOnAwake = false;
    return source;
  };
  effects = sound->AddComponent<SoundControllerSuper>();
  effects->ClickSound = NamedClip("click");
  effects->audioSources = {channel("ChannelA"), channel("ChannelB")};

  screens = world.CreateObject("Screens")->AddComponent<MainMenuScreens>();
  screens->MainMenuParent = main;
  screens->LoadingMenuParent = loading;
  screens->PlayerSelectionParent = vehicleShop;
  screens->CredtsMenuParent = credits;
  screens->ByPopupMenuParent = buyPopUp;
  screens->UnSufficentCoinsMenuParent = noCoins;
  screens->LevelSelectionMenuParent = levels;
  screens->UnsufficentCoinsForPlayerselectionMenu = noCoinsForVehicle;
  screens->controllselectionParent = controls;
  screens->TotalCoinsParent = coins;

  dialog = AddMenuDialog(world);
}

// The order matches the assignments to the switcher above. `store` and `coins` are left out, so a
// caller that hides these roots must handle those two itself.
std::vector<engine::GameObject*> CoinShopMenu::SwitchedScreens() const {
  return {main, loading, vehicleShop, credits, buyPopUp, noCoins, levels, noCoinsForVehicle, controls};
}

// Reads each root's own active flag and puts `store` last, so with main and store both on the
// result is {"Main", "Store"}. Comparisons against it depend on that order.
std::vector<std::string> CoinShopMenu::Shown() const {
  std::vector<std::string> out;
  std::vector<engine::GameObject*> roots = SwitchedScreens();
  roots.push_back(store);
  for (engine::GameObject* root : roots) {
    if (root->activeSelf()) out.push_back(root->name);
  }
  return out;
}

}  // namespace limo::testing
