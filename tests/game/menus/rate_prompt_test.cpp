// The rate prompt: when it shows on start and after game overs, what its buttons do,
// and the one prompt that lives for the process.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/world.h"
#include "game/menus/rate_us_popup.h"
#include "game/progress/ui_controller.h"
#include "support/test_world.h"
#include "tests/game/menus/menu_scene.h"

namespace {

using limo::RateUS_Popup;

constexpr const char* kStorePage = "https://store.example.com/app?id=com.example.limo";

/// A prompt with its two pop-ups (hidden), added to `w` as a scene load adds it.
RateUS_Popup* AddPrompt(limo::testing::TestWorld& w, const std::string& name = "RatePrompt") {
  // The object is built detached and handed to the world last, so its pop-ups and links are
  // already in place when the world first sees the prompt.
  auto object = engine::GameObject::Create(name);
  auto* prompt = object->AddComponent<RateUS_Popup>();
  prompt->popUp = object->AddChild(engine::GameObject::Create("GameOverPrompt"));
  prompt->popUpDefault = object->AddChild(engine::GameObject::Create("StartPrompt"));
  prompt->popUp->SetActive(false);
  prompt->popUpDefault->SetActive(false);
  prompt->links.storePagePrefix = "https://store.example.com/app?id=";
  prompt->links.applicationId = "com.example.limo";
  w->Add(std::move(object));
  return prompt;
}

TEST(RatePrompt, TheStartPromptComesASecondAfterCreationOnEveryStartButTheFirstUntilRated) {
  const struct {
    int playedOnce;  // -1: never written
    int rated;       // -1: never written
    bool shown;
  } cases[] = {{-1, -1, false}, {0, 0, false}, {1, -1, true}, {1, 0, true}, {1, 1, false}, {2, 0, false}};
  for (const auto& c : cases) {
    // A new world for each case keeps one case's saved values and elapsed time out of the next.
    limo::testing::TestWorld w;
    if (c.playedOnce >= 0) w.store().SetInt("isPlayedOnce", c.playedOnce);
    if (c.rated >= 0) w.store().SetInt("isRated", c.rated);
    RateUS_Popup* prompt = AddPrompt(w);
    // The two waits bracket the one-second delay: nothing may show at 0.9 seconds, and at 1.1 the
    // outcome is settled.
    w.Seconds(0.9f);
    EXPECT_FALSE(prompt->popUpDefault->activeSelf()) << c.playedOnce << " " << c.rated;
    w.Seconds(0.2f);
    EXPECT_EQ(prompt->popUpDefault->activeSelf(), c.shown) << c.playedOnce << " " << c.rated;
    EXPECT_FALSE(prompt->popUp->activeSelf());
    EXPECT_EQ(w.store().GetInt("isPlayedOnce", 0), 1) << "this start is recorded";
  }
}

TEST(RatePrompt, EveryFourthGameOverShowsThePromptUntilTheGameIsRated) {
  limo::testing::TestWorld w;
  RateUS_Popup* prompt = AddPrompt(w);
  for (int gameOver = 1; gameOver <= 8; ++gameOver) {
    // Hidden again before each call, so a pop-up left open by the fourth game over cannot pass for
    // one opened by the fifth. It must open at calls 4 and 8 only.
    prompt->popUp->SetActive(false);
    prompt->CheckRateUS();
    EXPECT_EQ(prompt->popUp->activeSelf(), gameOver % 4 == 0) << gameOver;
  }
  prompt->popUp->SetActive(false);
  prompt->SetGameAsRated();
  // Eight more calls would pass the every-fourth mark twice if rating did not stop the prompt.
  for (int gameOver = 1; gameOver <= 8; ++gameOver) prompt->CheckRateUS();
  EXPECT_FALSE(prompt->popUp->activeSelf());
  EXPECT_EQ(prompt->rateUScount, 0);
}

TEST(RatePrompt, RatingClosesThePromptForGoodAndOpensTheStorePage) {
  // Declared before the world, so it is destroyed after it: addresses are only logged for as long
  // as the world exists.
  limo::testing::UrlsLogged urls;
  limo::testing::TestWorld w;
  RateUS_Popup* prompt = AddPrompt(w);
  prompt->ShowRateUS();
  EXPECT_TRUE(prompt->popUp->activeSelf());
  EXPECT_TRUE(prompt->popUpDefault->activeSelf());
  prompt->btnNoClick();
  EXPECT_FALSE(prompt->popUp->activeSelf());
  EXPECT_FALSE(prompt->popUpDefault->activeSelf());
  // Declining only closes the pop-ups. The saved rating stays unset, so the prompt may come back,
  // while the rate button below stores 1.
  EXPECT_EQ(w.store().GetInt("isRated", 0), 0) << "not now is no answer";
  EXPECT_FALSE(w.log().Contains("OpenUrl"));

  prompt->ShowRateUS();
  prompt->btnRateClick();
  EXPECT_FALSE(prompt->popUp->activeSelf());
  EXPECT_FALSE(prompt->popUpDefault->activeSelf());
  EXPECT_EQ(w.store().GetInt("isRated", 0), 1);
  EXPECT_TRUE(w.log().Contains(std::string("OpenUrl: ") + kStorePage));
}

TEST(RatePrompt, TheFirstPromptSurvivesSceneLoadsAndALaterOneRemovesItsObject) {
  limo::testing::TestWorld w;
  RateUS_Popup* first = AddPrompt(w);
  // The first prompt claims the shared instance as it is added, before any frame has run.
  EXPECT_EQ(RateUS_Popup::instance.get(), first);
  EXPECT_TRUE(first->gameObject().survivesSceneLoad());
  RateUS_Popup* later = AddPrompt(w, "MenuAgain");
  // The reference turns false once its object is destroyed. The raw pointer `later` would dangle
  // after the next frame, so it must not be used from there on.
  engine::Ref<engine::GameObject> laterObject = &later->gameObject();
  w.Frames(1);
  EXPECT_FALSE(laterObject);
  EXPECT_EQ(RateUS_Popup::instance.get(), first);
}

TEST(RatePrompt, TheHubShowsBothPopUpsOnDemand) {
  limo::testing::TestWorld w;
  // A rated game holds back the automatic prompts, but the hub's request must still show both
  // pop-ups.
  w.store().SetInt("isRated", 1);
  RateUS_Popup* prompt = AddPrompt(w);
  auto* hub = w->CreateObject("Hub")->AddComponent<limo::UIController>();
  w.Frames(1);
  hub->Rateus();
  EXPECT_TRUE(prompt->popUp->activeSelf());
  EXPECT_TRUE(prompt->popUpDefault->activeSelf());
}

}  // namespace
