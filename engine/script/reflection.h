// Reflection: each component type registers its fields and its public methods once,
// next to the class. One registry serves scene files (fields), copies of objects
// (fields holding references), calls by name, messages and button bindings (methods).
//
// In the class:           LIMO_COMPONENT(HealthBar, engine::Behaviour)
// In its .cpp file:       LIMO_REGISTER(HealthBar)
//                         void HealthBar::Reflect(engine::TypeBuilder<HealthBar>& t) {
//                           t.Field("maxHealth", &HealthBar::maxHealth)
//                            .Method("SetHeath", &HealthBar::SetHeath);
//                         }
#pragma once

#include <concepts>
#include <functional>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <variant>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/object.h"

namespace engine {

class Component;
class GameObject;
struct TypeInfo;

/// Something loaded by name from the content folder: a sound clip, a sprite, a material,
/// a font. Each kind derives from this and names itself in `kAssetKind`.
class Asset {
 public:
  virtual ~Asset() = default;
  std::string name;
  /// The kind's name as scene files write it ("clip", "sprite", "material", ...).
  virtual std::string_view kind() const = 0;
};

/// What a nested record is to the visitor. A binding (a method called by name with its
/// target and argument) is checked against its target once read; any other record is a
/// plain group of fields, whatever its fields are called.
enum class RecordKind { Plain, Binding };

/// Walks the registered fields of a component (or a nested record) and hands each one
/// to the visitor by reference: the scene loader writes them, the copier remaps the
/// references among them, a dumper reads them.
class FieldVisitor {
 public:
  virtual ~FieldVisitor() = default;
  virtual void Value(std::string_view name, int& v) = 0;
  virtual void Value(std::string_view name, float& v) = 0;
  virtual void Value(std::string_view name, bool& v) = 0;
  virtual void Value(std::string_view name, std::string& v) = 0;
  virtual void Value(std::string_view name, Vec2& v) = 0;
  virtual void Value(std::string_view name, Vec3& v) = 0;
  virtual void Value(std::string_view name, Quat& v) = 0;
  virtual void Value(std::string_view name, Color& v) = 0;
  /// An enumeration stored as its index into `names`.
  virtual void Enum(std::string_view name, int& v, std::span<const std::string_view> names) = 0;
  virtual void ObjectRef(std::string_view name, Ref<GameObject>& v) = 0;
  /// A reference to a component that must be a `type` (or derived from it).
  virtual void ComponentRef(std::string_view name, Ref<Component>& v, const TypeInfo& type) = 0;
  /// An asset of `kind`; `v` holds the loaded asset or null.
  virtual void AssetRef(std::string_view name, std::shared_ptr<Asset>& v, std::string_view kind) = 0;
  /// Enters a nested record of `kind`; false means "skip it" (its fields are not visited).
  virtual bool BeginRecord(std::string_view name, RecordKind kind) = 0;
  virtual void EndRecord() = 0;
  /// Enters a list of `size` elements and returns the size it should have; the elements
  /// are then visited in order, each named by its index.
  virtual std::size_t BeginList(std::string_view name, std::size_t size) = 0;
  virtual void EndList() = 0;
  /// The value just visited as field `name` cannot be used, for the reason `why`: a
  /// reader of files reports it where the value stands; other visitors need not care.
  virtual void Refuse(std::string_view name, std::string_view why) {
    static_cast<void>(name);
    static_cast<void>(why);
  }
};

/// Names of an enumeration's values, in order from 0, for scene files:
///   template <> struct engine::EnumNames<GameMode> {
///     static constexpr std::string_view names[] = {"Career", "Free"}; };
template <class E>
struct EnumNames;

template <class S>
concept Record = requires(S& s, FieldVisitor& v) { s.VisitFields(v); };

/// The kind a record type declares with `static constexpr RecordKind kRecordKind`;
/// plain when it declares none.
template <class S>
constexpr RecordKind RecordKindOf() {
  if constexpr (requires { S::kRecordKind; }) {
    return S::kRecordKind;
  } else {
    return RecordKind::Plain;
  }
}

template <class E>
concept NamedEnum = std::is_enum_v<E> && requires { EnumNames<E>::names; };

template <class T>
void VisitField(FieldVisitor& v, std::string_view name, T& field);

namespace detail {
template <class T>
struct IsVector : std::false_type {};
template <class T, class A>
struct IsVector<std::vector<T, A>> : std::true_type {};
template <class T>
struct IsRef : std::false_type {};
template <class T>
struct IsRef<Ref<T>> : std::true_type {
  using Target = T;
};
template <class T>
struct IsSharedAsset : std::false_type {};
template <class T>
  requires std::is_base_of_v<Asset, T>
struct IsSharedAsset<std::shared_ptr<T>> : std::true_type {
  using Target = T;
};
const TypeInfo& ComponentTypeOf(const Component* typeTag);
template <class T>
const TypeInfo& StaticTypeOf();
}  // namespace detail

/// Hands one field to the visitor, whatever its type: the supported value types,
/// enumerations with `EnumNames`, records with `VisitFields`, `std::vector` of any of
/// them, `Ref<GameObject>`, `Ref<SomeComponent>` and `std::shared_ptr<SomeAsset>`.
template <class T>
void VisitField(FieldVisitor& v, std::string_view name, T& field) {
  if constexpr (std::is_same_v<T, int> || std::is_same_v<T, float> || std::is_same_v<T, bool> ||
                std::is_same_v<T, std::string> || std::is_same_v<T, Vec2> || std::is_same_v<T, Vec3> ||
                std::is_same_v<T, Quat> || std::is_same_v<T, Color>) {
    v.Value(name, field);
  } else if constexpr (NamedEnum<T>) {
    int index = static_cast<int>(field);
    v.Enum(name, index, std::span<const std::string_view>(EnumNames<T>::names));
    field = static_cast<T>(index);
  } else if constexpr (Record<T>) {
    if (v.BeginRecord(name, RecordKindOf<T>())) {
      field.VisitFields(v);
      v.EndRecord();
    }
  } else if constexpr (detail::IsVector<T>::value) {
    std::size_t n = v.BeginList(name, field.size());
    if (n != field.size()) field.resize(n);
    for (std::size_t i = 0; i < n; ++i) {
      std::string index = std::to_string(i);
      if constexpr (std::is_same_v<typename T::value_type, bool>) {
        bool element = field[i];
        VisitField(v, index, element);
        field[i] = element;
      } else {
        VisitField(v, index, field[i]);
      }
    }
    v.EndList();
  } else if constexpr (detail::IsRef<T>::value) {
    using Target = typename detail::IsRef<T>::Target;
    if constexpr (std::is_same_v<Target, GameObject>) {
      v.ObjectRef(name, field);
    } else {
      static_assert(std::is_base_of_v<Component, Target>, "Ref fields point at objects or components");
      Ref<Component> base = field;
      v.ComponentRef(name, base, detail::StaticTypeOf<Target>());
      field = Ref<Target>::DynamicCast(base);
    }
  } else if constexpr (detail::IsSharedAsset<T>::value) {
    using Target = typename detail::IsSharedAsset<T>::Target;
    std::shared_ptr<Asset> base = field;
    v.AssetRef(name, base, Target::kAssetKind);
    field = std::dynamic_pointer_cast<Target>(base);
  } else {
    static_assert(sizeof(T) == 0, "this field type cannot be reflected");
  }
}

/// The kinds of argument a method callable by name may take.
enum class ArgKind { None, Int, Float, Bool, String, Object };

/// An argument of a call by name, a message or a button binding.
using MethodArg = std::variant<std::monostate, int, float, bool, std::string, Ref<GameObject>>;

struct MethodInfo {
  std::string name;
  ArgKind arg = ArgKind::None;
  /// The registered member pointer's bytes (see MethodPointerKey), to find the method's
  /// name from C++ code that names the method by its pointer.
  std::string pointerKey;
  /// Calls the method; the argument has already been checked against `arg`.
  std::function<void(Component&, const MethodArg&)> call;
};

/// The bytes of a member function pointer: equal for the same method named the same way,
/// whichever class's scope names it (an inherited method's pointer has its base's type).
template <class M>
  requires std::is_member_function_pointer_v<M>
std::string MethodPointerKey(M method) {
  return std::string(reinterpret_cast<const char*>(&method), sizeof(method));
}

/// Converts `arg` for a method taking `kind`: the same kind passes, an int widens to a
/// float, nothing else converts. Returns false when it does not fit.
bool ConvertArg(const MethodArg& arg, ArgKind kind, MethodArg& out);
const char* ArgKindName(ArgKind kind);

/// The per-frame calls of a behaviour, in the order a frame makes them. The world keeps
/// one list of behaviours for each and calls it only on the behaviours whose type
/// overrides it.
enum class FrameCall { FixedUpdate, Update, LateUpdate };
inline constexpr FrameCall kFrameCalls[] = {FrameCall::FixedUpdate, FrameCall::Update, FrameCall::LateUpdate};
inline constexpr std::size_t kFrameCallCount = std::size(kFrameCalls);

/// The bit of `call` in TypeInfo::frameCallbacks.
constexpr unsigned FrameCallBit(FrameCall call) { return 1u << static_cast<unsigned>(call); }
inline constexpr unsigned kFixedUpdateCallback = FrameCallBit(FrameCall::FixedUpdate);
inline constexpr unsigned kUpdateCallback = FrameCallBit(FrameCall::Update);
inline constexpr unsigned kLateUpdateCallback = FrameCallBit(FrameCall::LateUpdate);
inline constexpr unsigned kEveryFrameCallback = kFixedUpdateCallback | kUpdateCallback | kLateUpdateCallback;

struct TypeInfo {
  std::string name;
  const TypeInfo* base = nullptr;
  /// The C++ type registered under this name.
  const std::type_info* cppType = nullptr;
  /// The FrameCallback bits of the per-frame calls this type overrides (0 for
  /// components that are not behaviours).
  unsigned frameCallbacks = 0;
  /// A new component of this type with its constructor's defaults; null for abstract types.
  std::function<std::unique_ptr<Component>()> create;
  /// A copy of `source` (which is of this type) with all its field values.
  std::function<std::unique_ptr<Component>(const Component& source)> clone;
  /// This type's own fields (not its base's).
  std::vector<std::function<void(Component&, FieldVisitor&)>> fields;
  std::map<std::string, MethodInfo, std::less<>> methods;

  /// Visits every field, the base type's first.
  void VisitFields(Component& c, FieldVisitor& v) const;
  /// The method of this name here or on a base type, or null.
  const MethodInfo* FindMethod(std::string_view methodName) const;
  /// The method registered with this member pointer (MethodPointerKey) here or on a base
  /// type, or null.
  const MethodInfo* FindMethodByPointer(std::string_view pointerKey) const;
  /// True when this type is `other` or derives from it.
  bool IsA(const TypeInfo& other) const;
};

/// Every registered component type, by name.
class TypeRegistry {
 public:
  static TypeRegistry& Get();
  void Add(const TypeInfo& type);
  /// The type of this name, or null.
  const TypeInfo* Find(std::string_view name) const;
  const std::map<std::string, const TypeInfo*, std::less<>>& all() const { return types_; }

 private:
  std::map<std::string, const TypeInfo*, std::less<>> types_;
};

namespace detail {
template <class A>
constexpr ArgKind ArgKindOf() {
  using D = std::remove_cvref_t<A>;
  if constexpr (std::is_same_v<D, int>) return ArgKind::Int;
  else if constexpr (std::is_same_v<D, float>) return ArgKind::Float;
  else if constexpr (std::is_same_v<D, bool>) return ArgKind::Bool;
  else if constexpr (std::is_same_v<D, std::string> || std::is_same_v<D, std::string_view>) return ArgKind::String;
  else if constexpr (std::is_same_v<D, GameObject*> || std::is_same_v<D, Ref<GameObject>>) return ArgKind::Object;
  else static_assert(sizeof(A) == 0, "methods callable by name take int, float, bool, string or GameObject*");
}

template <class A>
decltype(auto) ArgValue(const MethodArg& arg) {
  using D = std::remove_cvref_t<A>;
  if constexpr (std::is_same_v<D, int>) return std::get<int>(arg);
  else if constexpr (std::is_same_v<D, float>) return std::get<float>(arg);
  else if constexpr (std::is_same_v<D, bool>) return std::get<bool>(arg);
  else if constexpr (std::is_same_v<D, std::string>) return static_cast<const std::string&>(std::get<std::string>(arg));
  else if constexpr (std::is_same_v<D, std::string_view>) return std::string_view(std::get<std::string>(arg));
  else if constexpr (std::is_same_v<D, GameObject*>) return std::get<Ref<GameObject>>(arg).get();
  else return std::get<Ref<GameObject>>(arg);
}
}  // namespace detail

/// Registers the fields and methods of component type `T` (see the top of this file).
template <class T>
class TypeBuilder {
 public:
  explicit TypeBuilder(TypeInfo& info) : info_(info) {}

  template <class F>
  TypeBuilder& Field(std::string_view name, F T::*member) {
    std::string key(name);
    info_.fields.push_back([key, member](Component& c, FieldVisitor& v) {
      VisitField(v, key, static_cast<T&>(c).*member);
    });
    return *this;
  }

  template <class R, class C>
    requires std::is_base_of_v<C, T>
  TypeBuilder& Method(std::string_view name, R (C::*method)()) {
    info_.methods[std::string(name)] = MethodInfo{std::string(name), ArgKind::None, MethodPointerKey(method),
        [method](Component& c, const MethodArg&) { (static_cast<T&>(c).*method)(); }};
    return *this;
  }

  template <class R, class C, class A>
    requires std::is_base_of_v<C, T>
  TypeBuilder& Method(std::string_view name, R (C::*method)(A)) {
    info_.methods[std::string(name)] = MethodInfo{std::string(name), detail::ArgKindOf<A>(), MethodPointerKey(method),
        [method](Component& c, const MethodArg& arg) {
          (static_cast<T&>(c).*method)(detail::ArgValue<A>(arg));
        }};
    return *this;
  }

 private:
  TypeInfo& info_;
};

namespace detail {
/// The FrameCallback bits of the per-frame calls `T` overrides (defined with Behaviour).
template <class T>
unsigned FrameCallbacksOf();

template <class T>
TypeInfo BuildTypeInfo(std::string_view name, const TypeInfo* base) {
  TypeInfo info;
  info.name = std::string(name);
  info.base = base;
  info.cppType = &typeid(T);
  info.frameCallbacks = FrameCallbacksOf<T>();
  if constexpr (!std::is_abstract_v<T>) {
    if constexpr (std::is_default_constructible_v<T>) {
      info.create = [] { return std::unique_ptr<Component>(std::make_unique<T>()); };
    }
    if constexpr (std::is_copy_constructible_v<T>) {
      info.clone = [](const Component& c) {
        return std::unique_ptr<Component>(std::make_unique<T>(static_cast<const T&>(c)));
      };
    }
  }
  TypeBuilder<T> builder(info);
  T::Reflect(builder);
  return info;
}

template <class T>
const TypeInfo& StaticTypeOf() {
  return T::StaticType();
}
}  // namespace detail

}  // namespace engine

/// Inside a component class: declares its type information. `Base` is the class it
/// derives from (engine::Component, engine::Behaviour or another component).
#define LIMO_COMPONENT(Type, Base)                                            \
 public:                                                                      \
  using Super = Base;                                                         \
  static const ::engine::TypeInfo& StaticType();                              \
  const ::engine::TypeInfo& type() const override { return StaticType(); }   \
  static void Reflect(::engine::TypeBuilder<Type>& t)

/// In the component's .cpp file: defines its type information and registers it by
/// name before `main` runs.
#define LIMO_REGISTER(Type)                                                             \
  const ::engine::TypeInfo& Type::StaticType() {                                        \
    static const ::engine::TypeInfo info =                                              \
        ::engine::detail::BuildTypeInfo<Type>(#Type, &Type::Super::StaticType());       \
    return info;                                                                        \
  }                                                                                     \
  namespace {                                                                           \
  [[maybe_unused]] const bool limo_registered_##Type =                                  \
      (::engine::TypeRegistry::Get().Add(Type::StaticType()), true);                    \
  }
