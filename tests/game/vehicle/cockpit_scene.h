// A small gameplay scene for the cockpit's tests: the player vehicle (contact handler,
// kinematic rigid body, a held-still vehicle controller and optional fixed camera
// points), the main camera with its cockpit, the controls panel's buttons and the
// dashboard widgets.
#pragma once

#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/vehicle_controller.h"
#include "engine/render/camera.h"
#include "engine/store/store.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/gameplay/player_controller.h"
#include "game/vehicle/vehicle_camera.h"
#include "support/test_world.h"

namespace limo::testing {

struct CockpitSceneOptions {
  /// Saved control scheme; empty leaves the key unset.
  std::string scheme = "buttons";
  /// Fixed camera points on the vehicle, placed 2 m apart along its x axis.
  int fixedPoints = 0;
};

class CockpitScene {
 public:
  explicit CockpitScene(const CockpitSceneOptions& options = {}) {
    if (!options.scheme.empty()) engine::Prefs::SetString("VehicleControl", options.scheme);

    vehicle = w->CreateObject("Limo");
    vehicle->tag = "Player";
    vehicle->SetActive(false);
    vehicle->AddComponent<PlayerController>();
    body = vehicle->AddComponent<engine::Rigidbody>();
    body->isKinematic = true;
    body->useGravity = false;
    car = vehicle->AddComponent<engine::VehicleController>();
    // The cockpit's tests set the controller's state by hand; its own steps would
    // overwrite it from the (still) body.
    car->SetEnabled(false);
    for (int i = 0; i < options.fixedPoints; ++i) {
      engine::GameObject* point = w->CreateObject("CamPoint" + std::to_string(i), vehicle);
      point->transform().SetLocalPosition({2.0f * static_cast<float>(i + 1), 1.5f, 0.5f});
      point->transform().SetLocalEulerAngles({10.0f, 30.0f * static_cast<float>(i + 1), 0.0f});
      car->cameraPoints.push_back(point);
    }
    vehicle->SetActive(true);

    engine::GameObject* panel = w->CreateObject("Controls");
    backBtn = Button(panel, "Back", {10.0f, -300.0f});
    leftBtn = Button(panel, "Left", {-500.0f, -250.0f});
    rightBtn = Button(panel, "Right", {-350.0f, -250.0f});
    speedText = w->CreateObject("Speed", panel)->AddComponent<engine::Text>();
    gearText = w->CreateObject("Gear", panel)->AddComponent<engine::Text>();
    needle = w->CreateObject("Needle", panel)->AddComponent<engine::Image>();
    boostBar = w->CreateObject("Boost", panel)->AddComponent<engine::Image>();

    cameraObject = w->CreateObject("Main Camera");
    cameraObject->tag = "MainCamera";
    cameraObject->SetActive(false);
    camera = cameraObject->AddComponent<engine::Camera>();
    cockpit = cameraObject->AddComponent<VehicleCamera>();
    cockpit->backBtn = backBtn;
    cockpit->leftBtn = leftBtn;
    cockpit->rightBtn = rightBtn;
    cockpit->myCam = camera;
    cockpit->CarUI.speedText = speedText;
    cockpit->CarUI.GearText = gearText;
    cockpit->CarUI.tachometerNeedle = needle;
    cockpit->CarUI.barShiftGUI = boostBar;
    cameraObject->SetActive(true);
    w.Frames(1);
  }

  engine::Input& input() { return engine::Input::Of(w.world()); }
  /// Tilts the device: `x` in g, from the next frame on.
  void Tilt(float x) { input().Feed(engine::InputEvent::Accelerometer({x, 0.0f, -1.0f})); }
  /// Presses and lets go of `key` over two frames.
  void Tap(engine::Key key) {
    input().Feed(engine::InputEvent::KeyDown(key));
    w.Frames(1);
    input().Feed(engine::InputEvent::KeyUp(key));
    w.Frames(1);
  }

  TestWorld w;
  engine::GameObject* vehicle;
  engine::Rigidbody* body;
  engine::VehicleController* car;
  engine::GameObject* backBtn;
  engine::GameObject* leftBtn;
  engine::GameObject* rightBtn;
  engine::Text* speedText;
  engine::Text* gearText;
  engine::Image* needle;
  engine::Image* boostBar;
  engine::GameObject* cameraObject;
  engine::Camera* camera;
  VehicleCamera* cockpit;

 private:
  engine::GameObject* Button(engine::GameObject* panel, const std::string& name, engine::Vec2 at) {
    engine::GameObject* button = w->CreateObject(name, panel);
    engine::RectTransform::Ensure(*button);
    button->transform().SetLocalPosition({at.x, at.y, 0.0f});
    return button;
  }
};

}  // namespace limo::testing
