// What one camera draws this frame, gathered from the world's render registry without
// touching the graphics card: the static batch parts in view, and the other renderers
// in view grouped by mesh (one instanced draw per group; each instance names its opaque
// material in the group's palette, and see-through materials keep groups of their own).
// Without batching every renderer, static or not, is a group of its own.
#pragma once

#include <memory>
#include <vector>

#include "engine/core/math.h"
#include "engine/render/frustum.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/static_mesh_batch.h"

namespace engine {

class Camera;
class RenderRegistry;

struct InstanceGroup {
  struct Instance {
    /// Local to world.
    Mat4 model;
    /// Index into `materials`.
    float material = 0;
  };
  std::shared_ptr<Mesh> mesh;
  /// The palette: up to StaticMeshBatch::kPaletteSize opaque materials, or one
  /// see-through material.
  std::vector<std::shared_ptr<Material>> materials;
  bool transparent = false;
  std::vector<Instance> instances;
};

struct StaticPartDraw {
  const StaticMeshBatch* batch = nullptr;
  std::size_t part = 0;
  /// Metres from the eye to the part's box (0 inside it).
  float distance = 0;
  /// Metres from the eye to the farthest corner of the part's box: no point of the part
  /// is deeper in the view than this.
  float farthest = 0;
  /// The part's box lies wholly below the eye: ground cover (roads, pavements, the
  /// meadow), which can hide only what lies lower still.
  bool belowEye = false;
  /// Drawn with the part's far triangles (Part::farIndices): it has some and it is
  /// farther than StaticMeshBatch::kFarDistance.
  bool far = false;
};

class DrawList {
 public:
  /// Gathers the renderers that `camera` draws: on layers in its culling mask, within
  /// its layers' cull distances, and seen by `frustum` (its view for the viewport being
  /// drawn). Static batches must be up to date (not Stale) when `batching`.
  void Build(RenderRegistry& registry, const Camera& camera, const Frustum& frustum, bool batching);

  /// Opaque groups first, then the transparent ones.
  const std::vector<InstanceGroup>& groups() const { return groups_; }
  std::size_t transparentBegin() const { return transparentBegin_; }
  /// The parts that rise above the eye nearest first, then those wholly below it nearest
  /// first, so that hidden surfaces are rejected by the depth test before they are
  /// shaded: the ground under the buildings and behind them is drawn last. (The ground
  /// spans the city, so by distance alone it came first from everywhere and every pixel
  /// of it was shaded, then covered.)
  const std::vector<StaticPartDraw>& staticParts() const { return staticParts_; }
  /// The index of the first static part below the eye (the size when there is none).
  std::size_t groundBegin() const { return groundBegin_; }
  /// Renderers drawn from groups (static parts not counted).
  std::size_t instanceCount() const;

 private:
  void AddInstance(const std::shared_ptr<Mesh>& mesh, const std::shared_ptr<Material>& material, const Mat4& model,
                   bool batching);

  std::vector<InstanceGroup> groups_;
  std::size_t transparentBegin_ = 0;
  std::vector<StaticPartDraw> staticParts_;
  std::size_t groundBegin_ = 0;
};

/// The radius of a sphere around a mesh's bounds placed by `model` (metres), and its
/// centre in `centre`.
float BoundingSphere(const Mesh& mesh, const Mat4& model, Vec3& centre);

}  // namespace engine
