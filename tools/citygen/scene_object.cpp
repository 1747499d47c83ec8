/*
 * Collects an object's placement, components and children in memory, then writes the whole tree as
 * JSON in one recursive pass. Setters store values and return the same object so calls can be
 * chained; nothing is checked or written until ToJson, which skips values still at their defaults.
 * The free functions below build on this: some produce field sets for Component, others return
 * ready-made objects to hand to Child.
 */
#include "tools/citygen/scene_object.h"

namespace citygen {
namespace {

// Compares exactly: -0.0 counts as zero, but a rounding residue such as 1e-17 does not and is
// written out.
bool IsZero(V3 v) { return v.x == 0 && v.y == 0 && v.z == 0; }

}  // namespace

Json ToJson(V3 v) { return Json::array({v.x, v.y, v.z}); }

SceneObject SceneObject::Named(std::string name) {
  SceneObject o;
  o.name_ = std::move(name);
  return o;
}

SceneObject SceneObject::Placed(std::string templateName) {
  SceneObject o;
  o.template_ = std::move(templateName);
  return o;
}

SceneObject& SceneObject::Name(std::string name) {
  name_ = std::move(name);
  return *this;
}
SceneObject& SceneObject::Tag(std::string_view tag) {
  tag_ = std::string(tag);
  return *this;
}
SceneObject& SceneObject::Layer(int layer) {
  layer_ = layer;
  return *this;
}
SceneObject& SceneObject::Active(bool active) {
  active_ = active;
  return *this;
}
SceneObject& SceneObject::Position(V3 p) {
  position_ = p;
  return *this;
}
SceneObject& SceneObject::Rotation(V3 degrees) {
  rotation_ = degrees;
  return *this;
}
SceneObject& SceneObject::Scale(V3 s) {
  scale_ = s;
  return *this;
}

// Repeated calls append, so one object can carry several components of the same type. A "type" key
// inside `fields` would replace the type set here.
SceneObject& SceneObject::Component(std::string_view type, Json fields) {
  Json c = Json::object();
  c["type"] = std::string(type);
  for (const auto& [key, value] : fields.items()) c[key] = value;
  components_.push_back(std::move(c));
  return *this;
}

// A second call for the same component type replaces the earlier fields instead of merging with
// them, so pass all changes together.
SceneObject& SceneObject::Change(std::string_view componentType, Json fields) {
  changes_[std::string(componentType)] = std::move(fields);
  return *this;
}

// Keyed by path, with the same replacement rule as Change.
SceneObject& SceneObject::Override(std::string_view path, Json changes) {
  overrides_[std::string(path)] = std::move(changes);
  return *this;
}

// Takes the child by value: finish building it first, as later edits to the caller's object don't
// reach this tree.
SceneObject& SceneObject::Child(SceneObject child) {
  children_.push_back(std::move(child));
  return *this;
}

Json SceneObject::ToJson() const {
  Json o = Json::object();
  if (!template_.empty()) o["template"] = template_;
  if (!name_.empty()) o["name"] = name_;
  if (!tag_.empty()) o["tag"] = tag_;
  if (layer_ != 0) o["layer"] = layer_;
  if (!active_) o["active"] = false;
  // The namespace is spelled out because the member ToJson hides the free function here.
  if (!IsZero(position_)) o["position"] = citygen::ToJson(position_);
  if (!IsZero(rotation_)) o["rotation"] = citygen::ToJson(rotation_);
  if (scale_.x != 1 || scale_.y != 1 || scale_.z != 1) {
    // {2, 2, 2} becomes 2, while {2, 1, 2} stays an array.
    o["scale"] = scale_.x == scale_.y && scale_.y == scale_.z ? Json(scale_.x) : citygen::ToJson(scale_);
  }
  // Changes become top-level keys named after the component type, beside "name" and "position".
  for (const auto& [type, fields] : changes_.items()) o[type] = fields;
  if (!overrides_.empty()) o["overrides"] = overrides_;
  if (!components_.empty()) o["components"] = Json(components_);
  if (!children_.empty()) {
    Json children = Json::array();
    for (const SceneObject& c : children_) children.push_back(c.ToJson());
    o["children"] = std::move(children);
  }
  return o;
}

Json MeshFields(std::string_view shape, std::string_view material) {
  return Json{{"shape", std::string(shape)}, {"material", std::string(material)}};
}

Json BoxFields(V3 size, V3 center, bool trigger) {
  Json f = Json::object();
  if (trigger) f["isTrigger"] = true;
  if (!IsZero(center)) f["center"] = ToJson(center);
  f["size"] = ToJson(size);
  return f;
}

Json Ref(std::string_view path) { return Json{{"ref", std::string(path)}}; }

Json ComponentRef(std::string_view path, std::string_view component) {
  return Json{{"ref", std::string(path)}, {"component", std::string(component)}};
}

namespace {

SceneObject Drawn(std::string name, Json meshRenderer, V3 position, V3 scale, V3 rotation) {
  // The chain yields a reference to a temporary; returning by value copies the object before that
  // temporary is destroyed.
  return SceneObject::Named(std::move(name))
      .Position(position)
      .Rotation(rotation)
      .Scale(scale)
      .Component("MeshRenderer", std::move(meshRenderer));
}

}  // namespace

SceneObject Shape(std::string name, std::string_view shape, std::string_view material, V3 position, V3 scale,
                  V3 rotation) {
  return Drawn(std::move(name), MeshFields(shape, material), position, scale, rotation);
}

SceneObject MeshShape(std::string name, std::string_view mesh, std::string_view material, V3 position, V3 scale,
                      V3 rotation) {
  return Drawn(std::move(name), Json{{"mesh", std::string(mesh)}, {"material", std::string(material)}}, position,
               scale, rotation);
}

SceneObject MeshShape(std::string name, std::string_view mesh, std::string_view farMesh, std::string_view material,
                      V3 position, V3 scale) {
  return Drawn(std::move(name),
               Json{{"mesh", std::string(mesh)}, {"farMesh", std::string(farMesh)}, {"material", std::string(material)}},
               position, scale, {});
}

// `comment` must be a single line, since text after a line break would fall outside the "//".
std::string FileText(std::string_view comment, const Json& root) {
  return "// " + std::string(comment) + "\n" + ToText(root);
}

SceneObject Marker(std::string name, V3 p, double yaw) {
  return SceneObject::Named(std::move(name)).Position(p).Rotation({0, yaw, 0});
}

SceneObject Waypoints(std::string name, const std::vector<V3>& points, bool loop) {
  SceneObject path = SceneObject::Named(std::move(name));
  path.Component("WaypointPath", loop ? Json{{"loop", true}} : Json::object());
  // Points become child positions, hence relative to the path object, which stays at its parent's
  // origin unless the caller moves it. An empty list gives a path without children.
  for (std::size_t k = 0; k < points.size(); ++k) path.Child(Marker(std::to_string(k), points[k]));
  return path;
}

}  // namespace citygen
