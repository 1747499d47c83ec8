// The coin-shop menu's main screen: which screen the switcher shows and when the back
// key quits, the main screen's buttons, the menu dialog's questions and what their yes
// opens, and the credits and quit buttons.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "game/ads/integration_manager.h"
#include "game/audio/sound_controller.h"
#include "game/menus/credits_menu.h"
#include "game/menus/main_menu.h"
#include "game/menus/main_menu_pop_up.h"
#include "game/menus/main_menu_screens.h"
#include "game/menus/quit_ui_controller.h"
#include "game/support/ui_scene.h"
#include "support/test_world.h"
#include "tests/game/menus/menu_scene.h"

namespace {

using limo::MainMenuScreens;
using limo::MenuScreens;
using Names = std::vector<std::string>;

// The coin-shop menu, started, with the main screen's buttons.
class CoinShopMenuTest : public ::testing::Test {
 protected:
  // The frame at the end starts the menu, and that start has to replace the loading screen set
  // here with the main screen, as the first test checks.
  CoinShopMenuTest() {
    MainMenuScreens::currentScreen = MenuScreens::loadingmenu;  // as a level left it
    mainMenu = w->CreateObject("MainButtons")->AddComponent<limo::MainMenu>();
    mainMenu->MainMenuParent = menu.main;
    mainMenu->CreditsMenuParent = menu.credits;
    mainMenu->StoreMunuParent = menu.store;
    mainMenu->PlayerSelectionmenuParent = menu.vehicleShop;
    w.Frames(1);
  }
  // Both screen values are static and would carry this test's last screen into the next one.
  ~CoinShopMenuTest() override {
    MainMenuScreens::currentScreen = MenuScreens::mainmenu;
    MainMenuScreens::lastScreen = MenuScreens::mainmenu;
  }

  /// The screen `screen` shown alone, as its handler leaves it.
  void Switch(MenuScreens screen, engine::GameObject* root) {
    // Activates `root` and hides the other switched screens, then runs a frame so that the
    // switcher has seen the new value before the test goes on. The two arguments need not match:
    // the credits test passes a differing pair on purpose.
    for (engine::GameObject* other : menu.SwitchedScreens()) other->SetActive(other == root);
    MainMenuScreens::currentScreen = screen;
    w.Frames(1);
  }
  /// The back key pressed for a frame and let go.
  void Back() {
    // The press needs a frame of its own to be acted on. The release is only queued here and is
    // taken in with the next frame, so a later Back() counts as a new press.
    engine::Input::Of(w.world()).Feed(engine::InputEvent::KeyDown(engine::Key::Escape));
    w.Frames(1);
    engine::Input::Of(w.world()).Feed(engine::InputEvent::KeyUp(engine::Key::Escape));
  }
  int Clicks() { return limo::testing::TimesHeard(w.world(), "click"); }
  // Looks in the world's log, where opened addresses appear as "OpenUrl: " lines, so it also finds
  // an address opened earlier unless the log was cleared.
  bool Opened(const std::string& address) { return w.log().Contains("OpenUrl: " + address); }

  // Declared before the world, so it is in place before the world is built and is destroyed after
  // it.
  limo::testing::UrlsLogged urls;
  limo::testing::TestWorld w;
  limo::testing::CoinShopMenu menu{w.world()};
  limo::MainMenu* mainMenu = nullptr;
};

TEST_F(CoinShopMenuTest, TheMenuStartsOnTheMainScreenAlone) {
  EXPECT_EQ(MainMenuScreens::currentScreen, MenuScreens::mainmenu);
  EXPECT_EQ(menu.Shown(), (Names{"Main", "Store"})) << "the switcher holds no reference to the store";
  EXPECT_TRUE(menu.coins->activeSelf());
  EXPECT_FALSE(menu.dialog.dialog->activeSelf()) << "the dialog starts closed";
}

TEST_F(CoinShopMenuTest, TheBackKeyOnAnyOtherScreenShowsTheMainScreen) {
  struct Case {
    MenuScreens screen;
    engine::GameObject* root;
  } cases[] = {
      {MenuScreens::playerSelectionMenu, menu.vehicleShop}, {MenuScreens::CredtsMenu, menu.credits},
      {MenuScreens::ByPopupMenu, menu.buyPopUp},            {MenuScreens::UnSufficentCoinsMenu, menu.noCoins},
      {MenuScreens::LevelSelectionMenu, menu.levels},       {MenuScreens::ControllSelection, menu.controls},
  };
  // All cases share one world: each back press returns to the main screen, and Switch() leaves it
  // again for the next case.
  for (const Case& c : cases) {
    Switch(c.screen, c.root);
    // Hidden first so that a back key which turned the coin panel on would be noticed.
    menu.coins->SetActive(false);
    Back();
    EXPECT_EQ(MainMenuScreens::currentScreen, MenuScreens::mainmenu) << c.root->name;
    EXPECT_EQ(menu.Shown(), (Names{"Main", "Store"})) << c.root->name;
    EXPECT_FALSE(menu.coins->activeSelf()) << "the coin panel is left as it is";
    EXPECT_FALSE(w->quitRequested()) << c.root->name;
  }
}

TEST_F(CoinShopMenuTest, TheBackKeyOnTheMainScreenQuits) {
  // The level list is turned on without changing the current screen, so the menu still counts as
  // being on the main screen. By the end the list must be hidden again.
  menu.levels->SetActive(true);
  w.Frames(3);
  EXPECT_FALSE(w->quitRequested()) << "only the back key quits";
  Back();
  EXPECT_TRUE(w->quitRequested());
  EXPECT_EQ(menu.Shown(), (Names{"Main", "Store"}));
}

TEST_F(CoinShopMenuTest, TheUpgradeStoreStaysShownBehindTheMainScreenAfterTheBackKey) {
  // The button hides the main screen and shows the store. Going back restores the main screen but
  // cannot hide the store, to which the switcher has no reference.
  mainMenu->OnButtunClick("Store");
  ASSERT_EQ(MainMenuScreens::currentScreen, MenuScreens::StoreMenu);
  Back();
  EXPECT_EQ(MainMenuScreens::currentScreen, MenuScreens::mainmenu);
  EXPECT_TRUE(menu.main->activeSelf());
  EXPECT_TRUE(menu.store->activeSelf());
}

TEST_F(CoinShopMenuTest, TheLoadingScreenIsShownAloneOnceAndIgnoresTheBackKey) {
  // Only the value is changed and no screen is touched, so showing the loading screen and hiding
  // the others is the switcher's own work.
  MainMenuScreens::currentScreen = MenuScreens::loadingmenu;
  w.Frames(1);
  EXPECT_EQ(menu.Shown(), (Names{"Loading", "Store"}));
  menu.controls->SetActive(true);  // a handler's own work while loading
  w.Frames(2);
  EXPECT_TRUE(menu.controls->activeSelf()) << "the switch to loading is acted on once";
  Back();
  EXPECT_EQ(MainMenuScreens::currentScreen, MenuScreens::loadingmenu);
  EXPECT_TRUE(menu.loading->activeSelf());
  EXPECT_FALSE(w->quitRequested());
}

TEST_F(CoinShopMenuTest, ANumberThatIsNoScreenIgnoresTheBackKey) {
  // The value lies outside the named screens. The switcher still records it as the last screen,
  // but the back key finds nothing to do for it and the level list stays.
  Switch(static_cast<MenuScreens>(12), menu.levels);
  Back();
  EXPECT_EQ(static_cast<int>(MainMenuScreens::currentScreen), 12);
  EXPECT_EQ(static_cast<int>(MainMenuScreens::lastScreen), 12);
  EXPECT_EQ(menu.Shown(), (Names{"Levels", "Store"}));
}

TEST_F(CoinShopMenuTest, PlayAndStoreSwitchScreensWithAClick) {
  struct Case {
    const char* button;
    engine::GameObject* shown;
    MenuScreens screen;
  } cases[] = {{"Play", menu.vehicleShop, MenuScreens::playerSelectionMenu},
               {"Store", menu.store, MenuScreens::StoreMenu}};
  for (const Case& c : cases) {
    // The start state is rebuilt each round: the main screen is on, the target off and the clock
    // stopped, so each check afterwards can only pass through the button's own work.
    menu.main->SetActive(true);
    c.shown->SetActive(false);
    w->time().timeScale = 0;
    const int clicks = Clicks();
    mainMenu->OnButtunClick(c.button);
    EXPECT_FALSE(menu.main->activeSelf()) << c.button;
    EXPECT_TRUE(c.shown->activeSelf()) << c.button;
    EXPECT_EQ(MainMenuScreens::currentScreen, c.screen) << c.button;
    EXPECT_EQ(Clicks(), clicks + 1) << c.button;
  }
  // The last round was "Store", which began with the clock at 0 and left it there. Pressing "Play"
  // once more then brings it to 1.
  EXPECT_EQ(w->time().timeScale, 0.0f) << "only Play restarts the clock";
  mainMenu->OnButtunClick("Play");
  EXPECT_EQ(w->time().timeScale, 1.0f);
}

TEST_F(CoinShopMenuTest, AnUnknownButtonNameDoesNothing) {
  // Names are matched exactly, including case, so "play" is not "Play"; an unmatched name makes no
  // sound and opens no dialog either.
  for (const char* name : {"", "play", "Credits", "Back"}) mainMenu->OnButtunClick(name);
  EXPECT_EQ(menu.Shown(), (Names{"Main", "Store"}));
  EXPECT_EQ(MainMenuScreens::currentScreen, MenuScreens::mainmenu);
  EXPECT_EQ(Clicks(), 0);
  EXPECT_FALSE(menu.dialog.dialog->activeSelf());
}

TEST_F(CoinShopMenuTest, EachQuestionOpensTheDialogAndItsYesOpensItsAddress) {
  const std::string storePage = std::string(limo::testing::MenuDialog::kStorePrefix) +
                                limo::testing::MenuDialog::kAppId;
  // The address is a std::string, unlike the other fields, because the review page is put together
  // at run time from the store prefix and the app id.
  struct Case {
    const char* button;
    const char* heading;
    const char* question;
    std::string address;
  } cases[] = {
      {"More", "More Games", "Do you want to try more games from our store ?",
       limo::testing::MenuDialog::kMoreGames},
      {"Review", "Rate Us", " Share your valuable feedback with us ?", storePage},
      {"Privacy", "Privacy Policy", "Do you want to review our Privcy Policy ?", limo::testing::MenuDialog::kPrivacy},
  };
  const limo::testing::MenuDialog& d = menu.dialog;
  for (const Case& c : cases) {
    // Cleared each round so that the count of opened addresses below covers this question alone.
    // If actions piled up on the yes button, the second round would count two.
    w.log().Clear();
    const int clicks = Clicks();
    mainMenu->OnButtunClick(c.button);
    EXPECT_TRUE(d.dialog->activeSelf()) << c.button;
    // Opening a question also renames the dialog's object to the heading, so code that looks the
    // object up by name depends on the question asked last.
    EXPECT_EQ(d.dialog->name, c.heading);
    EXPECT_EQ(d.heading->text, c.heading);
    EXPECT_EQ(d.question->text, c.question);
    EXPECT_EQ(d.yesCaption->text, "Yes");
    EXPECT_EQ(d.noCaption->text, "No");
    EXPECT_EQ(Clicks(), clicks + 1) << c.button;
    d.yes->Click();
    EXPECT_FALSE(d.dialog->activeSelf()) << c.button;
    EXPECT_EQ(w.log().Count("OpenUrl: "), 1) << c.button << ": yes runs only this dialog's action";
    EXPECT_TRUE(Opened(c.address)) << c.button;
  }
}

TEST_F(CoinShopMenuTest, NoClosesTheDialogAndOpensNothing) {
  mainMenu->OnButtunClick("More");
  // The second question replaces the first while the dialog is still open, so one "No" has to
  // dismiss it without running either question's yes action.
  mainMenu->OnButtunClick("Review");
  menu.dialog.no->Click();
  EXPECT_FALSE(menu.dialog.dialog->activeSelf());
  EXPECT_FALSE(w.log().Contains("OpenUrl"));
}

TEST_F(CoinShopMenuTest, EachAnswerRunsOnlyTheActionOfTheDialogOpenedLast) {
  Names ran;
  // The label is captured by value because the parameter is gone when the button is clicked; the
  // list is captured by reference so that the test sees what was added.
  auto record = [&ran](std::string what) { return [&ran, what] { ran.push_back(what); }; };
  limo::MainMenuPopUp& popUp = *menu.dialog.popUp;
  popUp.SetPopUpDetails("First", "First", "Go", "Stay", "?", record("first yes"), record("first no"));
  popUp.SetPopUpDetails("Second", "Second", "Go", "Stay", "?", record("second yes"), record("second no"));
  EXPECT_EQ(menu.dialog.yesCaption->text, "Go");
  EXPECT_EQ(menu.dialog.noCaption->text, "Stay");
  menu.dialog.no->Click();
  EXPECT_EQ(ran, Names{"second no"});
  EXPECT_FALSE(menu.dialog.dialog->activeSelf());
  // No action is given for "No" this time. Clicking it must therefore add nothing, and above all
  // must not run "second no" again, which leaves exactly two entries in the list.
  popUp.SetPopUpDetails("Third", "Third", "Go", "Stay", "?", record("third yes"));
  menu.dialog.yes->Click();
  menu.dialog.no->Click();
  EXPECT_EQ(ran, (Names{"second no", "third yes"}));
}

TEST_F(CoinShopMenuTest, ExitSendsTheExitEventWhenThereIsABridgeAndYesQuits) {
  // The round without a bridge has to come first, because the bridge made in the other round stays
  // in the world.
  for (bool withBridge : {false, true}) {
    limo::IntegrationManager* bridge = nullptr;
    if (withBridge) bridge = w->CreateObject("Ads")->AddComponent<limo::IntegrationManager>();
    mainMenu->OnButtunClick("Exit");
    ASSERT_TRUE(menu.dialog.dialog->activeSelf()) << withBridge;
    EXPECT_EQ(menu.dialog.question->text, " Sure! you want to quit ?");
    if (bridge) {
      EXPECT_EQ(bridge->events(), std::vector<limo::EventName>{limo::EventName::OnExitScreen});
    }
    w.Frames(1);
    EXPECT_FALSE(w->quitRequested()) << "the question comes first";
  }
  // The dialog is still open from the last round, so this yes answers the question asked with the
  // bridge present.
  menu.dialog.yes->Click();
  EXPECT_TRUE(w->quitRequested());
}

TEST_F(CoinShopMenuTest, TheFirstDialogStaysTheOneAndALaterOneRemovesItself) {
  limo::testing::MenuDialog second = limo::testing::AddMenuDialog(w.world(), "SecondHost");
  // The later popup destroys itself, so it is watched through a reference that becomes empty; the
  // raw pointer in `second` must not be used after the frames.
  engine::Ref<limo::MainMenuPopUp> secondPopUp = second.popUp;
  w.Frames(2);
  EXPECT_EQ(limo::MainMenuPopUp::instance.get(), menu.dialog.popUp);
  EXPECT_FALSE(secondPopUp);
  EXPECT_FALSE(second.dialog->activeSelf()) << "its dialog is closed all the same";
}

TEST_F(CoinShopMenuTest, CreditsBackShowsTheMainScreenAndKeepsTheCurrentScreen) {
  auto* creditsMenu = menu.credits->AddComponent<limo::CreditsMenu>();
  creditsMenu->CreditsMenuParent = menu.credits;
  creditsMenu->MainMenuParent = menu.main;
  // The screen shown and the current value differ on purpose: credits is visible while the value
  // says vehicle shop. The credits menu's Back swaps the two panels and leaves that value alone.
  Switch(MenuScreens::playerSelectionMenu, menu.credits);
  creditsMenu->OnButtonClick("Next");
  EXPECT_TRUE(menu.credits->activeSelf());
  EXPECT_EQ(Clicks(), 0);
  creditsMenu->OnButtonClick("Back");
  EXPECT_FALSE(menu.credits->activeSelf());
  EXPECT_TRUE(menu.main->activeSelf());
  EXPECT_EQ(Clicks(), 1);
  EXPECT_EQ(MainMenuScreens::currentScreen, MenuScreens::playerSelectionMenu);
  // With the value still on the vehicle shop, this press leads to the main screen. Had the credits
  // menu set the value to the main screen, the same press would quit.
  Back();
  EXPECT_FALSE(w->quitRequested()) << "the back key acts as on the vehicle shop";
  EXPECT_EQ(MainMenuScreens::currentScreen, MenuScreens::mainmenu);
}

TEST(QuitPanel, YesQuitsAndNoStaysEachWithTheButtonSoundWhenThereIsOne) {
  // Each round builds its own world, so neither a quit request nor the click count carries over.
  // With sound, No and Yes make two clicks; without it both must still work.
  for (bool withSound : {false, true}) {
    limo::testing::TestWorld w;
    if (withSound) limo::testing::AddSoundController(w.world());
    auto* quit = w->CreateObject("Quit")->AddComponent<limo::QuitUIController>();
    w.Frames(1);
    quit->NoPressed();
    w.Frames(1);
    EXPECT_FALSE(w->quitRequested());
    quit->YesPressed();
    EXPECT_TRUE(w->quitRequested());
    EXPECT_EQ(limo::testing::TimesHeard(w.world(), "click"), withSound ? 2 : 0);
  }
}

}  // namespace
