/*
 * Registers Car and exposes its wheel list by name through reflection.
 */
#include "game/vehicle/car.h"

#include "engine/physics/wheel_collider.h"

namespace limo {

LIMO_REGISTER(Car)

void Car::Reflect(engine::TypeBuilder<Car>& t) { t.Field("wheelColliders", &Car::wheelColliders); }

}  // namespace limo
