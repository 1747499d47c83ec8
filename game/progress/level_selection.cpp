/*
 * Keeps the career progress of each mission mode in the saved settings and draws the menu's level
 * list from it. The static accessors build their keys from the mode and level held by
 * UIController, so those must be set before a call. Start and CheckToUpdateLevelsUnlock open level
 * 1 first, then redraw buttons and stars from the saved values. Picking a level only records it
 * and fills the description panel; the back button undoes that view, with the rows hidden by a
 * coroutine shortly afterwards.
 */
#include "game/progress/level_selection.h"

#include <algorithm>
#include <cctype>
#include <string>

#include "engine/core/world.h"
#include "engine/store/store.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/audio/sound_controller.h"
#include "game/gameplay/scene_refs.h"
#include "game/progress/constants.h"
#include "game/progress/ui_controller.h"

namespace limo {

using engine::Prefs;

std::string LevelSelection::UnlockKey(int missionMode) { return "MissionMode_" + std::to_string(missionMode); }

// The underscore between the numbers keeps pairs apart: mode 1, level 10 gives
// "MissionModeStars_1_10". Changing either key's spelling would leave progress already saved under
// the old one unread.
std::string LevelSelection::StarsKey(int missionMode, int level) {
  return "MissionModeStars_" + std::to_string(missionMode) + "_" + std::to_string(level);
}

void LevelSelection::Initialize() {
  std::string key = UnlockKey(UIController::SelectedMissionMode);
  // Written only when the key is missing, so a count already earned is not put back to 1.
  if (!Prefs::HasKey(key)) Prefs::SetInt(key, 1);
}

int LevelSelection::GetTotalUnlockLevels() {
  // A missing key counts as 0 unlocked levels, which is why writers and the redraw call Initialize
  // first.
  return Prefs::GetIntInRange(UnlockKey(UIController::SelectedMissionMode), 0, 0, kLevelCount);
}

void LevelSelection::SetTotalUnlockLevels() {
  // Level 1 is open whether or not the level list was ever shown: a level started
  // straight from the command line (or any way round the list) counts the same.
  Initialize();
  int level = UIController::SelectedLevel;
  // With 3 levels unlocked, finishing level 3 stores 4, while finishing level 2 fails the
  // equality. Level 10 fails the first test, so the count stays within kLevelCount.
  if (level < kLevelCount && level == GetTotalUnlockLevels()) {
    Prefs::SetInt(UnlockKey(UIController::SelectedMissionMode), level + 1);
  }
}

int LevelSelection::GetTotalStarsInEachLevel(int levelno) {
  return Prefs::GetIntInRange(StarsKey(UIController::SelectedMissionMode, levelno), 0, 0, kMaxStars);
}

void LevelSelection::SetTotalStarsInEachLevel(int newVal) {
  int stored = GetTotalStarsInEachLevel(UIController::SelectedLevel);
  // With 1 star stored, a run of 3 stars and `newVal` 2, this saves 3. A run that only equals the
  // stored count writes nothing, so replays do not pile up stars.
  if (stored < UIController::LevelStar) {
    Prefs::SetInt(StarsKey(UIController::SelectedMissionMode, UIController::SelectedLevel),
                  std::min(AddWithoutWrap(stored, newVal), kMaxStars));
  }
}

namespace {

/// Draws a level button as unlocked or locked with `look`; the `next` one to play is
/// where the menu focus starts.
void DrawLevelButton(engine::GameObject& button, bool unlocked, const std::shared_ptr<engine::Sprite>& look,
                     bool next = false) {
  // Each part is optional: a button object without a Button, an Image or a child is drawn as far
  // as it can be.
  if (auto* press = button.GetComponent<engine::Button>()) {
    press->SetInteractable(unlocked);
    press->defaultFocus = next;
  }
  if (auto* image = button.GetComponent<engine::Image>()) image->sprite = look;
  if (button.childCount() > 0) button.child(0)->SetActive(unlocked);
}

}  // namespace

// uiController and soundController are not among the fields, because Start looks them up in the
// scene.
LIMO_REGISTER(LevelSelection)
void LevelSelection::Reflect(engine::TypeBuilder<LevelSelection>& t) {
  t.Field("levelList", &LevelSelection::levelList)
      .Field("LevelImgList", &LevelSelection::LevelImgList)
      .Field("LocalCounter", &LevelSelection::LocalCounter)
      .Field("levelwiseStars", &LevelSelection::levelwiseStars)
      .Field("EasyModeNoOfTask", &LevelSelection::EasyModeNoOfTask)
      .Field("totalObjectivesList", &LevelSelection::totalObjectivesList)
      .Field("DiscriptionPanel", &LevelSelection::DiscriptionPanel)
      .Field("LevelUIPanel", &LevelSelection::LevelUIPanel)
      .Field("playBtn", &LevelSelection::playBtn)
      .Field("levelNumber", &LevelSelection::levelNumber)
      .Field("starLit", &LevelSelection::starLit)
      .Field("starUnlit", &LevelSelection::starUnlit)
      .Method("CheckToUpdateLevelsUnlock", &LevelSelection::CheckToUpdateLevelsUnlock)
      .Method("LevelsClick", &LevelSelection::LevelsClick)
      .Method("LevelObjectiveDescription", &LevelSelection::LevelObjectiveDescription)
      .Method("PlayBtnClicked", &LevelSelection::PlayBtnClicked)
      .Method("BackBtnClicked", &LevelSelection::BackBtnClicked)
      .Method("DisableAllStars", &LevelSelection::DisableAllStars);
}

void LevelSelection::OnEnable() { SetShown(DiscriptionPanel, false); }

void LevelSelection::Start() {
  Initialize();
  CheckToUpdateLevelsUnlock();
  uiController = world()->FindObjectOfType<UIController>();
  soundController = world()->FindObjectOfType<SoundController>();
}

void LevelSelection::CheckToUpdateLevelsUnlock() {
  Initialize();
  SetShown(DiscriptionPanel, false);
  // An entry beyond the end of LevelImgList yields a null sprite instead of an out-of-range read.
  auto image = [this](int entry) {
    return entry < static_cast<int>(LevelImgList.size()) ? LevelImgList[entry] : nullptr;
  };
  // Locks every button first, which also clears its default focus. The loop below then only has to
  // open the unlocked ones, and nothing remains from a mode with more levels open.
  for (const engine::Ref<engine::GameObject>& button : levelList) {
    if (button) DrawLevelButton(*button, false, image(kLockedImage));
  }
  // The saved count can exceed the buttons laid out, so it is capped before it is used to index
  // levelList.
  const int unlocked = std::min(GetTotalUnlockLevels(), static_cast<int>(levelList.size()));
  LocalCounter = 0;
  for (int i = 0; i < unlocked; ++i) {
    if (levelList[i]) DrawLevelButton(*levelList[i], true, image(LocalCounter), i == unlocked - 1);
    // Runs 0, 1, 2, 0: the fourth unlocked button takes entry 0 again. It advances past an empty
    // slot too, so a button's image depends only on its position.
    LocalCounter = (LocalCounter + 1) % kLockedImage;
  }
  for (std::size_t i = 0; i < levelwiseStars.size(); ++i) {
    const int level = static_cast<int>(i) + 1;
    // A locked level counts as 0 stars without reading the store.
    const int saved = level <= unlocked ? GetTotalStarsInEachLevel(level) : 0;
    const std::vector<engine::Ref<engine::GameObject>>& row = levelwiseStars[i].totalStar;
    for (std::size_t k = 0; k < row.size(); ++k) {
      if (!row[k]) continue;
      row[k]->SetActive(level <= unlocked);
      // With 2 stars saved, objects 0 and 1 are lit and object 2 is unlit.
      if (auto* star = row[k]->GetComponent<engine::Image>()) star->color = static_cast<int>(k) < saved ? starLit : starUnlit;
    }
  }
}

void LevelSelection::LevelsClick(int val) {
  UIController::SelectedLevel = val;
  ButtonSound();
}

void LevelSelection::LevelObjectiveDescription(int val) {
  const int mode = UIController::SelectedMissionMode;
  // Both checks guard the lookup below: an unlisted level or unknown mode gives 0 objectives and
  // the panel opens without rows. With the default list, level 2 reads entry 1, which is 5.
  const bool listed = val >= 1 && val <= static_cast<int>(EasyModeNoOfTask.size());
  const bool knownMode = mode >= 1 && mode <= UIController::kMissionModes;
  const int objectives = knownMode && listed ? EasyModeNoOfTask[val - 1] : 0;
  SetShown(DiscriptionPanel, false);
  // Clears the rows of the level shown before; otherwise going from 5 objectives to 4 would leave
  // the fifth visible.
  for (const engine::Ref<engine::GameObject>& row : totalObjectivesList) SetShown(row, false);
  const int shown = std::min(objectives, static_cast<int>(totalObjectivesList.size()));
  for (int i = 0; i < shown; ++i) SetShown(totalObjectivesList[i], true);
  if (levelNumber) {
    std::string heading = UIController::LevelTitle(mode, val);
    // The parameter is unsigned char because std::toupper is undefined for negative values, which
    // the bytes of the heading's middle dot can be as plain char.
    std::transform(heading.begin(), heading.end(), heading.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    levelNumber->text = heading;
  }
  SetShown(DiscriptionPanel, true);
}

void LevelSelection::PlayBtnClicked() {}

void LevelSelection::BackBtnClicked() {
  SetShown(DiscriptionPanel, false);
  // The argument 0 is what makes the coroutine hide the rows; with another value it waits and
  // ends.
  StartCoroutine(WaitForDelay(0));
  if (LevelUIPanel) {
    engine::Transform& list = LevelUIPanel->transform();
    list.SetLocalPosition({kHiddenListX, list.localPosition().y, 0});
  }
  if (uiController) uiController->PlayTweenAnim(2);
  SetShown(playBtn, false);
  ButtonSound();
}

engine::Task LevelSelection::WaitForDelay(int val) {
  co_await engine::WaitForSeconds{kRowsHideDelay};
  if (val != 0) co_return;
  for (const engine::Ref<engine::GameObject>& row : totalObjectivesList) SetShown(row, false);
}

void LevelSelection::DisableAllStars() {
  for (Stars& level : levelwiseStars) {
    for (const engine::Ref<engine::GameObject>& star : level.totalStar) SetShown(star, false);
  }
}

void LevelSelection::ButtonSound() {
  // Silent until Start has found a sound controller, or when the scene has none.
  if (soundController) soundController->ButtonSoundPlay();
}

}  // namespace limo
