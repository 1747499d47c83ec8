// Builds the objects of one scene or template file into detached trees, in steps, so
// that a background load can spread the work over several frames.
//
// A scene file is {"objects": [object, ...]}; a template file is one object. An object:
//   {"name": "Timer", "tag": "Untagged", "layer": 0, "active": true,
//    "position": [x, y, z], "rotation": [x, y, z] (Euler degrees), "scale": [x, y, z] or s,
//    "components": [{"type": "Text", "text": "0:00", ...}, ...],
//    "children": [object, ...]}
// A placement of a template is an object with "template": "Name"; its other keys change
// the copy (see docs/scene-format.md):
//   {"template": "TrafficCar", "name": "Car 1", "position": [4, 0, 0],
//    "TrafficCar": {"speed": 12},                       fields of a component of the copy
//    "overrides": {"Body/Lights": {"active": false}},   objects inside the copy, by path
//    "components": [...], "children": [...]}            added to the copy
//
// The work runs in two passes: first every object and component is made (names,
// placement, template copies), then every field is read, so that references may point
// anywhere in the file, ahead or behind. Every problem is collected; a file with any
// problem yields no objects.
#pragma once

#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/scene/field_reader.h"
#include "engine/scene/json_document.h"
#include "engine/scene/scene_problem.h"
#include "engine/scene/template_library.h"

namespace engine {

class SceneBuild final : private FieldReader::Context {
 public:
  enum class Kind { Scene, Template };

  /// Prepares to build `text`, named `file` in messages. A template's root object is
  /// named `templateName` unless the file names it.
  SceneBuild(TemplateLibrary& templates, std::string file, std::string text, Kind kind = Kind::Scene,
             std::string templateName = {});
  ~SceneBuild() override;
  SceneBuild(const SceneBuild&) = delete;
  SceneBuild& operator=(const SceneBuild&) = delete;

  /// Does up to `budget` units of work (an object made or a component's fields read;
  /// reading the JSON is one whole step); true once the build has finished.
  bool Step(int budget);
  /// Runs to the end; true when the file had no problem.
  bool Run();

  bool finished() const { return phase_ == Phase::Done; }
  /// Finished without a problem.
  bool ok() const { return finished() && problems_.empty(); }
  /// Share of the work done, 0 to 1.
  float progress() const;
  const SceneProblems& problems() const { return problems_; }
  const std::string& file() const { return file_; }
  /// Objects made so far, copies of templates counted object by object.
  std::size_t objectsBuilt() const { return objectsBuilt_; }

  /// The root objects, detached, in file order (empty unless ok).
  std::vector<std::unique_ptr<GameObject>> TakeRoots();
  /// The one root object of a template (null unless ok).
  std::unique_ptr<GameObject> TakeRoot();

 private:
  enum class Phase { Parse, Objects, Fields, Done };
  enum class EditKind { Object, Placement, Override };
  struct PendingObject {
    const Json* node;
    GameObject* parent;  // null for a root of the file
    std::string defaultName;
  };
  struct FieldJob {
    Component* component;
    const Json* fields;
    bool entry;  // a component entry, whose "type" key is not a field
  };

  void Parse();
  void BuildObject(const PendingObject& pending);
  std::unique_ptr<GameObject> PlaceTemplate(const Json& nameNode);
  // Counts `count` more objects; false, with the problem reported at `node` and the
  // build stopped, once the file makes more than TemplateLibrary::kMaxObjects.
  bool CountBuilt(std::size_t count, const Json& node);
  void ApplyEdit(const Json& node, GameObject& object, EditKind kind, std::vector<PendingObject>& children);
  void AddComponent(const Json& entry, GameObject& object);
  void OverrideComponent(const std::string& typeName, const Json& fields, GameObject& object);
  void ReadFields(const FieldJob& job);
  void Finish();
  // Reports the problems of a template that could not be used here, once per file.
  void ReportTemplate(const TemplateLibrary::Lookup& found, std::string_view name, const Json& node,
                      const std::string& field);

  void AddProblem(SceneProblem problem);
  void ReportAt(const Json& node, std::string object, std::string field, std::string message);
  std::string PathOf(const GameObject& object) const;

  // FieldReader::Context
  GameObject* FindObject(std::string_view path) override;
  GameObject* FindTemplate(std::string_view name, const Json& node, const std::string& field) override;
  void Report(const Json& node, const std::string& field, std::string message) override;

  TemplateLibrary& templates_;
  std::string file_;
  std::string text_;
  Kind kind_;
  std::string templateName_;
  Phase phase_ = Phase::Parse;
  std::unique_ptr<JsonDocument> doc_;
  std::vector<PendingObject> pending_;  // a stack: the next object to make is at the back
  std::size_t objectsTotal_ = 0;
  std::size_t objectsMade_ = 0;
  std::size_t objectsBuilt_ = 0;
  std::vector<FieldJob> jobs_;
  std::size_t jobsDone_ = 0;
  std::vector<std::unique_ptr<GameObject>> roots_;
  SceneProblems problems_;
  std::unordered_set<std::string> reported_;
  std::string currentObject_;  // path of the object being read, for messages
};

}  // namespace engine
