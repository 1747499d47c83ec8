// A method bound by name in a scene file: a button's clicked, pressed and released
// events and an animation's events call one of these.
#pragma once

#include <string>
#include <string_view>

#include "engine/script/reflection.h"

namespace engine {

template <>
struct EnumNames<ArgKind> {
  static constexpr std::string_view names[] = {"None", "Int", "Float", "Bool", "String", "Object"};
};

struct MethodBinding {
  static constexpr RecordKind kRecordKind = RecordKind::Binding;

  /// The object whose component receives the call.
  Ref<GameObject> target;
  /// Type name of the receiving component; empty means every component of the target
  /// that has the method.
  std::string component;
  std::string method;
  /// Which of the argument fields below is passed.
  ArgKind arg = ArgKind::None;
  int intArg = 0;
  float floatArg = 0;
  bool boolArg = false;
  std::string stringArg;
  Ref<GameObject> objectArg;

  /// The argument as the call passes it.
  MethodArg Argument() const;
  /// Calls the method; a missing target or method is logged, never a crash.
  void Invoke() const;

  void VisitFields(FieldVisitor& v) {
    VisitField(v, "target", target);
    VisitField(v, "component", component);
    VisitField(v, "method", method);
    VisitField(v, "arg", arg);
    VisitField(v, "int", intArg);
    VisitField(v, "float", floatArg);
    VisitField(v, "bool", boolArg);
    VisitField(v, "string", stringArg);
    VisitField(v, "object", objectArg);
  }
};

}  // namespace engine
