/*
 * Ties a collider to the physics of its world while it is enabled, and reads the fields that all
 * collider types share.
 */
#include "engine/physics/collider.h"

#include "engine/core/game_object.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"

namespace engine {

LIMO_REGISTER(Collider)

void Collider::Reflect(TypeBuilder<Collider>& t) {
  t.Field("isTrigger", &Collider::isTrigger)
      .Field("center", &Collider::center)
      .Field("contactLayers", &Collider::contactLayers);
}

void VisitField(FieldVisitor& v, std::string_view name, ContactLayers& layers) {
  int bits = layers.bits;
  v.Value(name, bits);
  // Returns before the write below, so a refused 0 leaves the earlier mask in place.
  if (bits == 0) {
    v.Refuse(name, "a mask of no layers meets nothing: leave the field out to meet every layer (-1)");
    return;
  }
  layers.bits = bits;
}

void Collider::OnEnable() { PhysicsWorld::Of(*world()).Add(*this); }

void Collider::OnDisable() {
  // Leaves by the world recorded in link_ rather than looking one up; a null link has nothing to
  // leave.
  if (link_.world != nullptr) link_.world->Remove(*this);
}

Rigidbody* Collider::attachedRigidbody() const { return NearestRigidbody(gameObject()); }

GameObject& Collision::gameObject() const { return collider->gameObject(); }

}  // namespace engine
