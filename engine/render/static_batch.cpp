#include "engine/render/static_batch.h"

#include "engine/render/static_mesh_batch.h"

namespace engine {

LIMO_REGISTER(StaticBatch)

void StaticBatch::Reflect(TypeBuilder<StaticBatch>&) {}

void StaticBatch::Start() { CombineStaticMeshes(gameObject()); }

}  // namespace engine
