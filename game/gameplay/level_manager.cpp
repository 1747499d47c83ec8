/*
 * Prepares the gameplay scene in one pass, driven by the saved vehicle index, the game mode, and
 * the level and mission mode held in UIController. The vehicle step must come first, because it
 * settles the index through which the placement step later finds the same vehicle. Each step
 * checks its own lists and references and logs a warning when something is absent, so a gap in one
 * does not stop the next. The steps are also registered by name and can be run singly.
 */
#include "game/gameplay/level_manager.h"

#include <cstddef>
#include <string>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/render/light.h"
#include "engine/render/material.h"
#include "engine/render/render_settings.h"
#include "engine/render/skybox.h"
#include "engine/store/store.h"
#include "game/gameplay/level_limo_simulator.h"
#include "game/progress/constants.h"
#include "game/progress/names.h"
#include "game/progress/ui_controller.h"

namespace limo {

namespace {

/// The mission modes whose rides are the level objects of `LevelList`: the same ten rides
/// under the sunny, night and rainy skies.
constexpr int kFirstLevelListMissionMode = 1;
constexpr int kLastLevelListMissionMode = 3;
/// The mission mode that rains.
constexpr int kRainyMissionMode = 3;

// True when the index names a slot of the list; an empty list has none. The slot itself may still
// hold an empty reference, so callers that dereference it test that separately.
template <class T>
bool InRange(const std::vector<T>& list, int index) {
  return index >= 0 && static_cast<std::size_t>(index) < list.size();
}

}  // namespace

LIMO_REGISTER(LevelManager)
void LevelManager::Reflect(engine::TypeBuilder<LevelManager>& t) {
  t.Field("FreeMode", &LevelManager::FreeMode)
      .Field("CarsList", &LevelManager::CarsList)
      .Field("LevelList", &LevelManager::LevelList)
      .Field("currlevel", &LevelManager::currlevel)
      .Field("StartingPoint", &LevelManager::StartingPoint)
      .Field("skyList", &LevelManager::skyList)
      .Field("lightColorList", &LevelManager::lightColorList)
      .Field("mainCamSkybox", &LevelManager::mainCamSkybox)
      .Field("directionalLight", &LevelManager::directionalLight)
      .Field("rain", &LevelManager::rain)
      .Field("sunny", &LevelManager::sunny)
      .Field("night", &LevelManager::night)
      .Field("rainy", &LevelManager::rainy)
      .Method("CarEnable", &LevelManager::CarEnable)
      .Method("CheckLevelToEnable", &LevelManager::CheckLevelToEnable)
      .Method("ChangeSkyBox", &LevelManager::ChangeSkyBox)
      .Method("StartingPos", &LevelManager::StartingPos);
}

void LevelManager::Awake() {
  CarEnable();
  if (Constants::gameMode == GameMode::Career) {
    if (FreeMode) FreeMode->SetActive(false);
    CheckLevelToEnable();
  }
  ChangeSkyBox();
  StartingPos();
}

void LevelManager::CarEnable() {
  CarIndex = engine::Prefs::GetInt(keys::kSelectedVehicle, 0);
  // The fallback changes only the index in memory; the saved preference keeps its value, so the
  // warning returns on the next load.
  if (!InRange(CarsList, CarIndex)) {
    engine::LogWarning("LevelManager: saved vehicle " + std::to_string(CarIndex) + " is not in CarsList (" +
                       std::to_string(CarsList.size()) + " vehicles); vehicle 0 is used");
    CarIndex = 0;
  }
  if (engine::GameObject* car = ChosenCar()) car->SetActive(true);
}

void LevelManager::CheckLevelToEnable() {
  // The career test is repeated here because the method can also be called by name, without the
  // test in Awake.
  if (Constants::gameMode != GameMode::Career || UIController::SelectedMissionMode < kFirstLevelListMissionMode ||
      UIController::SelectedMissionMode > kLastLevelListMissionMode) {
    return;
  }
  // Levels count from 1 and the list from 0: level 1 takes entry 0, while a level of 0 gives −1,
  // which the range check rejects.
  int index = UIController::SelectedLevel - 1;
  if (!InRange(LevelList, index) || !LevelList[index]) {
    engine::LogWarning("LevelManager: level " + std::to_string(UIController::SelectedLevel) +
                       " has no level object in LevelList; no ride is started");
    return;
  }
  LevelList[index]->SetActive(true);
}

void LevelManager::ChangeSkyBox() {
  // Rain goes off before the early return below, so it stays on only when this call settles on
  // mode 3.
  if (rain) rain->SetActive(false);
  // Free mode draws again on every call, so a repeated call can change the weather.
  int mode = Constants::gameMode == GameMode::Free ? world()->random().Range(1, 3) : UIController::SelectedMissionMode;
  // Besides skipping unknown modes, this keeps the index within the three-entry fog array, which
  // has no check of its own. Weather, sky, light and fog then keep their earlier values.
  if (mode < 1 || mode > 3) return;
  Weather = mode;
  int index = mode - 1;
  if (mainCamSkybox && InRange(skyList, index)) {
    mainCamSkybox->material = skyList[index];
  } else {
    engine::LogWarning("LevelManager: no sky for mission mode " + std::to_string(mode) + "; the sky is left as it is");
  }
  if (directionalLight && InRange(lightColorList, index)) {
    directionalLight->color = lightColorList[index];
  } else {
    engine::LogWarning("LevelManager: no light colour for mission mode " + std::to_string(mode) + "; the light is left as it is");
  }
  if (mode == kRainyMissionMode && rain) rain->SetActive(true);
  const engine::Color fog[] = {sunny, night, rainy};
  engine::RenderSettings::Of(*world()).fogColor = fog[index];
}

// There is no game mode test, so free mode also places the vehicle by SelectedLevel. Position and
// rotation are both copied, so the vehicle faces the way the placement object does.
void LevelManager::StartingPos() {
  int index = UIController::SelectedLevel - 1;
  engine::GameObject* car = ChosenCar();
  if (car != nullptr && InRange(StartingPoint, index) && StartingPoint[index]) {
    const engine::Transform& point = StartingPoint[index]->transform();
    car->transform().SetPosition(point.position());
    car->transform().SetRotation(point.rotation());
  } else {
    engine::LogWarning("LevelManager: level " + std::to_string(UIController::SelectedLevel) +
                       " has no start placement; the vehicle stays where it is");
  }
  engine::LogInfo("level");
}

// The range is checked again because, with an empty CarsList, even the fallback index 0 has no
// entry.
engine::GameObject* LevelManager::ChosenCar() const {
  return InRange(CarsList, CarIndex) ? CarsList[CarIndex].get() : nullptr;
}

}  // namespace limo
