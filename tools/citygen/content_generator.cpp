/*
 * Builds the generated content as one map from relative path to file text, then writes that map to
 * disk. GenerateContent asks the other generators for their objects, turns each into text and
 * files it under templates/, scenes/, materials/ or meshes/; it opens no file itself. WriteContent
 * calls it and stores the entries under the given root. The map sorts by path, so the order of the
 * steps in GenerateContent has no effect on the order of writing.
 */
#include "tools/citygen/content_generator.h"

#include <fstream>

#include "tools/citygen/arcade_cars.h"
#include "tools/citygen/career_levels.h"
#include "tools/citygen/city_pieces.h"
#include "tools/citygen/city_template.h"
#include "tools/citygen/free_rides.h"
#include "tools/citygen/level_props.h"
#include "tools/citygen/low_poly_meshes.h"
#include "tools/citygen/materials.h"
#include "tools/citygen/menu_effects.h"
#include "tools/citygen/race_overlay.h"
#include "tools/citygen/race_scenes.h"
#include "tools/citygen/traffic_vehicles.h"
#include "tools/citygen/vehicle_selection_screen.h"
#include "tools/citygen/vehicles.h"

namespace citygen {
namespace {

// Stays a plain char pointer, so it must be wrapped in std::string before a literal can be
// appended; adding a std::string description works without that. The trailing space separates it
// from the text that follows.
constexpr const char* kMark = "Written by limo_citygen (tools/citygen): change the generator, not this file. ";

std::string TemplatePath(const std::string& name) { return "templates/" + name + ".json"; }

/// A scene file: the comment, then its root objects.
std::string SceneText(const std::string& comment, const std::vector<SceneObject>& roots) {
  // Starting from an explicit array makes an empty `roots` come out as [] and not as null.
  Json objects = Json::array();
  for (const SceneObject& root : roots) objects.push_back(root.ToJson());
  return FileText(comment, Json{{"objects", objects}});
}

}  // namespace

// A path assigned twice keeps only the later text, without any message, so names must be unique
// within a folder.
std::map<std::string, std::string> GenerateContent() {
  std::map<std::string, std::string> files;
  files[TemplatePath("City")] =
      FileText(std::string(kMark) + "The town: place it once in a gameplay scene; layout in docs/city.md.",
               CityTemplate().ToJson());
  for (const Piece& p : CityPieces()) {
    files[TemplatePath(p.name)] = FileText(kMark + p.description, p.root.ToJson());
  }
  // A limousine named N takes both templates/N.json and templates/N_Display.json.
  for (const LimoModel& s : Limousines()) {
    files[TemplatePath(s.name)] = FileText(kMark + s.description, LimousineTemplate(s).ToJson());
    files[TemplatePath(s.name + "_Display")] =
        FileText(std::string(kMark) + "The showroom model of " + s.name + " in the menus: body and wheels only.",
                 LimousineDisplayTemplate(s).ToJson());
  }
  files[TemplatePath(kShowroom)] = FileText(
      std::string(kMark) + "The career menu's turntable with every limousine's showroom model; the vehicle selection shows one.",
      LimoShowroomTemplate().ToJson());
  files[TemplatePath(kVehicleSelection)] = FileText(
      std::string(kMark) + "The career menu's vehicle selection screen: one panel and one button per limousine, the colours, "
      "the lock, BUY and CONTINUE.",
      VehicleSelectionTemplate().ToJson());
  for (const TrafficModel& m : TrafficModels()) {
    files[TemplatePath(m.name)] = FileText(kMark + m.description, TrafficVehicleTemplate(m).ToJson());
  }
  files[TemplatePath("Career_Levels")] = FileText(
      std::string(kMark) + "The ten career levels of mission mode 1 and their start placements; table in docs/levels.md.",
      CareerLevelsTemplate().ToJson());
  for (const Piece& p : LevelProps()) {
    files[TemplatePath(p.name)] = FileText(kMark + p.description, p.root.ToJson());
  }
  for (const ArcadeModel& m : ArcadeModels()) {
    files[TemplatePath(m.name)] = FileText(kMark + m.description, ArcadeCarTemplate(m).ToJson());
    files[TemplatePath(m.name + "_Display")] =
        FileText(std::string(kMark) + "The showroom model of " + m.name + " in the coin shop: body and wheels only.",
                 ArcadeDisplayTemplate(m).ToJson());
  }
  // The same name is spelled again as kRoot in free_rides.cpp, where it begins the paths of the
  // rides' references.
  files[TemplatePath("Free_Rides")] = FileText(
      std::string(kMark) + "The free-mode rides and their markers, grouped by the vehicle each needs.",
      FreeRidesTemplate().ToJson());
  const Piece coins = DailyGiftCoins();
  files[TemplatePath(coins.name)] = FileText(kMark + coins.description, coins.root.ToJson());
  // FreeRidesTemplate places its markers by this piece's name, "Ride_Marker", so the two must
  // change together.
  const Piece marker = RideMarker();
  files[TemplatePath(marker.name)] = FileText(kMark + marker.description, marker.root.ToJson());
  for (const MaterialLook& m : Materials()) files["materials/" + m.name + ".json"] = MaterialText(m);
  for (const MaterialLook& m : ArcadeMaterials()) files["materials/" + m.name + ".json"] = MaterialText(m);
  for (const MaterialLook& m : RaceMaterials()) files["materials/" + m.name + ".json"] = MaterialText(m);
  files[TemplatePath(kRaceUi)] = FileText(std::string(kMark) + "The race overlay of the race scenes.", RaceOverlayTemplate().ToJson());
  files[TemplatePath("Race_Coin")] =
      FileText(std::string(kMark) + "A coin along a race course.", RaceCoinTemplate().ToJson());
  // Races count from 1 but plans from 0: race 1 reads RacePlans()[0] and becomes
  // scenes/level1.json.
  for (int race = 1; race <= static_cast<int>(RacePlans().size()); ++race) {
    files["scenes/level" + std::to_string(race) + ".json"] = SceneText(
        std::string(kMark) + "Race " + std::to_string(race) + ", " + RacePlans()[race - 1].title + ": " +
            std::to_string(static_cast<int>(CourseLength(RacePlans()[race - 1]))) + " m from the start to the finish.",
        RaceScene(race));
  }
  for (const MeshFile& m : LowPolyMeshes()) files["meshes/" + m.name + ".obj"] = m.text;
  return files;
}

// Stops at the first failure, leaving the files already written in place. Files from earlier runs
// that are no longer generated are not removed.
bool WriteContent(const std::filesystem::path& contentRoot, std::string& error) {
  for (const auto& [path, text] : GenerateContent()) {
    std::filesystem::path file = contentRoot / path;
    std::error_code ec;
    // With `ec` a failure does not throw; a folder that is still missing makes the open below
    // fail, and the stream test reports it.
    std::filesystem::create_directories(file.parent_path(), ec);
    // Binary mode keeps line breaks as generated, so the bytes do not depend on the platform.
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << text;
    if (!out) {
      error = "cannot write " + file.string();
      return false;
    }
  }
  return true;
}

}  // namespace citygen
