/*
 * One dialog serves every question of the menu: each request rewrites its texts, replaces the
 * listeners of both buttons and shows it. Requests with an action go through Preset to
 * SetPopUpDetails; the overloads without one first get an action from OpenerOf that opens a link.
 * Callers reach the dialog through the static instance, which is set in Start, so they check it
 * for null. Either answer runs its action, if there is one, and then closes the dialog.
 */
#include "game/menus/main_menu_pop_up.h"

#include "engine/app/open_url.h"
#include "engine/core/world.h"
#include "game/gameplay/scene_refs.h"
#include "game/progress/ui_controller.h"

namespace limo {

engine::Ref<MainMenuPopUp> MainMenuPopUp::instance;

namespace {

void SetCaption(const engine::Ref<engine::Button>& button, const std::string& caption) {
  if (!button) return;
  if (auto* label = button->gameObject().GetComponentInChildren<engine::Text>(true)) label->SetText(caption);
}

void SetLabel(const engine::Ref<engine::Text>& label, const std::string& text) {
  if (label) label->SetText(text);
}

}  // namespace

LIMO_REGISTER(MainMenuPopUp)
void MainMenuPopUp::Reflect(engine::TypeBuilder<MainMenuPopUp>& t) {
  // MoreGames, Rateus and PrivcyPolicy are overloaded, so the casts pick the versions without
  // arguments for the scene's buttons to call.
  t.Field("headingText", &MainMenuPopUp::headingText)
      .Field("instructionText", &MainMenuPopUp::instructionText)
      .Field("positiveButton", &MainMenuPopUp::positiveButton)
      .Field("negativeButton", &MainMenuPopUp::negativeButton)
      .Field("Dialog", &MainMenuPopUp::Dialog)
      .Field("links", &MainMenuPopUp::links)
      .Method("MoreGames", static_cast<void (MainMenuPopUp::*)()>(&MainMenuPopUp::MoreGames))
      .Method("Rateus", static_cast<void (MainMenuPopUp::*)()>(&MainMenuPopUp::Rateus))
      .Method("PrivcyPolicy", static_cast<void (MainMenuPopUp::*)()>(&MainMenuPopUp::PrivcyPolicy))
      .Method("PositiveButtonCallBack", &MainMenuPopUp::PositiveButtonCallBack)
      .Method("NegativeButtonCallBack", &MainMenuPopUp::NegativeButtonCallBack);
}

void MainMenuPopUp::Start() {
  // Comes before the duplicate check, so a second pop-up also hides a dialog left open in the
  // scene before it goes.
  if (Dialog && Dialog->activeSelf()) Close();
  // The first pop-up to start keeps the role. A later one removes only its own component, not its
  // object, and returns before it can replace the instance or add a listener.
  if (instance && instance != this) {
    world()->Destroy(this);
    return;
  }
  instance = this;
  // A stand-by listener that just closes; the first SetPopUpDetails removes it along with the
  // rest.
  if (positiveButton) positiveButton->AddListener([self = engine::Ref<MainMenuPopUp>(this)] {
    if (self) self->Close();
  });
}

void MainMenuPopUp::SetPopUpDetails(const std::string& popUpName, const std::string& heading,
                                    const std::string& positiveButtonText, const std::string& negativeButtonText,
                                    const std::string& instruction, const Action& positiveCall,
                                    const Action& negativeCall) {
  // Both buttons drop the actions of the dialog opened before: a no action of an
  // earlier dialog must not run when this one is answered either.
  if (positiveButton) positiveButton->RemoveAllListeners();
  if (negativeButton) negativeButton->RemoveAllListeners();
  if (Dialog) Dialog->name = popUpName;
  SetLabel(headingText, heading);
  SetLabel(instructionText, instruction);
  SetCaption(positiveButton, positiveButtonText);
  SetCaption(negativeButton, negativeButtonText);
  const engine::Ref<MainMenuPopUp> self(this);
  // Wraps an action for a button. The action is captured by copy, so the caller's own may be gone
  // by the time of the press. It runs before Close, so a dialog it opened on this same pop-up
  // would be hidden at once; self is checked afterwards because the action may have removed the
  // pop-up.
  auto answer = [self](const Action& call) {
    return [self, call] {
      if (call) call();
      if (self) self->Close();
    };
  };
  if (positiveButton) positiveButton->AddListener(answer(positiveCall));
  if (negativeButton) negativeButton->AddListener(answer(negativeCall));
  SetShown(Dialog, true);
}

// The title doubles as the dialog object's name. No action is given for "No", which therefore only
// closes.
void MainMenuPopUp::Preset(const std::string& title, const std::string& question, const Action& positiveCall) {
  SetPopUpDetails(title, title, "Yes", "No", question, positiveCall);
}

void MainMenuPopUp::MoreGames(const Action& positiveCall) {
  Preset("More Games", "Do you want to try more games from our store ?", positiveCall);
}

void MainMenuPopUp::Rateus(const Action& positiveCall) {
  Preset("Rate Us", " Share your valuable feedback with us ?", positiveCall);
}

void MainMenuPopUp::PrivcyPolicy(const Action& positiveCall) {
  Preset("Privacy Policy", "Do you want to review our Privcy Policy ?", positiveCall);
}

void MainMenuPopUp::Exit(const Action& positiveCall) { Preset("Exit", " Sure! you want to quit ?", positiveCall); }

void MainMenuPopUp::WatchVideo(const Action& positiveCall) {
  Preset("Watch Ad", "Watch a short video for " + std::to_string(UIController::kVideoReward) + " extra cash?", positiveCall);
}

// Fills the slot on first use and returns the same action from then on. The address is looked up
// in links at the press, not when the slot is filled, so a link changed in between is the one
// opened.
const MainMenuPopUp::Action& MainMenuPopUp::OpenerOf(Action& slot, std::string (*address)(const StoreLinks&)) {
  if (!slot) {
    slot = [self = engine::Ref<MainMenuPopUp>(this), address] {
      if (self) engine::OpenUrl(address(self->links));
    };
  }
  return slot;
}

void MainMenuPopUp::MoreGames() {
  MoreGames(OpenerOf(openMoreGames_, [](const StoreLinks& l) { return l.moreGames; }));
}

void MainMenuPopUp::Rateus() {
  Rateus(OpenerOf(openStorePage_, [](const StoreLinks& l) { return l.StorePage(); }));
}

void MainMenuPopUp::PrivcyPolicy() {
  PrivcyPolicy(OpenerOf(openPrivacyPolicy_, [](const StoreLinks& l) { return l.privacyPolicy; }));
}

void MainMenuPopUp::PositiveButtonCallBack() { Close(); }

void MainMenuPopUp::NegativeButtonCallBack() { Close(); }

void MainMenuPopUp::Close() { SetShown(Dialog, false); }

}  // namespace limo
