// A trigger at a race's start: when the vehicle's "Container" enters it, it asks its
// parent object to put the vehicle back to the start and costs the race one chance.
#pragma once

#include "engine/core/component.h"
#include "engine/core/game_object.h"

namespace limo {

class Startpoint : public engine::Behaviour {
  LIMO_COMPONENT(Startpoint, engine::Behaviour);

 public:
  /// The newest Startpoint, set once before its first frame.
  static engine::Ref<Startpoint> Static;
  /// The scene object tagged "StartPoint", looked up once before the first frame.
  engine::Ref<engine::GameObject> StartPoin;

  void Start() override;
  void OnTriggerEnter(engine::Collider& other) override;

  /// Sends "ResetCarStateToStart" to the parent object's components (none need to have it).
  void Reset();
};

}  // namespace limo
