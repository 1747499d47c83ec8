/*
 * Keeps the name table of component types and answers questions about a type by following its
 * `base` links. Method lookups and `IsA` climb from the derived type towards the root, while field
 * visits start at the root. `ConvertArg` fits a loosely typed argument to the kind a method
 * declares. The registry stores pointers only, so a registered `TypeInfo` must outlive it.
 */
#include "engine/script/reflection.h"

#include "engine/core/component.h"
#include "engine/core/log.h"

namespace engine {

bool ConvertArg(const MethodArg& arg, ArgKind kind, MethodArg& out) {
  switch (kind) {
    case ArgKind::None:
      // `out` is reset even when the result is false; the other failing cases leave it untouched.
      out = std::monostate{};
      return std::holds_alternative<std::monostate>(arg);
    case ArgKind::Int:
      if (!std::holds_alternative<int>(arg)) return false;
      out = arg;
      return true;
    case ArgKind::Float:
      // Widening goes one way: int 3 becomes 3.0f here, but 3.0f offered for `Int` is refused.
      if (const int* i = std::get_if<int>(&arg)) {
        out = static_cast<float>(*i);
        return true;
      }
      if (!std::holds_alternative<float>(arg)) return false;
      out = arg;
      return true;
    case ArgKind::Bool:
      if (!std::holds_alternative<bool>(arg)) return false;
      out = arg;
      return true;
    case ArgKind::String:
      if (!std::holds_alternative<std::string>(arg)) return false;
      out = arg;
      return true;
    case ArgKind::Object:
      if (!std::holds_alternative<Ref<GameObject>>(arg)) return false;
      out = arg;
      return true;
  }
  return false;
}

const char* ArgKindName(ArgKind kind) {
  switch (kind) {
    case ArgKind::None: return "no argument";
    case ArgKind::Int: return "an int";
    case ArgKind::Float: return "a float";
    case ArgKind::Bool: return "a bool";
    case ArgKind::String: return "a string";
    case ArgKind::Object: return "an object";
  }
  return "?";
}

// `c` must be of this type or derived from it, because registered fields downcast it unchecked.
void TypeInfo::VisitFields(Component& c, FieldVisitor& v) const {
  if (base != nullptr) base->VisitFields(c, v);
  for (const auto& field : fields) field(c, v);
}

// The nearest type wins, so a derived registration hides a base's method of the same name.
const MethodInfo* TypeInfo::FindMethod(std::string_view methodName) const {
  for (const TypeInfo* t = this; t != nullptr; t = t->base) {
    if (auto it = t->methods.find(methodName); it != t->methods.end()) return &it->second;
  }
  return nullptr;
}

const MethodInfo* TypeInfo::FindMethodByPointer(std::string_view pointerKey) const {
  for (const TypeInfo* t = this; t != nullptr; t = t->base) {
    for (const auto& [name, method] : t->methods) {
      if (method.pointerKey == pointerKey) return &method;
    }
  }
  return nullptr;
}

// Compares addresses, so it relies on one `TypeInfo` object per type.
bool TypeInfo::IsA(const TypeInfo& other) const {
  for (const TypeInfo* t = this; t != nullptr; t = t->base) {
    if (t == &other) return true;
  }
  return false;
}

TypeRegistry& TypeRegistry::Get() {
  // Built on first use, since registrations run during static initialization, whose order across
  // source files is not fixed.
  static TypeRegistry registry;
  return registry;
}

void TypeRegistry::Add(const TypeInfo& type) {
  auto [it, inserted] = types_.emplace(type.name, &type);
  // On a name clash the first type stays; adding the same one twice is silent.
  if (!inserted && it->second != &type) {
    LogError("two component types are registered as '" + type.name + "'");
  }
}

const TypeInfo* TypeRegistry::Find(std::string_view name) const {
  auto it = types_.find(name);
  return it != types_.end() ? it->second : nullptr;
}

}  // namespace engine
