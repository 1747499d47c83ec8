// A police car's lights take turns while on and its siren loops; off, all is dark and quiet.
#include "game/vehicle/police_lights.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "support/test_world.h"

namespace limo {
namespace {

TEST(PoliceLights, FlashInTurnAndLoopTheSirenWhileOn) {
  testing::TestWorld w;
  engine::GameObject* car = w->CreateObject("Police");
  auto* red = w->CreateObject("Red", car)->AddComponent<engine::Light>();
  auto* blue = w->CreateObject("Blue", car)->AddComponent<engine::Light>();
  auto* siren = car->AddComponent<engine::AudioSource>();
  siren->clip = std::make_shared<engine::AudioClip>(1, std::vector<std::int16_t>(4410, 1000));  // 0.1 s
  auto* lights = car->AddComponent<PoliceLights>();
  lights->redLight = red;
  lights->blueLight = blue;
  lights->siren = siren;
  lights->flashInterval = 0.25f;
  w.Frames(2);
  EXPECT_FALSE(red->enabled());
  EXPECT_FALSE(blue->enabled());
  EXPECT_FALSE(siren->isPlaying()) << "silent until switched on, even with play-on-awake";

  lights->CallMethod("SetLightsOn", true);
  w.Frames(7, 1.0f / 60.0f);  // look in the middle of each flash
  std::vector<std::pair<bool, bool>> seen;
  for (int i = 0; i < 4; ++i) {
    w.Frames(15, 1.0f / 60.0f);  // a quarter of a second each
    seen.emplace_back(red->enabled(), blue->enabled());
  }
  EXPECT_TRUE(siren->isPlaying()) << "a 0.1 s clip still plays a second later: it loops";
  for (std::size_t i = 0; i < seen.size(); ++i) {
    EXPECT_NE(seen[i].first, seen[i].second) << "one colour at a time";
    if (i > 0) {
      EXPECT_NE(seen[i].first, seen[i - 1].first) << "the colours take turns";
    }
  }

  lights->Toggle();
  w.Frames(1);
  EXPECT_FALSE(red->enabled());
  EXPECT_FALSE(blue->enabled());
  EXPECT_FALSE(siren->isPlaying());
}

}  // namespace
}  // namespace limo
