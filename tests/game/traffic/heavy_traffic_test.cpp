// The heavy-traffic career level through the real content: its cars are on the block
// circuits from the first frame, spread apart, and their count holds while the ride is
// played; the other levels keep their released traffic. (The autopilot's rides of every
// level check that no two traffic cars overlap and none stands halted for long.)
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "engine/core/assets.h"
#include "engine/core/world.h"
#include "engine/physics/path_follower.h"
#include "engine/scene/scene_manager.h"
#include "game/gameplay/autopilot.h"
#include "game/gameplay/player_controller.h"
#include "game/support/selection_scope.h"
#include "game/support/traffic_boxes.h"
#include "game/traffic/traffic_generator.h"
#include "support/test_world.h"
#include "tools/citygen/level_traffic.h"
#include "tests/support/content_files.h"

namespace limo {
namespace {

using engine::GameObject;
using engine::Vec3;

using limo::testing::kContent;

class HeavyTraffic : public ::testing::Test {
 protected:
  HeavyTraffic() : assets_(engine::AssetLibrary::Get().contentRoot()) { engine::AssetLibrary::Get().SetContentRoot(kContent); }
  ~HeavyTraffic() override { engine::AssetLibrary::Get().SetContentRoot(assets_); }

  void Load(int level) {
    UIController::SelectedLevel = level;
    auto& scenes = engine::SceneManager::Of(w.world());
    scenes.SetContentRoot(kContent);
    std::string error;
    ASSERT_TRUE(scenes.LoadSceneNow("GamePlaynew", error)) << error;
  }

  testing::SelectionScope selection{1, 1};
  testing::TestWorld w;

 private:
  std::filesystem::path assets_;
};

TEST_F(HeavyTraffic, TheCarsAreOnTheCircuitsFromTheStartApartAndTheirCountHolds) {
  ASSERT_NO_FATAL_FAILURE(Load(citygen::kHeavyTrafficLevel));
  PlayerController* player = w->FindObjectOfType<PlayerController>();
  ASSERT_NE(player, nullptr);
  player->gameObject().AddComponent<Autopilot>();
  w.Frames(1);
  std::vector<GameObject*> cars = testing::TrafficCars(w.world());
  ASSERT_EQ(cars.size(), static_cast<std::size_t>(citygen::kHeavyTrafficVehicles)) << "all on the paths at once";
  EXPECT_FALSE(w.log().Contains(" of its ")) << "every circuit takes its share";
  const std::vector<std::string> overlaps = testing::Overlaps(cars);
  EXPECT_TRUE(overlaps.empty()) << overlaps.front();

  // Spread along the circuits, not queued at their entries.
  std::map<const engine::WaypointPath*, std::vector<Vec3>> byPath;
  for (GameObject* car : cars) byPath[car->GetComponent<engine::PathFollower>()->path.get()].push_back(car->transform().position());
  EXPECT_GE(byPath.size(), 6u) << "the cars share out over many circuits";
  for (const auto& [path, at] : byPath) {
    ASSERT_NE(path, nullptr);
    for (std::size_t i = 0; i < at.size(); ++i) {
      for (std::size_t k = i + 1; k < at.size(); ++k) {
        EXPECT_GE(engine::Distance(at[i], at[k]), TrafficGenerator::kSpacing * 0.7f) << "two cars bunched on a circuit";
      }
    }
  }

  w.Seconds(20);
  EXPECT_EQ(testing::TrafficCars(w.world()).size(), static_cast<std::size_t>(citygen::kHeavyTrafficVehicles))
      << "the count holds";
}

// The other levels keep the traffic released at the circuits' entries, a few cars each.
TEST_F(HeavyTraffic, OtherLevelsReleaseAFewCars) {
  ASSERT_NO_FATAL_FAILURE(Load(citygen::kHeavyTrafficLevel - 1));
  w.Frames(1);
  EXPECT_TRUE(testing::TrafficCars(w.world()).empty()) << "released one by one, the first after some seconds";
  const auto* generator = w->FindObjectOfType<TrafficGenerator>();
  ASSERT_NE(generator, nullptr);
  for (const TrafficSettingPerLevel& setting : generator->trafficSettingPerLevel) {
    int released = 0;
    for (const PathsSetting& p : setting.settingForDiffrentPath) {
      EXPECT_EQ(p.vehiclesAlongPath, 0);
      released += p.number_Of_vhecals_For_this_Path;
    }
    EXPECT_LE(released, 9);
  }
}

}  // namespace
}  // namespace limo
