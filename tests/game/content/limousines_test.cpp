// The limousine list the generator builds from: it fits the shop's price table, and a
// dearer limousine is always the faster one, so that buying up is worth it.
#include <gtest/gtest.h>

#include "game/progress/prices.h"
#include "tools/citygen/vehicles.h"

namespace {

TEST(Limousines, FitThePriceTableAndEachDearerOneIsFaster) {
  const std::vector<citygen::LimoModel>& all = citygen::Limousines();
  ASSERT_GE(all.size(), 2u);
  ASSERT_LE(all.size(), limo::prices::kVehicles.size());
  for (std::size_t k = 1; k < all.size(); ++k) {
    SCOPED_TRACE(all[k].name);
    EXPECT_GT(limo::prices::kVehicles[k], limo::prices::kVehicles[k - 1]);
    EXPECT_GT(all[k].maxSpeed, all[k - 1].maxSpeed);
  }
}

}  // namespace
