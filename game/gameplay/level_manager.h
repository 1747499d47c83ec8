// Level setup of the gameplay scene, and the shared record of the ride in progress.
//
// When created (at scene load) it, in order: activates the chosen vehicle of `CarsList`
// ("SelectedVehicle"); in career mode deactivates `FreeMode` and activates the level
// object of the chosen level (mission modes 1 to 3), whose ride then records itself in
// `currlevel` and starts the countdown; applies the sky, light, rain and fog of the
// mission mode (drawn from 1 to 3 in free mode); and puts the vehicle on the level's
// start placement. It sits on the root of the level hierarchy, next to the TimeManage.
//
// Indices outside `CarsList`, `LevelList`, `StartingPoint`, `skyList` or
// `lightColorList` are warned about: a bad vehicle index falls back to vehicle 0, the
// other steps are skipped.
#pragma once

#include <memory>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/math.h"

namespace engine {
class Light;
class Material;
class Skybox;
}  // namespace engine

namespace limo {

class levelLimoSimulator;

class LevelManager : public engine::Behaviour {
  LIMO_COMPONENT(LevelManager, engine::Behaviour);

 public:
  /// The free-mode object (ride calls); off in career mode, back on after a free ride.
  engine::Ref<engine::GameObject> FreeMode;
  /// The drivable vehicles, inactive in the scene; entry i is vehicle i.
  std::vector<engine::Ref<engine::GameObject>> CarsList;
  /// Career level objects, inactive in the scene; entry n − 1 is level n of mode 1.
  std::vector<engine::Ref<engine::GameObject>> LevelList;
  /// The ride in progress, written by the ride itself; never by setup.
  engine::Ref<levelLimoSimulator> currlevel;
  /// Start placement of each level; entry n − 1 serves level n in both modes.
  std::vector<engine::Ref<engine::GameObject>> StartingPoint;
  /// Sky materials: 0 sunny, 1 night, 2 rainy.
  std::vector<std::shared_ptr<engine::Material>> skyList;
  /// Colours of the directional light: 0 sunny, 1 night, 2 rainy.
  std::vector<engine::Color> lightColorList;
  engine::Ref<engine::Skybox> mainCamSkybox;
  engine::Ref<engine::Light> directionalLight;
  /// The rain effect, shown in mission mode 3 only.
  engine::Ref<engine::GameObject> rain;
  /// Fog colours of the three settings.
  engine::Color sunny;
  engine::Color night;
  engine::Color rainy;

  /// The whole setup (see the top of this file).
  void Awake() override;

  /// Reads "SelectedVehicle" (default 0) into the vehicle index and activates it.
  void CarEnable();
  /// Career mode, mission modes 1 to 3: activates `LevelList[SelectedLevel − 1]`.
  void CheckLevelToEnable();
  /// Applies the sky, light, rain and fog of the mission mode.
  void ChangeSkyBox();
  /// Puts the chosen vehicle on `StartingPoint[SelectedLevel − 1]`.
  void StartingPos();

  /// The vehicle index read by setup.
  int carIndex() const { return CarIndex; }
  /// The weather whose sky was applied: 1 sunny, 2 night, 3 rainy; 0 when none was.
  int weather() const { return Weather; }

 private:
  /// The chosen vehicle, or null when `CarsList` has none at `CarIndex`.
  engine::GameObject* ChosenCar() const;

  int CarIndex = 0;
  int Weather = 0;
};

}  // namespace limo
