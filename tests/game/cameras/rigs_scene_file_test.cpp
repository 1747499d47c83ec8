// The camera rigs as a designer writes them in a scene file: every field lands, and the
// rigs run from the file as they do when built in code.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/scene/scene_build.h"
#include "engine/scene/template_library.h"
#include "game/cameras/cam_rotation.h"
#include "game/cameras/camera_follow.h"
#include "game/cameras/camerafallow.h"
#include "game/cameras/character_rotation.h"
#include "game/cameras/curve_example.h"
#include "game/cameras/curve_move.h"
#include "support/test_world.h"

namespace limo {
namespace {

using engine::Vec3;

// Several values differ from those the rigs use when left alone, such as a rotationSpeed of 45
// instead of 80, so a field that was not loaded shows up as a mismatch.
constexpr const char* kShowroom = R"({"objects": [
  {"name": "Limo", "tag": "Player", "position": [0, 0, 10]},
  {"name": "Orbit Camera", "position": [0, 2, 4],
   "components": [{"type": "CameraFollow", "rotateSpeed": 8, "targetTrans": {"ref": "Limo"}}]},
  {"name": "Follow Camera",
   "components": [{"type": "Camerafallow", "targer": {"ref": "Limo"}, "offset": [0, 3, -6]}]},
  {"name": "Showcase Camera", "position": [4, 0, 10],
   "components": [{"type": "CamRotation", "center": {"ref": "Limo"}, "axis": [0, 2, 0], "radius": 3,
                   "radiusSpeed": 1, "rotationSpeed": 45}]},
  {"name": "Model", "components": [{"type": "CharacterRotation", "speed": 4}]},
  {"name": "Title", "position": [0, 100, 0],
   "components": [{"type": "curveExample", "startFrom": [0, -40, 0], "transSpeed": 2,
                   "speed": {"keys": [{"time": 0, "value": 0, "interpolation": "Linear"}, {"time": 1, "value": 1}]}}]},
  {"name": "Panel",
   "components": [{"type": "curveMove", "speed": 0.5, "QuickSlideOnEnable": false, "quickSlideDistance": [0, -50, 0],
                   "curve": {"keys": [{"time": 0, "value": 1}]}}]}
]})";

TEST(RigsSceneFile, EveryFieldLandsAndTheRigsRun) {
  engine::TemplateLibrary templates;
  engine::SceneBuild build(templates, "showroom.json", kShowroom);
  ASSERT_TRUE(build.Run());
  testing::TestWorld w;
  // Ownership of each root moves into the world, which is why the objects are looked up by name
  // afterwards.
  for (std::unique_ptr<engine::GameObject>& root : build.TakeRoots()) w->Add(std::move(root));

  engine::GameObject* limo = w->Find("Limo");
  auto* orbit = w->Find("Orbit Camera")->GetComponent<CameraFollow>();
  auto* follow = w->Find("Follow Camera")->GetComponent<Camerafallow>();
  auto* showcase = w->Find("Showcase Camera")->GetComponent<CamRotation>();
  auto* model = w->Find("Model")->GetComponent<CharacterRotation>();
  auto* title = w->Find("Title")->GetComponent<curveExample>();
  // A Ref, unlike the raw pointers above, because this component removes itself during the test
  // and is checked afterwards.
  engine::Ref<curveMove> panel = w->Find("Panel")->GetComponent<curveMove>();
  ASSERT_TRUE(orbit && follow && showcase && model && title && panel);

  // The fields are compared before any frame runs, because the rigs change some of them:
  // curveExample rewrites startFrom in its first frame.
  EXPECT_EQ(orbit->rotateSpeed, 8.0f);
  EXPECT_EQ(orbit->targetTrans.get(), limo);
  EXPECT_EQ(follow->targer.get(), limo);
  EXPECT_EQ(follow->offset, Vec3(0, 3, -6));
  EXPECT_EQ(showcase->center.get(), limo);
  EXPECT_EQ(showcase->axis, Vec3(0, 2, 0));
  EXPECT_EQ(showcase->radius, 3.0f);
  EXPECT_EQ(showcase->radiusSpeed, 1.0f);
  EXPECT_EQ(showcase->rotationSpeed, 45.0f);
  EXPECT_EQ(model->speed, 4.0f);
  EXPECT_EQ(title->startFrom, Vec3(0, -40, 0));
  EXPECT_EQ(title->transSpeed, 2.0f);
  EXPECT_FLOAT_EQ(title->speed.Evaluate(0.25f), 0.25f);
  EXPECT_EQ(panel->speed, 0.5f);
  EXPECT_FALSE(panel->QuickSlideOnEnable);
  EXPECT_EQ(panel->quickSlideDistance, Vec3(0, -50, 0));
  EXPECT_EQ(panel->curve.Evaluate(0.7f), 1.0f);

  w.Frames(1);
  // Target minus camera: (0, 0, 10) - (0, 2, 4) = (0, -2, 6).
  EXPECT_EQ(orbit->offset, Vec3(0, -2, 6));
  // The limo's position plus the offset from the file: (0, 0, 10) + (0, 3, -6).
  EXPECT_EQ(w->Find("Follow Camera")->transform().position(), Vec3(0, 3, 4));
  // The camera was placed 4 m from the limo, so a distance of 3 shows the snap onto the circle.
  EXPECT_NEAR(engine::Distance(w->Find("Showcase Camera")->transform().position(), {0, 0, 10}), 3.0f, 1e-4f);
  EXPECT_EQ(title->target, Vec3(0, 100, 0));
  // The offset has become a world position: 100 - 40 = 60 on the vertical axis.
  EXPECT_EQ(title->startFrom, Vec3(0, 60, 0));
  // At 60 frames a second the panel gains 0.5/60 a frame and needs about 120 frames; the frame
  // already run adds a little slack. The title ends far sooner: at transSpeed 2 its progress goes
  // 2, 6, 14, 30, 62 sixtieths, passing 1 in the fifth frame.
  w.Frames(120);
  EXPECT_FALSE(panel) << "the slide-in ended after two seconds at speed 0.5";
  EXPECT_FALSE(title->enabled());
  // Exact equality holds although progress overshoots 1, because the slide is clamped at its
  // target.
  EXPECT_EQ(w->Find("Title")->transform().position(), Vec3(0, 100, 0));
}

}  // namespace
}  // namespace limo
