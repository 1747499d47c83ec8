/*
 * Builds one template of six coins as nested objects, each in two parts: an outer object that
 * moves and a Face inside it that shrinks. When the outer tween ends, its finish event starts the
 * Face's tween by path, so the flight always comes before the shrinking.
 */
#include "tools/citygen/menu_effects.h"

#include <string>

namespace citygen {

namespace {

/// Where a coin flies to from the button's centre, canvas units.
struct Flight {
  double x, y;
};
// One coin is built per entry. Every y is positive, so all coins go up, fanning from 70 left to 72
// right.
constexpr Flight kFlights[] = {{-70, 60}, {-40, 95}, {-12, 118}, {16, 104}, {44, 84}, {72, 52}};
/// The side of a coin, canvas units.
constexpr double kCoinSize = 34;
/// Seconds of the flight out, then of the shrinking away.
constexpr double kFlySeconds = 0.6;
// Flight and shrinking add up to 0.6 + 0.5 = 1.1 seconds; keep the sum under the two seconds after
// which the copy is removed.
constexpr double kShrinkSeconds = 0.5;

}  // namespace

Piece DailyGiftCoins() {
  const std::string root = "Coins_Effect";
  SceneObject effect = SceneObject::Named(root).Component("RectTransform", Json{{"sizeDelta", {0, 0}}});
  int n = 0;
  for (const Flight& f : kFlights) {
    const std::string name = "Coin " + std::to_string(++n);
    // Must spell out the real nesting, such as "Coins_Effect/Coin 1/Face", or the finish event has
    // no target.
    const std::string face = root + "/" + name + "/Face";
    SceneObject coin =
        SceneObject::Named(name)
            .Component("RectTransform", Json{{"sizeDelta", {kCoinSize, kCoinSize}}})
            .Component("Tweener", Json{{"from", {0, 0, 0}},
                                       {"to", {f.x, f.y, 0}},
                                       {"duration", kFlySeconds},
                                       {"easing", "EaseOut"},
                                       {"playOnEnable", true},
                                       {"onFinished", Json::array({Json{{"target", Ref(face)},
                                                                        {"component", "Tweener"},
                                                                        {"method", "PlayForward"}}})}});
    coin.Child(SceneObject::Named("Face")
                   .Component("RectTransform", Json{{"sizeDelta", {kCoinSize, kCoinSize}}})
                   .Component("Image", Json{{"sprite", "Coin"}, {"color", "#ffe27a"}, {"raycastTarget", false}})
                   .Component("Tweener", Json{{"target", "Scale"},
                                              {"from", {1, 1, 1}},
                                              {"to", {0, 0, 1}},
                                              {"duration", kShrinkSeconds},
                                              {"easing", "EaseIn"}}));
    effect.Child(std::move(coin));
  }
  return {root, "The coins that burst from a collected daily gift.", effect};
}

}  // namespace citygen
