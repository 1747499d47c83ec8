// The one confirmation dialog of the menu scene: a title, a question, a yes and a no
// button. Each opening replaces the yes button's action, so a dialog's yes runs only the
// action it was opened with; either button closes the dialog. The presets are the
// menus' fixed questions; the outbound addresses they open are settings of this dialog.
#pragma once

#include <functional>
#include <string>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "game/menus/store_links.h"

namespace limo {

class MainMenuPopUp : public engine::Behaviour {
  LIMO_COMPONENT(MainMenuPopUp, engine::Behaviour);

 public:
  using Action = std::function<void()>;

  /// The dialog that started first; a later one removes itself.
  static engine::Ref<MainMenuPopUp> instance;

  engine::Ref<engine::Text> headingText, instructionText;
  /// Each shows its caption in a text label among its children.
  engine::Ref<engine::Button> positiveButton, negativeButton;
  /// The dialog's root, shown while the dialog is open.
  engine::Ref<engine::GameObject> Dialog;
  /// The addresses the built-in yes actions open.
  StoreLinks links;

  /// Closes the dialog and registers it, unless another one is registered already.
  void Start() override;

  /// Opens the dialog: `Dialog` is renamed `popUpName`, the labels and captions are
  /// set, yes runs `positiveCall` and no runs `negativeCall` (either may be empty),
  /// each then closing the dialog.
  void SetPopUpDetails(const std::string& popUpName, const std::string& heading, const std::string& positiveButtonText,
                       const std::string& negativeButtonText, const std::string& instruction,
                       const Action& positiveCall = {}, const Action& negativeCall = {});

  /// The fixed questions, answered "Yes" or "No"; yes runs `positiveCall`.
  void MoreGames(const Action& positiveCall);
  void Rateus(const Action& positiveCall);
  void PrivcyPolicy(const Action& positiveCall);
  void Exit(const Action& positiveCall);
  void WatchVideo(const Action& positiveCall);

  /// For the scene's buttons: the same questions, whose yes opens the more-games page,
  /// this game's store page or the privacy policy of `links`.
  void MoreGames();
  void Rateus();
  void PrivcyPolicy();

  /// Close the dialog (for the scene's buttons).
  void PositiveButtonCallBack();
  void NegativeButtonCallBack();

 private:
  void Preset(const std::string& title, const std::string& question, const Action& positiveCall);
  void Close();
  /// The yes action in `slot`, made on first use: it opens `address` of `links` as
  /// they stand when it is pressed.
  const Action& OpenerOf(Action& slot, std::string (*address)(const StoreLinks&));

  Action openMoreGames_, openStorePage_, openPrivacyPolicy_;
};

}  // namespace limo
