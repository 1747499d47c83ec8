// The coin wallet: balance, label, developer key and clearing.
#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "engine/input/input.h"
#include "game/progress/total_coins.h"
#include "support/test_world.h"

namespace {

// Exercises the coin wallet with a real label and menu object in a small world. The references are
// wired before any frame runs, since the first frame starts the wallet, which then loads the saved
// balance and writes the label. From there on each change has to reach three places: the store,
// the wallet's own copy and the label text.
class TotalCoinsTest : public ::testing::Test {
 protected:
  TotalCoinsTest() {
    engine::GameObject* label = w->CreateObject("CoinsLabel");
    text = label->AddComponent<engine::Text>();
    menu = w->CreateObject("MainMenu");
    wallet = w->CreateObject("Wallet")->AddComponent<limo::TotalCoins>();
    wallet->TotalCoinstext = engine::Ref<engine::Text>(text);
    wallet->MainMenuParent = engine::Ref<engine::GameObject>(menu);
  }
  limo::testing::TestWorld w;
  engine::Text* text;
  engine::GameObject* menu;
  limo::TotalCoins* wallet;
};

TEST_F(TotalCoinsTest, StartShowsTheSavedBalanceAndBecomesTheWallet) {
  w.store().SetInt("TotalCoins", 750);
  w.Frames(1);
  EXPECT_EQ(limo::TotalCoins::Static.get(), wallet);
  EXPECT_EQ(wallet->totalCoins, 750);
  EXPECT_EQ(text->text, "750");
}

TEST_F(TotalCoinsTest, AddAndSubtractKeepCopyLabelAndStoreInStep) {
  w.Frames(1);
  // From 0, adding 300 and taking 500 leaves -200 in all three places.
  wallet->AddCoins(300);
  wallet->SubtractCoins(500);
  EXPECT_EQ(w.store().GetInt("TotalCoins"), -200) << "subtracting has no floor";
  EXPECT_EQ(wallet->totalCoins, -200);
  EXPECT_EQ(text->text, "-200");
}

TEST_F(TotalCoinsTest, TheBalanceStopsAtItsEndsInsteadOfWrapping) {
  w.Frames(1);
  // Changed behind the wallet's back, whose copy still says 0. Ending at INT_MAX shows that the
  // 10000 is added to the stored balance; added to the copy it would give 10000.
  w.store().SetInt("TotalCoins", INT_MAX - 5000);
  engine::Input::Of(w.world()).Feed(engine::InputEvent::KeyDown(engine::Key::P));
  w.Frames(1);
  EXPECT_EQ(wallet->totalCoins, INT_MAX);
  EXPECT_EQ(text->text, std::to_string(INT_MAX));
  w.store().SetInt("TotalCoins", INT_MIN + 1);
  wallet->SubtractCoins(2);
  EXPECT_EQ(wallet->totalCoins, INT_MIN);
  // INT_MIN minus INT_MIN is 0, though INT_MIN cannot be negated as an int.
  wallet->SubtractCoins(INT_MIN);
  EXPECT_EQ(wallet->totalCoins, 0) << "subtracting the most negative amount adds its full size";
}

TEST_F(TotalCoinsTest, DeveloperKeyAddsTenThousand) {
  w.Frames(1);
  engine::Input::Of(w.world()).Feed(engine::InputEvent::KeyDown(engine::Key::P));
  // The key is never released, so the second frame sees it held and must add nothing.
  w.Frames(2);
  EXPECT_EQ(wallet->getCoinCount(), limo::TotalCoins::kDeveloperCoins) << "once per press, not per frame held";
}

TEST_F(TotalCoinsTest, ClearingDeletesEveryKeyAndDeActiveHidesTheMenu) {
  w.store().SetInt("TotalCash", 10);
  w.store().SetInt("TotalCoins", 10);
  w.Frames(1);
  wallet->ClearCoins();
  // The cash balance goes too, although the wallet itself deals in coins.
  EXPECT_FALSE(w.store().HasKey("TotalCash"));
  EXPECT_EQ(text->text, "0");
  wallet->DeActive();
  EXPECT_FALSE(menu->activeSelf());
}

}  // namespace
