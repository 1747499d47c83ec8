// The world's list of what there is to draw: every awoken mesh renderer, camera, light
// and particle system, and the static batches. Components enter it when they awake;
// destroyed ones drop out as the lists are read. It holds no graphics state, so it
// exists headless too and the grouping of draws can be tested without a window.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/ref_list.h"
#include "engine/core/world.h"

namespace engine {

class Camera;
class Light;
class MeshRenderer;
class ParticleSystem;
class StaticMeshBatch;

class RenderRegistry final : public WorldSystem {
 public:
  RenderRegistry();
  ~RenderRegistry() override;

  /// The registry of `world`, made on first use.
  static RenderRegistry& Of(World& world);

  /// The mesh renderers drawn on their own: those in a static batch are not listed.
  RefList<MeshRenderer>& meshRenderers() { return meshRenderers_; }
  RefList<Camera>& cameras() { return cameras_; }
  RefList<Light>& lights() { return lights_; }
  RefList<ParticleSystem>& particleSystems() { return particleSystems_; }

  /// 1, 2, 3, ... : a number for each particle effect that awakes, for its seed.
  std::uint64_t NextEffectSerial() { return ++effectSerial_; }

  /// A new, empty static batch owned by the registry.
  StaticMeshBatch& AddBatch();
  /// Drops batches none of whose renderers are left.
  void PruneBatches();
  /// Takes the renderers that joined a static batch off meshRenderers().
  void DropBatchedRenderers();
  const std::vector<std::unique_ptr<StaticMeshBatch>>& batches() const { return batches_; }

  /// Drops what the unloaded scene destroyed from every list, drawn or not.
  void SceneUnloaded(World&) override;

 private:
  RefList<MeshRenderer> meshRenderers_;
  RefList<Camera> cameras_;
  RefList<Light> lights_;
  RefList<ParticleSystem> particleSystems_;
  std::vector<std::unique_ptr<StaticMeshBatch>> batches_;
  std::uint64_t effectSerial_ = 0;
};

}  // namespace engine
