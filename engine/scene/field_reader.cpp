/*
 * Turns the JSON of one component into field values as the type's visitor calls arrive. Value,
 * Enum and the reference methods look their name up in the top frame, convert what they find and
 * leave the field alone when the key is absent or the value is refused. BeginRecord and BeginList
 * push a frame for nested JSON, and EndRecord and EndList pop it, so the calls must pair up. Names
 * looked up in an object gather in its frame, which lets EndRecord and, for the component itself,
 * Finish report keys that no field took. Problems go to the Context together with the JSON node at
 * fault, and reading goes on.
 */
#include "engine/scene/field_reader.h"

#include <algorithm>
#include <cfloat>
#include <charconv>
#include <climits>
#include <cmath>

#include "engine/core/assets.h"
#include "engine/script/binding.h"

namespace engine {
namespace {

constexpr const char* kRefForms = R"(expected {"ref": "path/in/file"}, {"template": "Name"} or null)";

std::string Got(const Json& j) { return ", got " + DescribeJson(j); }

// Reads exactly `n` numbers into `out`; false when `j` is not such a list.
bool ReadNumbers(const Json& j, std::size_t n, float* out) {
  // An exact length is required, so the colour reader can try 3 and then 4 numbers: a list of the
  // wrong length is turned down before `out` is touched. A bad element further on leaves the
  // earlier ones written, so callers pass a local buffer and copy it after success.
  if (!j.is_array() || j.size() != n) return false;
  for (std::size_t i = 0; i < n; ++i) {
    if (!j[i].is_number()) return false;
    double d = j[i].get<double>();
    // The range is tested on the double, before narrowing: 1e39 is a valid JSON number but exceeds
    // the largest float (about 3.4e38). Written as a negated <= so that NaN fails too.
    if (!(std::fabs(d) <= FLT_MAX)) return false;
    out[i] = static_cast<float>(d);
  }
  return true;
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// "#rrggbb" or "#rrggbbaa".
bool ReadHexColor(std::string_view s, Color& out) {
  if ((s.size() != 7 && s.size() != 9) || s[0] != '#') return false;
  // Alpha starts at 1, so the short form is opaque. "#ff8000" runs three rounds and gives (1,
  // 128/255 = 0.502, 0, 1); the nine-character form runs a fourth round for alpha.
  float c[4] = {1, 1, 1, 1};
  for (std::size_t i = 0; 1 + 2 * i < s.size(); ++i) {
    int hi = HexDigit(s[1 + 2 * i]);
    int lo = HexDigit(s[2 + 2 * i]);
    if (hi < 0 || lo < 0) return false;
    c[i] = static_cast<float>(hi * 16 + lo) / 255.0f;
  }
  // Written once all digits have passed, so a malformed string leaves the caller's colour as it
  // was.
  out = Color(c[0], c[1], c[2], c[3]);
  return true;
}

// Whether a method taking `wanted` accepts what a binding passes (an int widens to a float).
bool ArgFits(ArgKind passed, ArgKind wanted) {
  // The widening goes one way: an int argument suits a method taking a float, but a float is
  // refused where an int is wanted.
  return passed == wanted || (passed == ArgKind::Int && wanted == ArgKind::Float);
}

// The keys of a binding that carry its argument, in the order of ArgKind.
constexpr std::string_view kArgKeys[] = {"", "int", "float", "bool", "string", "object"};

}  // namespace

// Keeps pointers into `fields` rather than a copy, so the JSON must outlive the reader. The
// reserved keys become the first entries of the bottom frame's `known`; reservedCount_ marks where
// they end and the looked-up fields begin.
FieldReader::FieldReader(Context& context, const Json& fields, std::string typeName, std::vector<std::string> reserved)
    : context_(context), reservedCount_(reserved.size()) {
  frames_.emplace_back(&fields, std::move(typeName), std::move(reserved));
}

void FieldReader::Finish() { ReportUnknownKeys(frames_.front(), reservedCount_); }

// Finds the JSON value for a field of the innermost record or list, or null when the file gives
// none. Callers take null as "keep the current value", which is how constructor defaults survive.
const Json* FieldReader::Lookup(std::string_view name) {
  Frame& f = frames_.back();
  if (f.json == nullptr) return nullptr;
  if (f.json->is_array()) {
    // Inside a list the name is the element's index in decimal digits, so "2" means the third
    // element. Indices past the end count as absent.
    std::size_t index = std::stoul(std::string(name));
    return index < f.json->size() ? &(*f.json)[index] : nullptr;
  }
  // A field named like a reserved key (Light's "type") cannot be written in a component
  // entry, whose "type" names the component: it keeps its value there, and only a
  // component override sets it.
  if (frames_.size() == 1) {
    const auto reservedEnd = f.known.begin() + static_cast<std::ptrdiff_t>(reservedCount_);
    if (std::find(f.known.begin(), reservedEnd, name) != reservedEnd) return nullptr;
  }
  // Noted before the search, so fields missing from the file are known as well. ReportUnknownKeys
  // relies on this to suggest or list fields the designer did not write.
  f.known.emplace_back(name);
  auto it = f.json->find(std::string(name));
  return it != f.json->end() ? &*it : nullptr;
}

// Builds the path shown in messages from the innermost frame: "color" in a frame placed at "Text"
// gives "Text.color", and element "2" of a list placed at "Text.items" gives "Text.items[2]".
std::string FieldReader::PlaceOf(std::string_view name) const {
  const Frame& f = frames_.back();
  if (f.place.empty()) return std::string(name);
  if (f.json != nullptr && f.json->is_array()) return f.place + "[" + std::string(name) + "]";
  return f.place + "." + std::string(name);
}

void FieldReader::Problem(const Json& node, std::string_view name, std::string message) {
  context_.Report(node, PlaceOf(name), std::move(message));
}

// Must run after the fields of the record have been visited, since a key counts as unknown when no
// lookup has asked for it. Reserved keys are accepted but left out of the suggestions, because
// they are not fields.
void FieldReader::ReportUnknownKeys(const Frame& frame, std::size_t reservedCount) {
  if (frame.json == nullptr || !frame.json->is_object()) return;
  std::vector<std::string> fields(frame.known.begin() + static_cast<std::ptrdiff_t>(reservedCount), frame.known.end());
  for (const auto& item : frame.json->items()) {
    if (std::find(frame.known.begin(), frame.known.end(), item.key()) != frame.known.end()) continue;
    std::string message = "unknown field " + Quoted(item.key());
    if (std::string close = ClosestName(item.key(), fields); !close.empty()) {
      message += "; did you mean " + Quoted(close) + "?";
    } else if (fields.empty()) {
      message += "; this has no fields";
    } else {
      message += "; the fields are:";
      for (std::size_t i = 0; i < fields.size(); ++i) message += (i == 0 ? " " : ", ") + fields[i];
    }
    context_.Report(item.value(), frame.place, std::move(message));
  }
}

// Takes whole numbers however they are written: 3 and 3.0 both give 3, while 2.5 and 3000000000
// are reported and leave `v` unchanged.
void FieldReader::Value(std::string_view name, int& v) {
  const Json* j = Lookup(name);
  if (j == nullptr) return;
  // The unsigned test has to come first, because the library's is_number_integer is also true for
  // unsigned values. Comparing as 64-bit unsigned keeps a huge value from wrapping to a negative
  // one and slipping under the limit.
  if (j->is_number_unsigned()) {
    if (j->get<std::uint64_t>() <= static_cast<std::uint64_t>(INT_MAX)) {
      v = static_cast<int>(j->get<std::uint64_t>());
      return;
    }
  } else if (j->is_number_integer()) {
    std::int64_t x = j->get<std::int64_t>();
    if (x >= INT_MIN && x <= INT_MAX) {
      v = static_cast<int>(x);
      return;
    }
  } else if (j->is_number_float()) {
    double d = j->get<double>();
    if (d == std::floor(d) && d >= INT_MIN && d <= INT_MAX) {
      v = static_cast<int>(d);
      return;
    }
  }
  Problem(*j, name, "expected a whole number (32-bit)" + Got(*j));
}

void FieldReader::Value(std::string_view name, float& v) {
  const Json* j = Lookup(name);
  if (j == nullptr) return;
  // NAN stands in for a value that is not a number. It fails the comparison below, so wrong types
  // and numbers too large for a float share one error path.
  double d = j->is_number() ? j->get<double>() : NAN;
  if (std::fabs(d) <= FLT_MAX) {
    v = static_cast<float>(d);
  } else {
    Problem(*j, name, "expected a number" + Got(*j));
  }
}

void FieldReader::Value(std::string_view name, bool& v) {
  const Json* j = Lookup(name);
  if (j == nullptr) return;
  if (j->is_boolean()) {
    v = j->get<bool>();
  } else {
    Problem(*j, name, "expected true or false" + Got(*j));
  }
}

void FieldReader::Value(std::string_view name, std::string& v) {
  const Json* j = Lookup(name);
  if (j != nullptr) {
    if (j->is_string()) {
      v = j->get<std::string>();
    } else {
      Problem(*j, name, "expected a string" + Got(*j));
    }
  }
  // Runs even when the file has no such key, so the binding check sees the value the field ends up
  // with, default included.
  Frame& f = frames_.back();
  if (!f.isBinding) return;
  if (name == "component") f.binding.component = v;
  if (name == "method") f.binding.method = v;
}

void FieldReader::Value(std::string_view name, Vec2& v) {
  const Json* j = Lookup(name);
  if (j == nullptr) return;
  float n[2];
  if (ReadNumbers(*j, 2, n)) {
    v = Vec2(n[0], n[1]);
  } else {
    Problem(*j, name, "expected [x, y]" + Got(*j));
  }
}

void FieldReader::Value(std::string_view name, Vec3& v) {
  const Json* j = Lookup(name);
  if (j == nullptr) return;
  float n[3];
  if (ReadNumbers(*j, 3, n)) {
    v = Vec3(n[0], n[1], n[2]);
  } else {
    Problem(*j, name, "expected [x, y, z]" + Got(*j));
  }
}

void FieldReader::Value(std::string_view name, Quat& v) {
  const Json* j = Lookup(name);
  if (j == nullptr) return;
  float n[3];
  if (ReadNumbers(*j, 3, n)) {
    // Files hold angles in degrees; the conversion to a quaternion happens here.
    v = Quat::Euler(n[0], n[1], n[2]);
  } else {
    Problem(*j, name, "expected Euler angles in degrees [x, y, z]" + Got(*j));
  }
}

void FieldReader::Value(std::string_view name, Color& v) {
  const Json* j = Lookup(name);
  if (j == nullptr) return;
  // Starts at 1 so that a three-number colour gets full alpha. The range check below covers the
  // four slots, and the filled-in 1 passes it.
  float n[4] = {1, 1, 1, 1};
  bool read = false;
  if (j->is_string()) {
    read = ReadHexColor(j->get<std::string>(), v);
  } else if (ReadNumbers(*j, 3, n) || ReadNumbers(*j, 4, n)) {
    // Rejects colours written on a 0 to 255 scale: [255, 0, 0] is reported instead of giving an
    // overbright red.
    read = std::all_of(n, n + 4, [](float c) { return c >= 0.0f && c <= 1.0f; });
    if (read) v = Color(n[0], n[1], n[2], n[3]);
  }
  if (!read) {
    Problem(*j, name, R"(expected a colour: [r, g, b] or [r, g, b, a] from 0 to 1, or "#rrggbb" or "#rrggbbaa")" + Got(*j));
  }
}

// Stores the position of the file's string in `names`, so the order of `names` must match the
// enumeration's values: "b" in {"a", "b"} gives 1. In a binding, "arg" is also worked out and
// recorded for CheckBinding.
void FieldReader::Enum(std::string_view name, int& v, std::span<const std::string_view> names) {
  const Json* j = Lookup(name);
  Frame& f = frames_.back();
  // A binding's argument kind: a file may leave out "arg" when the one argument key it
  // gives says it.
  bool binding = f.isBinding && name == "arg";
  if (binding) {
    f.binding.argNode = j;
    if (j == nullptr) {
      int given = 0;
      // Starts at 1 to skip the empty name of the "no argument" kind. With {"int": 3} and no
      // "arg", k = 1 is stored; with no argument key at all `v` keeps its value. Two or more keys
      // are ambiguous: this is reported once, and argUnclear stops CheckBinding from adding a
      // second message about the kind.
      for (std::size_t k = 1; k < std::size(kArgKeys); ++k) {
        if (f.json->contains(std::string(kArgKeys[k]))) {
          ++given;
          v = static_cast<int>(k);
        }
      }
      if (given > 1) {
        f.binding.argUnclear = true;
        context_.Report(*f.json, f.place, R"(a binding passes one argument: say which with "arg")");
      }
    }
  }
  if (j != nullptr) {
    auto it = j->is_string() ? std::find(names.begin(), names.end(), j->get<std::string>()) : names.end();
    if (it != names.end()) {
      v = static_cast<int>(it - names.begin());
    } else {
      std::string message = "expected one of";
      for (std::size_t i = 0; i < names.size(); ++i) message += (i == 0 ? " " : ", ") + Quoted(names[i]);
      Problem(*j, name, message + Got(*j));
    }
  }
  // Recorded last, so it holds the stated kind, the inferred one or the default, whichever
  // applied.
  if (binding) f.binding.arg = v;
}

// Separates two outcomes that both leave `out` null: true means the file says null and the
// reference is to be cleared, false means a problem was found and the field should keep its value.
// The component name is merely copied out here; ComponentRef resolves it.
bool FieldReader::ReadTarget(const Json& j, std::string_view name, bool allowComponent, GameObject*& out,
                             std::string& componentName) {
  out = nullptr;
  if (j.is_null()) return true;
  if (!j.is_object()) {
    Problem(j, name, std::string(kRefForms) + Got(j));
    return false;
  }
  const Json* ref = nullptr;
  const Json* templ = nullptr;
  for (const auto& item : j.items()) {
    if (item.key() == "ref") {
      ref = &item.value();
    } else if (item.key() == "template") {
      templ = &item.value();
    } else if (item.key() == "component" && allowComponent) {
      if (!item.value().is_string()) {
        Problem(item.value(), name, "expected the name of a component type" + Got(item.value()));
        return false;
      }
      componentName = item.value().get<std::string>();
    } else {
      std::string message = "unknown key " + Quoted(item.key()) + " in a reference; " + kRefForms;
      if (allowComponent) message += R"(, with "component": "Type" to pick a component)";
      Problem(item.value(), name, message);
      return false;
    }
  }
  // True when both "ref" and "template" are present or both are missing; a reference needs exactly
  // one of them.
  if ((ref == nullptr) == (templ == nullptr)) {
    Problem(j, name, std::string(kRefForms));
    return false;
  }
  const Json& target = ref != nullptr ? *ref : *templ;
  if (!target.is_string()) {
    Problem(target, name, std::string(ref != nullptr ? "expected a path of names" : "expected a template name") +
                              Got(target));
    return false;
  }
  std::string text = target.get<std::string>();
  if (ref != nullptr) {
    out = context_.FindObject(text);
    if (out == nullptr) Problem(target, name, "no object " + Quoted(text) + " in this file");
  } else {
    // FindTemplate reports its own failures, so a null result gets no second message here, unlike
    // the "ref" branch above.
    out = context_.FindTemplate(text, target, PlaceOf(name));
  }
  return out != nullptr;
}

void FieldReader::ObjectRef(std::string_view name, Ref<GameObject>& v) {
  const Json* j = Lookup(name);
  Frame& f = frames_.back();
  if (j != nullptr) {
    GameObject* target = nullptr;
    std::string unused;
    if (ReadTarget(*j, name, false, target, unused)) v = Ref<GameObject>(target);
  }
  if (f.isBinding && name == "target") {
    // Both values are needed later: a null target with targetGiven set means the reference failed
    // and was already reported, while targetGiven unset means that the file left the target out or
    // wrote null.
    f.binding.target = v.get();
    f.binding.targetGiven = j != nullptr && !j->is_null();
  }
}

// Resolves the object first, then picks the first of its components that is of the wanted type or
// derives from it. Naming a "component" narrows the search, which matters when several components
// of the object would fit the field.
void FieldReader::ComponentRef(std::string_view name, Ref<Component>& v, const TypeInfo& type) {
  const Json* j = Lookup(name);
  if (j == nullptr) return;
  GameObject* target = nullptr;
  std::string componentName;
  if (!ReadTarget(*j, name, true, target, componentName)) return;
  if (target == nullptr) {
    v.reset();
    return;
  }
  const TypeInfo* wanted = &type;
  if (!componentName.empty()) {
    wanted = TypeRegistry::Get().Find(componentName);
    if (wanted == nullptr) {
      Problem(*j, name, "unknown component type " + Quoted(componentName));
      return;
    }
    // The named type must be the field's type or derive from it; otherwise the search could store
    // a component that the field's type does not allow.
    if (!wanted->IsA(type)) {
      Problem(*j, name, Quoted(componentName) + " is not a " + type.name + ", which this field holds");
      return;
    }
  }
  for (const auto& c : target->components()) {
    if (c->type().IsA(*wanted)) {
      v = Ref<Component>(c.get());
      return;
    }
  }
  Problem(*j, name, Quoted(target->name) + " has no " + wanted->name + " component");
}

void FieldReader::AssetRef(std::string_view name, std::shared_ptr<Asset>& v, std::string_view kind) {
  const Json* j = Lookup(name);
  if (j == nullptr) return;
  if (j->is_null()) {
    v.reset();
    return;
  }
  if (!j->is_string()) {
    Problem(*j, name, "expected the name of a " + std::string(kind) + " or null" + Got(*j));
    return;
  }
  std::string assetName = j->get<std::string>();
  std::string error;
  std::shared_ptr<Asset> asset = AssetLibrary::Get().Load(kind, assetName, error);
  if (!asset) {
    Problem(*j, name, "missing " + std::string(kind) + " " + Quoted(assetName) + (error.empty() ? "" : ": " + error));
    return;
  }
  // Assigned after a successful load, so a wrong or missing name leaves the previous asset in
  // place, whereas an explicit null clears it.
  v = std::move(asset);
}

// Pushes a frame only when it returns true, so EndRecord must not follow a false result. A pushed
// record frame therefore holds a JSON object, which Enum and CheckBinding rely on when they
// dereference it for a binding.
bool FieldReader::BeginRecord(std::string_view name, RecordKind kind) {
  const Json* j = Lookup(name);
  if (j == nullptr) return false;
  if (!j->is_object()) {
    Problem(*j, name, "expected an object of fields {...}" + Got(*j));
    return false;
  }
  // Computed before the push, because PlaceOf works from the innermost frame.
  std::string place = PlaceOf(name);
  frames_.emplace_back(j, std::move(place));
  frames_.back().isBinding = kind == RecordKind::Binding;
  return true;
}

void FieldReader::EndRecord() {
  const Frame& f = frames_.back();
  // The checks come before the pop, since `f` refers to the frame being removed. Nested records
  // have no reserved keys, hence 0.
  ReportUnknownKeys(f, 0);
  if (f.isBinding) CheckBinding(f);
  frames_.pop_back();
}

// Unlike BeginRecord it pushes a frame in every case, so EndList must follow. A list that is
// absent or of the wrong type gets a null frame and returns the caller's own size: the existing
// elements are still visited, but their lookups find nothing and they keep their values.
std::size_t FieldReader::BeginList(std::string_view name, std::size_t size) {
  const Json* j = Lookup(name);
  std::string place = PlaceOf(name);
  if (j != nullptr && !j->is_array()) {
    Problem(*j, name, "expected a list [...]" + Got(*j));
    j = nullptr;
  }
  frames_.emplace_back(j, std::move(place));
  return j != nullptr ? j->size() : size;
}

void FieldReader::EndList() { frames_.pop_back(); }

// Looks the value up directly rather than through Lookup, so a refusal does not add the name to
// the known fields again.
void FieldReader::Refuse(std::string_view name, std::string_view why) {
  const Json* record = frames_.back().json;
  if (record == nullptr) return;
  const Json* value = nullptr;
  if (record->is_object()) {
    auto it = record->find(std::string(name));
    if (it != record->end()) value = &*it;
  } else if (record->is_array()) {
    std::size_t index = 0;
    const auto [end, error] = std::from_chars(name.data(), name.data() + name.size(), index);
    // The index counts only if the whole name was digits and lies inside the list.
    if (error == std::errc() && end == name.data() + name.size() && index < record->size()) value = &(*record)[index];
  }
  // A value the file does not hold was never read from it: nothing of the file to report.
  if (value != nullptr) Problem(*value, name, std::string(why));
}

// Checks that the target has a component with the named method and that the method accepts the
// argument. It waits for the end of the record because the keys may come in whatever order, and it
// stops at the first problem that would make the later checks meaningless.
void FieldReader::CheckBinding(const Frame& frame) {
  const Binding& b = frame.binding;
  const Json& node = *frame.json;
  if (!b.targetGiven) {
    context_.Report(node, frame.place, R"(a binding needs a "target": {"ref": "path/in/file"})");
    return;
  }
  if (b.target == nullptr) return;  // the reference itself was reported
  const Json* methodNode = node.contains("method") ? &node["method"] : &node;
  if (b.method.empty()) {
    context_.Report(node, frame.place, R"(a binding needs a "method")");
    return;
  }
  if (!b.component.empty() && TypeRegistry::Get().Find(b.component) == nullptr) {
    context_.Report(node.contains("component") ? node["component"] : node, frame.place + ".component",
                    "unknown component type " + Quoted(b.component));
    return;
  }
  std::vector<std::string> methods;
  for (const auto& c : b.target->components()) {
    const TypeInfo& t = c->type();
    // Compares the exact type name, so a component of a derived type is passed over here;
    // ComponentRef accepts derived types.
    if (!b.component.empty() && t.name != b.component) continue;
    if (const MethodInfo* m = t.FindMethod(b.method)) {
      auto passed = static_cast<ArgKind>(b.arg);
      if (!b.argUnclear && !ArgFits(passed, m->arg)) {
        context_.Report(b.argNode != nullptr ? *b.argNode : node, frame.place,
                        Quoted(t.name + "." + m->name) + " takes " + ArgKindName(m->arg) + ", but the binding passes " +
                            ArgKindName(passed));
      }
      // The first component that has the method settles the matter, even after a mismatch was
      // reported. Later components are not tried.
      return;
    }
    // Gathers method names along the base types too, so that the suggestion below can offer an
    // inherited method.
    for (const TypeInfo* s = &t; s != nullptr; s = s->base) {
      for (const auto& entry : s->methods) methods.push_back(entry.first);
    }
  }
  std::string message = "no component" + (b.component.empty() ? std::string() : " " + b.component) + " of " +
                        Quoted(b.target->name) + " has a method " + Quoted(b.method);
  if (std::string close = ClosestName(b.method, methods); !close.empty()) message += "; did you mean " + Quoted(close) + "?";
  context_.Report(*methodNode, frame.place + ".method", message);
}

}  // namespace engine
