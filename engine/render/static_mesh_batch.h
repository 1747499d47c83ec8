// Static batching: the mesh renderers under an object marked static are combined into a
// few large buffers in world space, one per layer and cell of the ground plan, so that a
// city of thousands of boxes is a handful of draws and the cells out of view are skipped
// whole. The opaque materials of a cell share its part: each vertex names its material
// in the part's palette, read when it is drawn, so a material's colour may change at any
// time. See-through materials (alpha below 1) keep a part of their own, drawn blended
// after the opaque ones. Small members (props) go into finer cells than large ones:
// there are many of them, and the camera skips them more closely by view and by cull
// distance. Members wider than a cell share parts of their own, so that they do not
// stretch a cell's box over the city.
//
// Members must not move once combined. One that is destroyed, hidden, shown again or
// given another mesh or material (through MeshRenderer's setters) marks its batch, and
// so does a material that turns see-through or opaque; the batch rebuilds before it is
// next drawn. Nothing is checked per member per frame.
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
  /// A member whose world box is thinner than this (metres) on some side is a face laid
  /// on another surface (a pane, a mark): drawn first in its part, it hides what is
  /// under it.
  static constexpr float kFlatMember = 0.01f;

  /// Metres from the camera to a part's box beyond which the part draws its members'
  /// far meshes (MeshRenderer::farMesh). At this distance a tree's crown is about 20
  /// pixels tall in a 720-pixel view, where the far mesh's outline looks the same.
  static constexpr float kFarDistance = 100.0f;

  /// Materials one opaque part draws at most (the shader's palette).
  static constexpr std::size_t kPaletteSize = 32;

  struct Vertex {
    Vec3 position;  // world space
    Vec3 normal;    // unit, world space
    float material;  // index into the part's palette
  };

  struct Part {
    /// The palette: the part's materials, indexed by Vertex::material. A see-through
    /// part has one.
    std::vector<std::shared_ptr<Material>> materials;
    /// Drawn blended after the opaque parts: its one material was see-through when the
    /// batch was built.
    bool transparent = false;
    int layer = 0;
    /// World-space vertices and their triangles.
    std::vector<Vertex> vertices;
    std::vector<std::uint32_t> indices;
    /// The triangles drawn beyond kFarDistance: each member's far mesh where it has one,
    /// else its own triangles. Empty when no member has a far mesh (`indices` serve at
    /// every distance).
    std::vector<std::uint32_t> farIndices;
    Vec3 boundsMin{};
    Vec3 boundsMax{};
  };

  /// Takes `renderer` into this batch at its current world placement (out of any
  /// batch it was in before).
  void Add(MeshRenderer& renderer);
  /// True when a member was destroyed, hidden or shown, or given another mesh or material
  /// since the last Rebuild, or a part's material turned see-through or opaque. Costs a
  /// look at each part's materials, not at the members.
  bool Stale() const;
  /// Called by a member that changed; the next Stale() is true.
  void MarkChanged() { changed_ = true; }
  /// Combines the members that are drawn into parts; bumps revision(). Forgets
  /// destroyed members and members taken by another batch.
  void Rebuild();

  const std::vector<Part>& parts() const { return parts_; }
  /// A new value at every Rebuild, never used by another batch; the renderer uploads
  /// the parts again when it moves.
  std::uint64_t revision() const { return revision_; }
  /// Members not destroyed and still in this batch.
  std::size_t memberCount() const;
  /// Calls `f(MeshRenderer&)` for each member not destroyed and still in this batch.
  template <class F>
  void ForEachMember(F&& f) const {
    for (const Member& m : members_) {
      if (m.renderer && InThisBatch(*m.renderer)) f(*m.renderer);
    }
  }

 private:
  struct Member {
    Ref<MeshRenderer> renderer;
    Mat4 localToWorld;
    int layer = 0;
  };

  bool InThisBatch(const MeshRenderer& r) const;

  std::vector<Member> members_;
  std::vector<Part> parts_;
  std::uint64_t revision_ = 0;
  bool changed_ = true;
};

/// Combines every mesh renderer under `root` (itself included, inactive ones too) into a
/// new static batch of root's world; returns how many were taken. Call it once the
/// objects are in place (a scene's combiner calls it before its first frame).
int CombineStaticMeshes(GameObject& root);

}  // namespace engine
