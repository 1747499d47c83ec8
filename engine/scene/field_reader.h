// Reads the field values of one component from its JSON object, walking the JSON
// alongside the fields the component's type registered. A field the file does not
// mention keeps the value the component's constructor gave it; a key that is no field is
// reported (a typo must not pass silently), as is a value of the wrong type.
//
// Values as files write them:
//   int, float, bool, string     JSON numbers (whole for int), true/false, "text"
//   Vec2, Vec3                   [x, y], [x, y, z]
//   Quat                         Euler degrees [x, y, z]
//   Color                        [r, g, b], [r, g, b, a] (0..1) or "#rrggbb", "#rrggbbaa"
//   enumeration                  the value's name: "Linear"
//   list, record                 [ ... ], { "field": value, ... }
//   object reference             {"ref": "Canvas/Timer"}, {"template": "TrafficCar"} or null
//   component reference          the same, optionally with "component": "Text"
//   asset                        its name: "horn", or null
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/scene/json_document.h"
#include "engine/scene/scene_problem.h"

namespace engine {

class FieldReader final : public FieldVisitor {
 public:
  /// What the reader needs from the file being built.
  class Context {
   public:
    virtual ~Context() = default;
    /// The object at `path` ("Canvas/Timer", names from a root of the file), or null.
    virtual GameObject* FindObject(std::string_view path) = 0;
    /// The prototype of template `name`; null after reporting why at `node`.
    virtual GameObject* FindTemplate(std::string_view name, const Json& node, const std::string& field) = 0;
    /// Records a problem with `node`, the value of `field` ("Text.color").
    virtual void Report(const Json& node, const std::string& field, std::string message) = 0;
  };

  /// Reads `fields` (a JSON object) into a component of type `typeName`; the keys in
  /// `reserved` are not fields (the "type" of a component entry).
  FieldReader(Context& context, const Json& fields, std::string typeName, std::vector<std::string> reserved = {});

  /// Reports the keys of the top object that no field took. Call after visiting.
  void Finish();

  void Value(std::string_view name, int& v) override;
  void Value(std::string_view name, float& v) override;
  void Value(std::string_view name, bool& v) override;
  void Value(std::string_view name, std::string& v) override;
  void Value(std::string_view name, Vec2& v) override;
  void Value(std::string_view name, Vec3& v) override;
  void Value(std::string_view name, Quat& v) override;
  void Value(std::string_view name, Color& v) override;
  void Enum(std::string_view name, int& v, std::span<const std::string_view> names) override;
  void ObjectRef(std::string_view name, Ref<GameObject>& v) override;
  void ComponentRef(std::string_view name, Ref<Component>& v, const TypeInfo& type) override;
  void AssetRef(std::string_view name, std::shared_ptr<Asset>& v, std::string_view kind) override;
  bool BeginRecord(std::string_view name, RecordKind kind) override;
  void EndRecord() override;
  std::size_t BeginList(std::string_view name, std::size_t size) override;
  void EndList() override;
  /// Reports `why` at the value of `name` in the record being read.
  void Refuse(std::string_view name, std::string_view why) override;

 private:
  // What a method binding's record has read so far; it is checked when the record ends.
  struct Binding {
    GameObject* target = nullptr;
    bool targetGiven = false;
    std::string component;
    std::string method;
    int arg = 0;
    const Json* argNode = nullptr;
    bool argUnclear = false;  // several argument keys and no "arg" (already reported)
  };
  struct Frame {
    Frame(const Json* j, std::string p, std::vector<std::string> k = {})
        : json(j), place(std::move(p)), known(std::move(k)) {}
    const Json* json;  // null: absent from the file, nothing inside is read
    std::string place;
    std::vector<std::string> known;
    bool isBinding = false;
    Binding binding;
  };

  const Json* Lookup(std::string_view name);
  std::string PlaceOf(std::string_view name) const;
  void Problem(const Json& node, std::string_view name, std::string message);
  void ReportUnknownKeys(const Frame& frame, std::size_t reservedCount);
  // The object a reference value names; false after reporting when it names none.
  bool ReadTarget(const Json& j, std::string_view name, bool allowComponent, GameObject*& out,
                  std::string& componentName);
  void CheckBinding(const Frame& frame);

  Context& context_;
  std::vector<Frame> frames_;
  std::size_t reservedCount_;
};

}  // namespace engine
