/*
 * Tracks what a world has to draw and owns its static batches; a scene unload prunes both the
 * component lists and the batches.
 */
#include "engine/render/render_registry.h"

#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/render/static_mesh_batch.h"

namespace engine {

RenderRegistry::RenderRegistry() = default;
RenderRegistry::~RenderRegistry() = default;

RenderRegistry& RenderRegistry::Of(World& world) { return world.GetOrAddSystem<RenderRegistry>(); }

StaticMeshBatch& RenderRegistry::AddBatch() {
  // Each batch has its own allocation, so the returned reference outlives growth of the vector,
  // until PruneBatches drops the batch.
  batches_.push_back(std::make_unique<StaticMeshBatch>());
  return *batches_.back();
}

void RenderRegistry::SceneUnloaded(World&) {
  meshRenderers_.Prune();
  cameras_.Prune();
  lights_.Prune();
  particleSystems_.Prune();
  PruneBatches();
}

void RenderRegistry::DropBatchedRenderers() {
  RefList<MeshRenderer> loose;
  for (const Ref<MeshRenderer>& r : meshRenderers_.Live()) {
    if (r->staticBatch() == nullptr) loose.Add(r.get());
  }
  meshRenderers_ = std::move(loose);
}

void RenderRegistry::PruneBatches() {
  // A batch fresh from AddBatch is empty too, so pruning before it gains members destroys it.
  std::erase_if(batches_, [](const std::unique_ptr<StaticMeshBatch>& b) { return b->memberCount() == 0; });
}

}  // namespace engine
