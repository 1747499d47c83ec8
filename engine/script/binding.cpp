/*
 * Calls a method by name on the components of a target object, passing the one argument field that
 * `arg` selects.
 */
#include "engine/script/binding.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"

namespace engine {

MethodArg MethodBinding::Argument() const {
  switch (arg) {
    case ArgKind::None: return std::monostate{};
    case ArgKind::Int: return intArg;
    case ArgKind::Float: return floatArg;
    case ArgKind::Bool: return boolArg;
    case ArgKind::String: return stringArg;
    case ArgKind::Object: return objectArg;
  }
  // Reached only when `arg` holds none of the values above; the call then has no argument.
  return std::monostate{};
}

void MethodBinding::Invoke() const {
  GameObject* obj = target.get();
  if (obj == nullptr) {
    LogWarning("a binding of '" + method + "' has no target object (missing or destroyed)");
    return;
  }
  bool called = false;
  // Goes by index and reads the size each round, because a called method may add components and so
  // invalidate an iterator.
  for (std::size_t i = 0; i < obj->components().size(); ++i) {
    Component* c = obj->components()[i].get();
    if (!c->alive()) continue;
    const TypeInfo& t = c->type();
    if (!component.empty() && t.name != component) continue;
    if (t.FindMethod(method) == nullptr) continue;
    c->CallMethod(method, Argument());
    called = true;
    // A named type stops at its first live component with the method; otherwise all that have it
    // are called.
    if (!component.empty()) break;
  }
  if (!called) {
    LogError("binding: no component" + (component.empty() ? std::string() : " '" + component + "'") +
             " on '" + obj->name + "' has a method '" + method + "'");
  }
}

}  // namespace engine
