/*
 * Start fixes both ends of the slide, and Update then moves the object between them until it
 * disables itself, so Start has to run first.
 */
#include "game/cameras/curve_example.h"

#include "engine/core/world.h"

namespace limo {

LIMO_REGISTER(curveExample)
void curveExample::Reflect(engine::TypeBuilder<curveExample>& t) {
  t.Field("target", &curveExample::target)
      .Field("startFrom", &curveExample::startFrom)
      .Field("speed", &curveExample::speed)
      .Field("transSpeed", &curveExample::transSpeed)
      .Field("ticks", &curveExample::ticks);
}

void curveExample::Start() {
  target = transform().position();
  // The target is read before this move and the world start after it; otherwise both ends would be
  // the same point.
  transform().Translate(startFrom, true);
  startFrom = transform().position();
}

void curveExample::Update() {
  ticks = speed.Evaluate((ticks + world()->time().deltaTime) * transSpeed);
  transform().SetPosition(engine::Lerp(startFrom, target, engine::Clamp01(ticks)));
  if (ticks >= 1.0f) SetEnabled(false);
}

}  // namespace limo
