// Reloading a scene again and again, headless, keeps memory flat: the lists of what
// there is to draw and of the canvases drop the destroyed members of each unloaded
// scene even though nothing draws and reads them.
#include <gtest/gtest.h>

#include <string>

#include "engine/app/monkey.h"
#include "engine/render/render_registry.h"
#include "engine/scene/scene_manager.h"
#include "engine/ui/event_system.h"
#include "support/test_world.h"

namespace engine {
namespace {

// A scene of what the registries list: cameras, lights, particles, many renderers, a canvas.
std::string SceneText() {
  std::string objects = R"({"name": "Camera", "components": [{"type": "Camera"}]},
    {"name": "Sun", "components": [{"type": "Light"}]},
    {"name": "Sparks", "components": [{"type": "ParticleSystem"}]},
    {"name": "Canvas", "components": [{"type": "Canvas"}]})";
  for (int i = 0; i < 200; ++i) {
    objects += R"(, {"name": "Box )" + std::to_string(i) +
               R"(", "components": [{"type": "MeshRenderer", "shape": "Cube"}]})";
  }
  return "{\"objects\": [" + objects + "]}";
}

TEST(ReloadMemory, TwoHundredHeadlessReloadsHoldNoMoreThanTen) {
  limo::testing::TestWorld w;
  SceneManager& scenes = SceneManager::Of(w.world());
  const std::string text = SceneText();
  auto reload = [&](int times) {
    for (int i = 0; i < times; ++i) {
      scenes.LoadSceneFromText("Boxes", text);
      w.Frames(1);
    }
  };
  reload(10);
  const std::size_t afterTen = HeapBytesInUse();
  reload(190);
  const std::size_t afterTwoHundred = HeapBytesInUse();
  EXPECT_LE(afterTwoHundred, afterTen + afterTen / 20)
      << "after 10 reloads " << afterTen << " bytes, after 200 " << afterTwoHundred;

  RenderRegistry& registry = RenderRegistry::Of(w.world());
  EXPECT_EQ(registry.meshRenderers().held(), 200u) << "only the running scene's renderers are listed";
  EXPECT_EQ(registry.cameras().held(), 1u);
  EXPECT_EQ(registry.lights().held(), 1u);
  EXPECT_EQ(registry.particleSystems().held(), 1u);
  EXPECT_EQ(EventSystem::Of(w.world()).canvases().held(), 1u);
}

}  // namespace
}  // namespace engine
