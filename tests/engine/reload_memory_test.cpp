// Reloading a scene again and again, headless, keeps memory flat: the lists of what
// there is to draw and of the canvases drop the destroyed members of each unloaded
// scene even though nothing draws and reads them.
#include <gtest/gtest.h>
#include <malloc.h>

#include <string>

#include "engine/render/render_registry.h"
#include "engine/scene/scene_manager.h"
#include "engine/ui/event_system.h"
#include "support/test_world.h"

#if defined(__SANITIZE_ADDRESS__)
// From the address sanitiser's run-time (its allocator_interface.h, not installed with GCC).
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
#endif

namespace engine {
namespace {

// Bytes the program holds on the heap now (with the address sanitiser: its own count,
// which leaves out the freed memory it keeps in quarantine).
std::size_t HeapInUse() {
#if defined(__SANITIZE_ADDRESS__)
  return __sanitizer_get_current_allocated_bytes();
#else
  return mallinfo2().uordblks;
#endif
}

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
  const std::size_t afterTen = HeapInUse();
  reload(190);
  const std::size_t afterTwoHundred = HeapInUse();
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
