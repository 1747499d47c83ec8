// The engine's rules that a caller can break, asserted by the debug and sanitiser
// builds: each broken rule stops the program with a sentence that says what was done.
#include <gtest/gtest.h>

#include <string>

#include "engine/scene/scene_manager.h"
#include "support/test_world.h"

#ifndef NDEBUG

namespace engine_rules_test {

// Destroys its own object, at once, from inside its per-frame call.
class SelfDestroyer : public engine::Behaviour {
  LIMO_COMPONENT(SelfDestroyer, engine::Behaviour);

 public:
  void Update() override { world()->DestroyImmediate(&gameObject()); }
};
LIMO_REGISTER(SelfDestroyer)
void SelfDestroyer::Reflect(engine::TypeBuilder<SelfDestroyer>&) {}

// Swaps the scene again, at once, while its own scene is being put in place.
class EagerLoader : public engine::Behaviour {
  LIMO_COMPONENT(EagerLoader, engine::Behaviour);

 public:
  void Awake() override {
    std::string error;
    engine::SceneManager::Of(*world()).LoadSceneNow("Elsewhere", error);
  }
};
LIMO_REGISTER(EagerLoader)
void EagerLoader::Reflect(engine::TypeBuilder<EagerLoader>&) {}

namespace {

class EngineRules : public ::testing::Test {
 protected:
  void SetUp() override { GTEST_FLAG_SET(death_test_style, "threadsafe"); }
};

TEST_F(EngineRules, AnObjectIsNotDestroyedAtOnceFromInsideItsOwnCall) {
  EXPECT_DEATH(
      {
        limo::testing::TestWorld w;
        w->CreateObject("Fuse")->AddComponent<SelfDestroyer>();
        w.Frames(2);
      },
      "DestroyImmediate inside a call to a behaviour of the destroyed object");
}

TEST_F(EngineRules, ASceneIsNotSwappedAtOnceWhileOneIsBeingPutInPlace) {
  EXPECT_DEATH(
      {
        limo::testing::TestWorld w;
        engine::SceneManager::Of(w.world())
            .LoadSceneFromText("Eager", R"({"objects": [{"name": "Loader", "components": [{"type": "EagerLoader"}]}]})");
        w.Frames(2);
      },
      "LoadSceneNow while a scene is being put in place");
}

}  // namespace
}  // namespace engine_rules_test

#endif  // NDEBUG
