#include "engine/render/static_batch.h"

#include "engine/core/world.h"
#include "engine/render/static_mesh_batch.h"

namespace engine {

LIMO_REGISTER(StaticBatch)

void StaticBatch::Reflect(TypeBuilder<StaticBatch>&) {}

void StaticBatch::Start() {
  // A batch only serves drawing.
  if (world()->shown()) CombineStaticMeshes(gameObject());
}

}  // namespace engine
