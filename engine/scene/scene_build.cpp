/*
 * Turns the text of a scene or template into detached object trees in phases: parse, make objects,
 * read fields, done. Making objects works off a stack of JSON nodes, attaches what it makes to a
 * parent or to the roots, and queues a job for component fields the file gives. Those jobs run
 * only once the stack is empty, so references can find objects from the whole file. Stack and jobs
 * hold raw pointers into the parsed document and the trees, which must stay alive until the build
 * finishes. One problem is enough to discard the roots.
 */
#include "engine/scene/scene_build.h"

#include <algorithm>
#include <climits>

namespace engine {
namespace {

// Used for messages and suggestions only. The chain of tests in ApplyEdit decides which keys are
// accepted, so a new key belongs in both places.
const std::vector<std::string> kObjectKeys = {"name",  "tag",        "layer",   "active", "position",
                                              "rotation", "scale", "components", "children"};

std::string Listed(const std::vector<std::string>& names) {
  std::string out;
  for (const auto& n : names) out += (out.empty() ? "" : ", ") + n;
  return out;
}

// An estimate of the objects a node makes, for the progress of a load.
std::size_t CountObjects(const Json& node) {
  // The node itself counts as one, even when it is not an object. A node with two children, one of
  // which has a child of its own, gives 4. Copies of templates are not opened, and children added
  // under "overrides" are not seen.
  std::size_t n = 1;
  if (!node.is_object()) return n;
  if (auto it = node.find("children"); it != node.end() && it->is_array()) {
    for (const Json& child : *it) n += CountObjects(child);
  }
  return n;
}

std::string ChildPath(const std::string& parentPath, const std::string& name) {
  return parentPath.empty() ? name : parentPath + "/" + name;
}

}  // namespace

SceneBuild::SceneBuild(TemplateLibrary& templates, std::string file, std::string text, Kind kind,
                       std::string templateName)
    : templates_(templates),
      file_(std::move(file)),
      text_(std::move(text)),
      kind_(kind),
      templateName_(std::move(templateName)) {}

SceneBuild::~SceneBuild() = default;

bool SceneBuild::Run() {
  // Parsing ends its Step whatever the budget, so a file that parses takes at least two calls.
  while (!Step(INT_MAX)) {
  }
  return ok();
}

bool SceneBuild::Step(int budget) {
  try {
    if (phase_ == Phase::Parse) {
      Parse();
      return finished();
    }
    int done = 0;
    while (phase_ != Phase::Done) {
      // Phase changes are tested before the budget and cost nothing. With a budget of 2 and two
      // jobs left, both are read and the build still finishes in the same call.
      if (phase_ == Phase::Objects && pending_.empty()) {
        phase_ = Phase::Fields;
      } else if (phase_ == Phase::Fields && jobsDone_ == jobs_.size()) {
        Finish();
      } else if (done >= budget) {
        break;
      } else if (phase_ == Phase::Objects) {
        // Moved out before the call, because BuildObject pushes children onto the same vector, and
        // may clear it, which would leave a reference to its last element dangling.
        PendingObject next = std::move(pending_.back());
        pending_.pop_back();
        BuildObject(next);
        ++objectsMade_;
        ++done;
      } else {
        ReadFields(jobs_[jobsDone_++]);
        ++done;
      }
    }
  } catch (const std::exception& e) {
    // Components are written by many hands; whatever one throws while being made or
    // filled in, the load fails with a message instead of taking the game down.
    AddProblem({file_, 0, currentObject_, "", std::string("internal error while loading: ") + e.what()});
    // Comes after the problem is added, since Finish drops the roots only when it finds one
    // recorded.
    Finish();
  }
  return finished();
}

float SceneBuild::progress() const {
  // Objects take the share from 0.1 to 0.55 and fields the rest: 5 of 10 objects made gives 0.1 +
  // 0.45 * 0.5 = 0.325. The min is needed because the total is an estimate, and children added by
  // overrides can push the count past it.
  switch (phase_) {
    case Phase::Parse:
      return 0.0f;
    case Phase::Objects:
      return 0.1f + 0.45f * std::min(1.0f, static_cast<float>(objectsMade_) /
                                               static_cast<float>(std::max<std::size_t>(objectsTotal_, 1)));
    case Phase::Fields:
      return 0.55f + 0.45f * (jobs_.empty() ? 1.0f : static_cast<float>(jobsDone_) / static_cast<float>(jobs_.size()));
    case Phase::Done:
      break;
  }
  return 1.0f;
}

std::vector<std::unique_ptr<GameObject>> SceneBuild::TakeRoots() {
  // Ownership passes to the caller, so the roots can be taken once.
  if (!ok()) return {};
  return std::move(roots_);
}

std::unique_ptr<GameObject> SceneBuild::TakeRoot() {
  if (!ok() || roots_.empty()) return nullptr;
  // Leaves a null pointer at the front, so a second call returns null.
  return std::move(roots_.front());
}

void SceneBuild::Parse() {
  doc_ = std::make_unique<JsonDocument>(text_);
  // Swapping with an empty string gives the memory back, which clear() need not do.
  std::string().swap(text_);
  // Set before the checks below, so that those which report and return need no Finish of their
  // own: with nothing pending and no jobs, the next Step runs through to it.
  phase_ = Phase::Objects;
  if (!doc_->ok()) {
    AddProblem({file_, doc_->errorLine(), "", "", doc_->errorMessage()});
    Finish();
    return;
  }
  const Json& root = doc_->root();
  if (kind_ == Kind::Template) {
    if (!root.is_object()) {
      ReportAt(root, "", "", "expected a template: one object {\"name\": ..., \"components\": [...], ...}");
      return;
    }
    pending_.push_back({&root, nullptr, templateName_});
    objectsTotal_ = CountObjects(root);
    return;
  }
  if (!root.is_object()) {
    ReportAt(root, "", "", R"(expected a scene: {"objects": [...]})");
    return;
  }
  const Json* objects = nullptr;
  for (const auto& item : root.items()) {
    if (item.key() == "objects") {
      objects = &item.value();
    } else {
      // Reading goes on after an unknown key, so that one load reports them all along with the
      // problems of the objects.
      ReportAt(item.value(), "", "", "unknown key " + Quoted(item.key()) + R"( at the top of a scene; a scene is {"objects": [...]})");
    }
  }
  if (objects == nullptr || !objects->is_array()) {
    ReportAt(objects != nullptr ? *objects : root, "", "", R"(a scene needs "objects": [...], its root objects)");
    return;
  }
  // Pushed last to first, because objects are taken from the back: for [A, B, C] the stack is C,
  // B, A, and A is made first.
  for (std::size_t i = objects->size(); i-- > 0;) {
    pending_.push_back({&(*objects)[i], nullptr, {}});
    objectsTotal_ += CountObjects((*objects)[i]);
  }
}

// Makes the object of one node, either new or as a copy of a template, applies the node's keys to
// it, hangs it in the tree and pushes its children for later steps. An object that cannot be made
// is dropped with its children, which are then never looked at.
void SceneBuild::BuildObject(const PendingObject& pending) {
  const Json& node = *pending.node;
  std::string parentPath = pending.parent != nullptr ? PathOf(*pending.parent) : std::string();
  const Json* templateNode = nullptr;
  // The name the object gets: the file's, else its default (a template's root is named
  // after its template), else a copy's own name or "GameObject".
  std::string name = pending.defaultName;
  if (node.is_object()) {
    if (auto it = node.find("template"); it != node.end()) templateNode = &*it;
    if (auto it = node.find("name"); it != node.end() && it->is_string()) name = it->get<std::string>();
  }
  bool named = !name.empty();
  // Without a name from the file or a default, a copy keeps the name its template gave it. The
  // template's name then only stands in for messages until the copy exists.
  if (!named) {
    name = templateNode != nullptr && templateNode->is_string() ? templateNode->get<std::string>() : "GameObject";
  }
  currentObject_ = ChildPath(parentPath, name);
  if (!node.is_object()) {
    ReportAt(node, parentPath, pending.parent != nullptr ? "children" : "objects",
             "expected an object {\"name\": ..., ...}, got " + DescribeJson(node));
    return;
  }

  // Filled by the placement and by its overrides alike, and pushed only at the end, once the
  // object has its place in the tree.
  std::vector<PendingObject> children;
  std::unique_ptr<GameObject> object;
  if (templateNode != nullptr) {
    object = PlaceTemplate(*templateNode);
    if (!object) return;
    // Covers the default name as well, which ApplyEdit would not set because it is not a key of
    // the node.
    if (named) object->name = name;
    currentObject_ = ChildPath(parentPath, object->name);
    ApplyEdit(node, *object, EditKind::Placement, children);
    if (auto it = node.find("overrides"); it != node.end()) {
      if (!it->is_object()) {
        ReportAt(*it, currentObject_, "overrides", R"(expected {"path/in/template": {...}, ...})");
      } else {
        // currentObject_ moves to the target of each override for the messages, so the path of the
        // copy is kept here to build on and to restore.
        std::string placed = currentObject_;
        for (const auto& item : it->items()) {
          // Looked up in the copy as it stands. Children that this file adds are still waiting in
          // the list, so an override cannot reach them.
          GameObject* target = object->Find(item.key());
          if (target == nullptr) {
            ReportAt(item.value(), placed, "overrides",
                     "the copy of template " + Quoted(templateNode->get<std::string>()) + " has no object " +
                         Quoted(item.key()));
            continue;
          }
          currentObject_ = placed + "/" + item.key();
          if (!item.value().is_object()) {
            ReportAt(item.value(), currentObject_, "", "expected the changes to make {\"active\": false, ...}");
          } else {
            ApplyEdit(item.value(), *target, EditKind::Override, children);
          }
        }
        currentObject_ = placed;
      }
    }
  } else {
    // Past the limit the stack has just been cleared, so returning here also keeps this node's
    // children from being pushed onto it.
    if (!CountBuilt(1, node)) return;
    object = GameObject::Create(name);
    ApplyEdit(node, *object, EditKind::Object, children);
  }

  // Attached before its children are made, so that PathOf can climb from them to the root. Moving
  // the pointer does not move the object, so the parent pointers in the list stay valid.
  if (pending.parent != nullptr) {
    pending.parent->AddChild(std::move(object));
  } else {
    roots_.push_back(std::move(object));
  }
  // Reversed so that the first child ends up at the back. For children C1 and C2 it pushes C2,
  // then C1, so C1 and its whole subtree are made before C2.
  for (auto it = children.rbegin(); it != children.rend(); ++it) pending_.push_back(*it);
}

std::unique_ptr<GameObject> SceneBuild::PlaceTemplate(const Json& nameNode) {
  if (!nameNode.is_string()) {
    ReportAt(nameNode, currentObject_, "template", "expected a template name, got " + DescribeJson(nameNode));
    return nullptr;
  }
  std::string name = nameNode.get<std::string>();
  TemplateLibrary::Lookup found = templates_.Find(name);
  if (found.prototype == nullptr) {
    ReportTemplate(found, name, nameNode, "template");
    return nullptr;
  }
  // The whole copy is counted before it is cloned, so one that would pass the limit is never made.
  // For the budget of Step it is still a single object.
  if (!CountBuilt(found.objects, nameNode)) return nullptr;
  return found.prototype->Clone();
}

bool SceneBuild::CountBuilt(std::size_t count, const Json& node) {
  // Counts every object in the trees, unlike objectsMade_, which counts nodes worked through:
  // placing a template of 50 objects adds 50 here and 1 there.
  objectsBuilt_ += count;
  if (objectsBuilt_ <= TemplateLibrary::kMaxObjects) return true;
  ReportAt(node, currentObject_, "",
           std::string(kind_ == Kind::Template ? "a copy of this template" : "this scene") + " would be made of more than " +
               std::to_string(TemplateLibrary::kMaxObjects) + " objects");
  // Emptying both queues is what stops the build: Step finds nothing left and goes on to Finish.
  // jobsDone_ has to go back to 0 with them, because Step waits for it to equal the number of
  // jobs.
  pending_.clear();
  jobs_.clear();
  jobsDone_ = 0;
  return false;
}

void SceneBuild::ReportTemplate(const TemplateLibrary::Lookup& found, std::string_view name, const Json& node,
                                const std::string& field) {
  if (!found.tooDeep.empty()) {
    ReportAt(node, currentObject_, field, found.tooDeep);
  } else if (!found.cycle.empty()) {
    std::string chain;
    for (const auto& t : found.cycle) chain += (chain.empty() ? "" : " -> ") + t;
    ReportAt(node, currentObject_, field, "template " + Quoted(name) + " is used inside itself: " + chain);
  } else if (!found.missing.empty()) {
    ReportAt(node, currentObject_, field, "unknown template " + Quoted(name) + ": " + found.missing);
  } else if (found.problems != nullptr) {
    // The template's own problems keep their own file and line. AddProblem drops those already
    // passed on by an earlier use.
    for (const SceneProblem& p : *found.problems) AddProblem(p);
    // Keyed by template name and not by message, so a broken template placed ten times is reported
    // at its first use only.
    if (reported_.insert("template " + std::string(name)).second) {
      ReportAt(node, currentObject_, field,
               "template " + Quoted(name) + " cannot be used: its file " + TemplateLibrary::FileOf(name) +
                   " has problems");
    }
  }
}

// Applies only the keys that are present and leaves the rest of the object as it was, which lets
// one function serve new objects, copies and objects inside a copy. Transforms and flags change at
// once; component fields are queued as jobs, and children are only listed for the caller.
void SceneBuild::ApplyEdit(const Json& node, GameObject& object, EditKind kind, std::vector<PendingObject>& children) {
  FieldReader keys(*this, node, "");
  Transform& t = object.transform();
  for (const auto& item : node.items()) {
    const std::string& key = item.key();
    const Json& value = item.value();
    if (key == "name") {
      // Read into a local first, so that a refused name does not reach the object.
      std::string name = object.name;
      keys.Value("name", name);
      // FindObject cuts a path at its first '/', so an object whose name held one could not be
      // found.
      if (name.empty() || name.find('/') != std::string::npos) {
        ReportAt(value, currentObject_, "name", "a name cannot be empty or contain '/', which separates the names of a path");
      } else {
        object.name = name;
      }
    } else if (key == "tag") {
      keys.Value("tag", object.tag);
    } else if (key == "layer") {
      int layer = object.layer;
      keys.Value("layer", layer);
      // Checked on the local: a layer of 32 is reported and the object keeps the one it had.
      if (layer < 0 || layer > 31) {
        ReportAt(value, currentObject_, "layer", "expected a layer from 0 to 31, got " + DescribeJson(value));
      } else {
        object.layer = layer;
      }
    } else if (key == "active") {
      bool active = object.activeSelf();
      keys.Value("active", active);
      object.SetActive(active);
    } else if (key == "position") {
      Vec3 p = t.localPosition();
      keys.Value("position", p);
      t.SetLocalPosition(p);
    } else if (key == "rotation") {
      Quat r = t.localRotation();
      keys.Value("rotation", r);
      t.SetLocalRotation(r);
    } else if (key == "scale") {
      Vec3 s = t.localScale();
      // A single number scales evenly, so 2 becomes {2, 2, 2}. With a value of another type, the
      // current scale is simply set again.
      if (value.is_number()) {
        float uniform = 1;
        keys.Value("scale", uniform);
        s = {uniform, uniform, uniform};
      } else if (value.is_array()) {
        keys.Value("scale", s);
      } else {
        ReportAt(value, currentObject_, "scale", "expected a number or [x, y, z], got " + DescribeJson(value));
      }
      t.SetLocalScale(s);
    } else if (key == "components") {
      if (!value.is_array()) {
        ReportAt(value, currentObject_, "components", R"(expected a list [{"type": "Name", ...}, ...])");
        continue;
      }
      for (const Json& entry : value) AddComponent(entry, object);
    } else if (key == "children") {
      if (!value.is_array()) {
        ReportAt(value, currentObject_, "children", "expected a list of objects [...]");
        continue;
      }
      for (const Json& child : value) children.push_back({&child, &object, {}});
    } else if (kind == EditKind::Placement && (key == "template" || key == "overrides")) {
      continue;
    } else if (kind != EditKind::Object && TypeRegistry::Get().Find(key) != nullptr) {
      OverrideComponent(key, value, object);
    } else {
      std::vector<std::string> candidates = kObjectKeys;
      if (kind == EditKind::Placement) {
        candidates.push_back("template");
        candidates.push_back("overrides");
      }
      std::string message = "unknown key " + Quoted(key);
      // A known type on a plain object is a component written in the wrong place, so the message
      // shows the right form instead of guessing at a spelling.
      if (kind == EditKind::Object && TypeRegistry::Get().Find(key) != nullptr) {
        message += R"(; components go in "components": [{"type": ")" + key + R"(", ...}])";
      } else {
        if (kind != EditKind::Object) {
          for (const auto& c : object.components()) candidates.push_back(c->type().name);
        }
        if (std::string close = ClosestName(key, candidates); !close.empty()) {
          message += "; did you mean " + Quoted(close) + "?";
        } else {
          message += kind == EditKind::Object ? "; an object has: " + Listed(kObjectKeys)
                                              : "; expected an object key (" + Listed(kObjectKeys) +
                                                    ") or the type of one of its components";
        }
      }
      ReportAt(value, currentObject_, "", message);
    }
  }
}

void SceneBuild::AddComponent(const Json& entry, GameObject& object) {
  if (!entry.is_object()) {
    ReportAt(entry, currentObject_, "components",
             R"(expected a component {"type": "Name", ...its fields}, got )" + DescribeJson(entry));
    return;
  }
  auto typeNode = entry.find("type");
  if (typeNode == entry.end() || !typeNode->is_string()) {
    ReportAt(typeNode == entry.end() ? entry : *typeNode, currentObject_, "components",
             R"(a component needs its "type": "Name")");
    return;
  }
  std::string typeName = typeNode->get<std::string>();
  const TypeInfo* type = TypeRegistry::Get().Find(typeName);
  if (type == nullptr) {
    std::vector<std::string> names;
    for (const auto& registered : TypeRegistry::Get().all()) names.push_back(registered.first);
    std::string message = "unknown component type " + Quoted(typeName);
    if (std::string close = ClosestName(typeName, names); !close.empty()) message += "; did you mean " + Quoted(close) + "?";
    ReportAt(*typeNode, currentObject_, "components", message);
    return;
  }
  if (!type->create) {
    ReportAt(*typeNode, currentObject_, "components",
             "component type " + Quoted(typeName) + " cannot be made from a file (it is abstract or needs arguments)");
    return;
  }
  // Placing a template clones its prototype, so its components must be able to clone too. A
  // scene's objects are built directly and do not need this.
  if (kind_ == Kind::Template && !type->clone) {
    ReportAt(*typeNode, currentObject_, "components",
             "component type " + Quoted(typeName) + " cannot be copied, so a template cannot hold it");
    return;
  }
  // The object owns the component; the job keeps a plain pointer to it and to the entry, both of
  // which last until Finish.
  Component* component = object.AddComponent(type->create());
  jobs_.push_back({component, &entry, true});
}

void SceneBuild::OverrideComponent(const std::string& typeName, const Json& fields, GameObject& object) {
  // Not checked for null, because ApplyEdit calls this only for a registered type name.
  const TypeInfo* type = TypeRegistry::Get().Find(typeName);
  Component* target = nullptr;
  for (const auto& c : object.components()) {
    if (c->type().name == typeName) {
      target = c.get();
      break;
    }
  }
  // Only when no component has exactly this type is the first one that IsA it taken, so the name
  // of a base type can reach a derived component.
  for (std::size_t i = 0; target == nullptr && i < object.components().size(); ++i) {
    if (object.components()[i]->type().IsA(*type)) target = object.components()[i].get();
  }
  if (target == nullptr) {
    ReportAt(fields, currentObject_, typeName, Quoted(object.name) + " has no " + typeName + " component to change");
    return;
  }
  if (!fields.is_object()) {
    ReportAt(fields, currentObject_, typeName, "expected the fields to change {...}, got " + DescribeJson(fields));
    return;
  }
  jobs_.push_back({target, &fields, false});
}

void SceneBuild::ReadFields(const FieldJob& job) {
  // The first pass left this at the last object it made. It is set before the reader runs because
  // Report takes the object's path from here.
  currentObject_ = PathOf(job.component->gameObject());
  const TypeInfo& type = job.component->type();
  FieldReader reader(*this, *job.fields, type.name,
                     job.entry ? std::vector<std::string>{"type"} : std::vector<std::string>{});
  // The type hands its fields to the reader, which comes back through the Context methods below to
  // resolve references and report problems.
  type.VisitFields(*job.component, reader);
  reader.Finish();
}

void SceneBuild::Finish() {
  // Roots own their subtrees, so this destroys whatever was built.
  if (!problems_.empty()) roots_.clear();
  jobs_.clear();
  pending_.clear();
  doc_.reset();
  phase_ = Phase::Done;
}

void SceneBuild::AddProblem(SceneProblem problem) {
  // The same text is kept once. The key is built before the problem is moved from.
  if (reported_.insert(problem.ToString()).second) problems_.push_back(std::move(problem));
}

void SceneBuild::ReportAt(const Json& node, std::string object, std::string field, std::string message) {
  AddProblem({file_, doc_ ? doc_->LineOf(node) : 0, std::move(object), std::move(field), std::move(message)});
}

// Climbs from the object and puts each parent in front: Lights, then Body/Lights, then
// Car/Body/Lights.
std::string SceneBuild::PathOf(const GameObject& object) const {
  std::string path = object.name;
  for (const GameObject* p = object.parent(); p != nullptr; p = p->parent()) path = p->name + "/" + path;
  return path;
}

GameObject* SceneBuild::FindObject(std::string_view path) {
  std::size_t slash = path.find('/');
  std::string_view head = path.substr(0, slash);
  // Roots may share a name, so the search goes on when the first match lacks the rest of the path.
  // "Car/Body" asks each root named Car for "Body" and returns the first one found.
  for (const auto& root : roots_) {
    if (root->name != head) continue;
    if (slash == std::string_view::npos) return root.get();
    if (GameObject* found = root->Find(path.substr(slash + 1))) return found;
  }
  return nullptr;
}

GameObject* SceneBuild::FindTemplate(std::string_view name, const Json& node, const std::string& field) {
  TemplateLibrary::Lookup found = templates_.Find(name);
  // Hands out the library's prototype itself, where PlaceTemplate clones it, so nothing is added
  // to the object count.
  if (found.prototype != nullptr) return found.prototype;
  ReportTemplate(found, name, node, field);
  return nullptr;
}

void SceneBuild::Report(const Json& node, const std::string& field, std::string message) {
  ReportAt(node, currentObject_, field, std::move(message));
}

}  // namespace engine
