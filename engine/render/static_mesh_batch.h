// Static batching: the mesh renderers under an object marked static are combined into a
// few large buffers in world space, one per material, layer and cell of the ground plan,
// so that a city of thousands of boxes is a handful of draws and the cells out of view
// are skipped whole. Small members (props) go into finer cells than large ones: there
// are many of them, and the camera skips them more closely by view and by cull distance. Members must not move once combined; one that is destroyed,
// hidden, shown again or given another mesh or material makes the batch rebuild.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"

namespace engine {

class GameObject;
class MeshRenderer;

class StaticMeshBatch {
 public:
  /// Edge of the square cells of the ground plan (XZ, metres) a batch is cut into.
  static constexpr float kCellSize = 128.0f;
  /// The cell edge for small members: those whose world box is under kSmallMember
  /// metres on every side.
  static constexpr float kSmallCellSize = 64.0f;
  static constexpr float kSmallMember = 4.0f;

  struct Part {
    std::shared_ptr<Material> material;
    int layer = 0;
    /// World-space vertices and their triangles.
    std::vector<MeshVertex> vertices;
    std::vector<std::uint32_t> indices;
    Vec3 boundsMin{};
    Vec3 boundsMax{};
  };

  /// Takes `renderer` into this batch at its current world placement (out of any
  /// batch it was in before).
  void Add(MeshRenderer& renderer);
  /// True when a member was destroyed, hidden or shown, or changed mesh or material
  /// since the last Rebuild.
  bool Stale() const;
  /// Combines the members that are drawn into parts; bumps revision(). Forgets
  /// destroyed members and members taken by another batch.
  void Rebuild();

  const std::vector<Part>& parts() const { return parts_; }
  /// A new value at every Rebuild, never used by another batch; the renderer uploads
  /// the parts again when it moves.
  std::uint64_t revision() const { return revision_; }
  /// Members not destroyed and still in this batch.
  std::size_t memberCount() const;

 private:
  struct Member {
    Ref<MeshRenderer> renderer;
    Mat4 localToWorld;
    int layer = 0;
    // What the last Rebuild saw.
    bool drawn = false;
    const Mesh* mesh = nullptr;
    std::uint64_t meshRevision = 0;
    const Material* material = nullptr;
  };
  bool Changed(const Member& m) const;

  std::vector<Member> members_;
  std::vector<Part> parts_;
  std::uint64_t revision_ = 0;
};

/// Combines every mesh renderer under `root` (itself included, inactive ones too) into a
/// new static batch of root's world; returns how many were taken. Call it once the
/// objects are in place (a scene's combiner calls it before its first frame).
int CombineStaticMeshes(GameObject& root);

}  // namespace engine
