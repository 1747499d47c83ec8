// Builders for the objects of scene and template files (see docs/scene-format.md): an
// object with its placement, components and children, or a placed copy of a template
// with its changes. Keys come out in the order a designer reads them.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "tools/citygen/json_text.h"

namespace citygen {

/// A point or size in metres, or Euler angles in degrees.
struct V3 {
  double x = 0, y = 0, z = 0;
};

Json ToJson(V3 v);

class SceneObject {
 public:
  /// A new object called `name`.
  static SceneObject Named(std::string name);
  /// A copy of template `templateName`; it keeps the template's name unless Name() is set.
  static SceneObject Placed(std::string templateName);

  SceneObject& Name(std::string name);
  SceneObject& Tag(std::string_view tag);
  SceneObject& Layer(int layer);
  SceneObject& Active(bool active);
  /// Metres, relative to the parent; [0, 0, 0] is left out.
  SceneObject& Position(V3 p);
  /// Euler degrees; [0, 0, 0] is left out.
  SceneObject& Rotation(V3 degrees);
  /// [1, 1, 1] is left out; equal axes are written as one number.
  SceneObject& Scale(V3 s);
  SceneObject& Scale(double s) { return Scale(V3{s, s, s}); }
  /// Adds a component: `fields` holds its field values; "type" is put first.
  SceneObject& Component(std::string_view type, Json fields = Json::object());
  /// A placed copy only: changes the fields of one of its components.
  SceneObject& Change(std::string_view componentType, Json fields);
  /// A placed copy only: changes the object at `path` inside it (object keys, component
  /// types with fields).
  SceneObject& Override(std::string_view path, Json changes);
  SceneObject& Child(SceneObject child);

  const std::string& name() const { return name_; }
  Json ToJson() const;

 private:
  std::string name_;
  std::string template_;
  std::string tag_;
  int layer_ = 0;
  bool active_ = true;
  V3 position_{};
  V3 rotation_{};
  V3 scale_{1, 1, 1};
  Json changes_ = Json::object();
  Json overrides_ = Json::object();
  std::vector<Json> components_;
  std::vector<SceneObject> children_;
};

/// {"type": "MeshRenderer", "shape": shape, "material": material}.
Json MeshFields(std::string_view shape, std::string_view material);
/// Fields of a BoxCollider of `size` metres centred at `center`.
Json BoxFields(V3 size, V3 center = {}, bool trigger = false);
/// An object reference written as a path from the top of the file.
Json Ref(std::string_view path);
/// A component reference: the first `component` on the object at `path`.
Json ComponentRef(std::string_view path, std::string_view component);

/// A child object drawing a primitive shape at `position`, scaled by `scale` (a Cube's
/// edge lengths in metres; a Cylinder is 1 m across and 2 m tall before scaling).
SceneObject Shape(std::string name, std::string_view shape, std::string_view material, V3 position, V3 scale,
                  V3 rotation = {});
/// As Shape, drawing the mesh asset `mesh` (content/meshes/<mesh>.obj) instead.
SceneObject MeshShape(std::string name, std::string_view mesh, std::string_view material, V3 position, V3 scale,
                      V3 rotation = {});
/// As MeshShape, with the simpler `farMesh` drawn instead where the city's static batch
/// is seen from far off.
SceneObject MeshShape(std::string name, std::string_view mesh, std::string_view farMesh, std::string_view material,
                      V3 position, V3 scale);

/// An empty object at `p`, turned `yaw` degrees about the vertical: a place designers
/// and game code refer to.
SceneObject Marker(std::string name, V3 p, double yaw = 0);
/// A WaypointPath with waypoints "0", "1", … through `points`; `loop` closes it.
SceneObject Waypoints(std::string name, const std::vector<V3>& points, bool loop);

/// A whole template or scene file: a comment line naming where it came from, then `root`.
std::string FileText(std::string_view comment, const Json& root);

}  // namespace citygen
