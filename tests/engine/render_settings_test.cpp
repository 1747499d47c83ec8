/*
 * Checks how much fog hides at a distance and how render settings follow the life of a scene. One
 * fixed fog setup runs over a table of modes and distances, and a separate case turns fog off. The
 * last test takes a settings object through adding, a change by code and an unload, reading the
 * world's settings after each step, so its steps depend on their order.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/render/render_settings.h"
#include "engine/render/scene_render_settings.h"
#include "support/test_world.h"

namespace engine {
namespace {

struct FogCase {
  FogMode mode;
  float distance;
  float expected;
  friend void PrintTo(const FogCase& c, std::ostream* os) {
    *os << EnumNames<FogMode>::names[static_cast<int>(c.mode)] << " at " << c.distance << " m";
  }
};

class FogTest : public ::testing::TestWithParam<FogCase> {};

TEST_P(FogTest, ThickensWithDistanceAsItsModeSays) {
  RenderSettings s;
  s.fog = true;
  s.fogMode = GetParam().mode;
  s.fogDensity = 0.02f;
  s.fogStartDistance = 50;
  s.fogEndDistance = 150;
  EXPECT_NEAR(s.FogFactor(GetParam().distance), GetParam().expected, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(Modes, FogTest,
                         ::testing::Values(FogCase{FogMode::Linear, 0, 0}, FogCase{FogMode::Linear, 50, 0},
                                           FogCase{FogMode::Linear, 100, 0.5f}, FogCase{FogMode::Linear, 400, 1},
                                           FogCase{FogMode::Exponential, 0, 0},
                                           FogCase{FogMode::Exponential, 50, 1 - std::exp(-1.0f)},
                                           FogCase{FogMode::ExponentialSquared, 50, 1 - std::exp(-1.0f)},
                                           FogCase{FogMode::ExponentialSquared, 100, 1 - std::exp(-4.0f)}));

TEST(FogOff, HidesNothing) {
  RenderSettings s;
  s.fog = false;
  EXPECT_EQ(s.FogFactor(10000), 0.0f);
}

TEST(RenderSettingsInWorld, SceneValuesArriveAtAwakeAndGameCodeChangesThem) {
  limo::testing::TestWorld world;
  auto settingsObject = GameObject::Create("Settings");
  auto* scene = settingsObject->AddComponent<SceneRenderSettings>();
  scene->settings.fog = true;
  scene->settings.fogColor = Color(0.2f, 0.2f, 0.3f);
  EXPECT_FALSE(RenderSettings::Of(world.world()).fog) << "nothing before the object is in the scene";
  world->Add(std::move(settingsObject));
  EXPECT_TRUE(RenderSettings::Of(world.world()).fog);
  RenderSettings::Of(world.world()).fogColor = Color::Red();
  EXPECT_EQ(RenderSettings::Of(world.world()).fogColor, Color::Red());
  world->UnloadScene();
  EXPECT_FALSE(RenderSettings::Of(world.world()).fog) << "a new scene starts from the defaults";
  EXPECT_EQ(RenderSettings::Of(world.world()).fogColor, RenderSettings().fogColor);
}

}  // namespace
}  // namespace engine
