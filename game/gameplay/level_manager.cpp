#include "game/gameplay/level_manager.h"

#include "game/gameplay/level_limo_simulator.h"

namespace limo {

LIMO_REGISTER(LevelManager)
void LevelManager::Reflect(engine::TypeBuilder<LevelManager>& t) {
  t.Field("FreeMode", &LevelManager::FreeMode)
      .Field("CarsList", &LevelManager::CarsList)
      .Field("LevelList", &LevelManager::LevelList)
      .Field("currlevel", &LevelManager::currlevel)
      .Field("StartingPoint", &LevelManager::StartingPoint)
      .Field("lightColorList", &LevelManager::lightColorList)
      .Field("rain", &LevelManager::rain)
      .Field("sunny", &LevelManager::sunny)
      .Field("night", &LevelManager::night)
      .Field("rainy", &LevelManager::rainy)
      .Method("CarEnable", &LevelManager::CarEnable)
      .Method("CheckLevelToEnable", &LevelManager::CheckLevelToEnable)
      .Method("ChangeSkyBox", &LevelManager::ChangeSkyBox)
      .Method("StartingPos", &LevelManager::StartingPos);
}

void LevelManager::Awake() {}
void LevelManager::CarEnable() {}
void LevelManager::CheckLevelToEnable() {}
void LevelManager::ChangeSkyBox() {}
void LevelManager::StartingPos() {}
engine::GameObject* LevelManager::ChosenCar() const { return nullptr; }

}  // namespace limo
