// The race list's best times as the player reads them.
#include <gtest/gtest.h>

#include <limits>

#include "game/menus/race_best_times.h"

namespace {

TEST(RaceBestTimes, ReadsMinutesSecondsAndHundredths) {
  // 59.996 rounds to 60.00 and must carry into the minute, giving 1:00.00 and not 0:60.00. 3725
  // seconds stay 62 minutes 5 seconds, with no hours. Zero, negative and non-finite times give
  // empty text.
  const struct {
    float seconds;
    const char* text;
  } cases[] = {{65.25f, "BEST 1:05.25"},
               {59.996f, "BEST 1:00.00"},
               {9.5f, "BEST 0:09.50"},
               {3725.0f, "BEST 62:05.00"},
               {0.0f, ""},
               {-3.0f, ""},
               {std::numeric_limits<float>::quiet_NaN(), ""},
               {std::numeric_limits<float>::infinity(), ""}};
  for (const auto& c : cases) EXPECT_EQ(limo::RaceBestTimes::BestTimeText(c.seconds), c.text) << c.seconds;
}

}  // namespace
