// Small scene tools: a map camera of fixed aspect, a combiner that batches the static
// meshes below it, a switcher of a vehicle's sticker material, and the show and hide
// calls the menus' buttons switch their screens with.
#pragma once

#include <memory>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/math.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"

namespace limo {

/// Keeps a camera at the aspect `aspactRatio` (width, height) whatever the screen's shape,
/// so a map shows the same area on every display. Applied each time it is enabled.
class OrthographicMultiRes : public engine::Behaviour {
  LIMO_COMPONENT(OrthographicMultiRes, engine::Behaviour);

 public:
  engine::Ref<engine::Camera> mapCamera;
  engine::Vec2 aspactRatio{1, 1};

  void OnEnable() override;
};

/// Before the first frame, combines every mesh renderer below its object into static
/// batches (none in a world that is never drawn). Those objects must not move afterwards.
class MeshCombiner : public engine::Behaviour {
  LIMO_COMPONENT(MeshCombiner, engine::Behaviour);

 public:
  void Start() override;
};

/// A vehicle's sticker meshes and the looks they can take; buttons call
/// StickersTexturesChange with a look's index, or PickSticker to keep the choice.
class Stickers : public engine::Behaviour {
  LIMO_COMPONENT(Stickers, engine::Behaviour);

 public:
  std::vector<engine::Ref<engine::GameObject>> stickersList;
  std::vector<std::shared_ptr<engine::Material>> matList;
  /// Wears the player's saved choice ("SelectedSticker") from before the first frame.
  bool wearSavedChoice = false;

  void Start() override;

  /// Gives every sticker's mesh renderer `matList[index]`; an index outside the list
  /// changes nothing.
  void StickersTexturesChange(int index);
  /// The player's choice: saved as "SelectedSticker" and worn at once. An index outside
  /// the list is neither saved nor worn.
  void PickSticker(int index);
};

/// Shows and hides objects for the scene's bindings: a button's binding passes the
/// object (`"object": {"ref": ...}`). An empty reference changes nothing.
class ScreenSwitch : public engine::Behaviour {
  LIMO_COMPONENT(ScreenSwitch, engine::Behaviour);

 public:
  void Show(engine::GameObject* screen);
  void Hide(engine::GameObject* screen);
};

}  // namespace limo
