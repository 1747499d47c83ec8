/*
 * Connects components to their object, its world and their registered methods. Calls by name are
 * checked against the type information, then either run at once (CallMethod) or are handed to the
 * world's invoke schedule. Timed sequences go to the world's sequence list in the same way.
 * Scheduling and starting outside a world are logged and refused, while cancelling and stopping
 * there do nothing.
 */
#include "engine/core/component.h"

#include <string>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/world.h"

namespace engine {

const TypeInfo& Component::StaticType() {
  static const TypeInfo info = [] {
    TypeInfo t;
    t.name = "Component";
    return t;
  }();
  return info;
}

LIMO_REGISTER(Behaviour)
void Behaviour::Reflect(TypeBuilder<Behaviour>& t) { t.Field("enabled", &Behaviour::enabled_); }

Transform& Component::transform() const { return owner_->transform(); }
const std::string& Component::name() const { return owner_->name; }
bool Component::CompareTag(std::string_view tag) const { return owner_->CompareTag(tag); }

void Component::CallMethod(std::string_view method, const MethodArg& arg) {
  const TypeInfo& t = type();
  const MethodInfo* m = t.FindMethod(method);
  std::string where = owner_ != nullptr ? " on object '" + owner_->name + "'" : std::string();
  if (m == nullptr) {
    LogError("no method '" + std::string(method) + "' on component type '" + t.name + "'" + where);
    return;
  }
  MethodArg converted;
  // Converted before the call, so the method receives the argument kind it was registered with.
  if (!ConvertArg(arg, m->arg, converted)) {
    LogError("method '" + t.name + "." + m->name + "'" + where + " takes " + ArgKindName(m->arg) +
             ", not the argument it was given");
    return;
  }
  m->call(*this, converted);
}

// The fallback text matches no registered method, so scheduling with it ends in InvokeRepeating's
// error log.
std::string_view Component::NameOfMethod(std::string_view pointerKey) const {
  if (const MethodInfo* m = type().FindMethodByPointer(pointerKey)) return m->name;
  return "(a method not registered with its type)";
}

// A period of 0 marks a call that does not repeat.
void Component::Invoke(std::string_view method, float delay) { InvokeRepeating(method, delay, 0); }

void Component::InvokeRepeating(std::string_view method, float delay, float period) {
  World* w = world();
  if (w == nullptr) {
    LogError("cannot schedule '" + std::string(method) + "' on a component outside a world");
    return;
  }
  // Checked here so that a wrong name is reported where it is scheduled, not later when the call
  // comes due.
  if (type().FindMethod(method) == nullptr) {
    LogError("no method '" + std::string(method) + "' on component type '" + type().name + "' to schedule");
    return;
  }
  w->invokes().Schedule(this, method, w->time().time, w->time().frameCount, delay, period);
}

void Component::CancelInvoke(std::string_view method) {
  if (World* w = world()) w->invokes().Cancel(this, method);
}

void Component::CancelInvoke() { CancelInvoke(std::string_view()); }

bool Component::IsInvoking(std::string_view method) const {
  World* w = world();
  return w != nullptr && w->invokes().IsScheduled(this, method);
}

void Behaviour::SetEnabled(bool value) {
  // Setting the same value again returns early, so OnEnable and OnDisable do not run twice in a
  // row.
  if (enabled_ == value) return;
  enabled_ = value;
  World* w = world();
  // The flag is already stored; only the hooks are skipped while the component has not awoken or
  // its object is inactive. The world test comes first because a component without an owner has no
  // object to ask.
  if (w == nullptr || !awoken_ || !gameObject().activeInHierarchy()) return;
  if (value) {
    w->Enable(*this);
  } else {
    w->Disable(*this);
  }
}

bool Behaviour::isActiveAndEnabled() const { return enabled_ && gameObject().activeInHierarchy(); }

SequenceHandle Behaviour::StartCoroutine(Task task) {
  World* w = world();
  // Only the object's activity counts: a disabled behaviour on an active object may still start a
  // sequence.
  if (w == nullptr || !gameObject().activeInHierarchy()) {
    LogError("cannot start a timed sequence on '" + type().name + "': its object '" + name() +
             "' is not active");
    return {};
  }
  return w->sequences().Start(this, std::move(task), w->time().frameCount, w->time().time);
}

void Behaviour::StopCoroutine(SequenceHandle handle) {
  if (World* w = world()) w->sequences().Stop(handle);
}

void Behaviour::StopAllCoroutines() {
  if (World* w = world()) w->sequences().StopAll(this);
}

}  // namespace engine
