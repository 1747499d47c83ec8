/*
 * Registers the sky component and reflects its material by name.
 */
#include "engine/render/skybox.h"

namespace engine {

LIMO_REGISTER(Skybox)

void Skybox::Reflect(TypeBuilder<Skybox>& t) { t.Field("material", &Skybox::material); }

}  // namespace engine
