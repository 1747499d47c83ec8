#include "engine/render/static_mesh_batch.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <tuple>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_registry.h"

namespace engine {
namespace {

Vec3 Min(Vec3 a, Vec3 b) { return {std::min(a.x, b.x), std::min(a.y, b.y), std::min(a.z, b.z)}; }
Vec3 Max(Vec3 a, Vec3 b) { return {std::max(a.x, b.x), std::max(a.y, b.y), std::max(a.z, b.z)}; }

// The normal matrix of `m` applied to `n`: the cofactor of its upper 3×3, with the sign
// of its determinant so that mirrored placements keep normals outward.
Vec3 TransformNormal(const Mat4& m, Vec3 n) {
  Vec3 c0{m(0, 0), m(1, 0), m(2, 0)}, c1{m(0, 1), m(1, 1), m(2, 1)}, c2{m(0, 2), m(1, 2), m(2, 2)};
  Vec3 r0 = Cross(c1, c2), r1 = Cross(c2, c0), r2 = Cross(c0, c1);
  float det = Dot(c0, r0);
  Vec3 out = r0 * n.x + r1 * n.y + r2 * n.z;
  return (det < 0 ? -out : out).Normalized();
}

}  // namespace

void StaticMeshBatch::Add(MeshRenderer& renderer) {
  renderer.batch_ = this;
  Member m;
  m.renderer = Ref<MeshRenderer>(&renderer);
  m.localToWorld = renderer.transform().localToWorld();
  m.layer = renderer.gameObject().layer;
  members_.push_back(std::move(m));
}

bool StaticMeshBatch::Changed(const Member& m) const {
  MeshRenderer* r = m.renderer.get();
  if (r == nullptr || r->batch_ != this) return true;
  bool drawn = r->isActiveAndEnabled();
  if (drawn != m.drawn) return true;
  if (!drawn) return false;
  const Mesh* mesh = r->drawnMesh().get();
  return mesh != m.mesh || mesh->revision() != m.meshRevision || r->drawnMaterial().get() != m.material;
}

bool StaticMeshBatch::Stale() const {
  for (const Member& m : members_) {
    if (Changed(m)) return true;
  }
  return false;
}

std::size_t StaticMeshBatch::memberCount() const {
  std::size_t n = 0;
  for (const Member& m : members_) {
    if (m.renderer && m.renderer->batch_ == this) ++n;
  }
  return n;
}

void StaticMeshBatch::Rebuild() {
  std::erase_if(members_, [this](const Member& m) { return !m.renderer || m.renderer->batch_ != this; });
  using Key = std::tuple<const Material*, int, bool, int, int>;  // material, layer, small, cell x, cell z
  std::map<Key, std::size_t> partOf;
  parts_.clear();
  for (Member& m : members_) {
    MeshRenderer& r = *m.renderer;
    m.drawn = r.isActiveAndEnabled();
    m.mesh = nullptr;
    m.material = nullptr;
    if (!m.drawn) continue;
    const std::shared_ptr<Mesh>& mesh = r.drawnMesh();
    const std::shared_ptr<Material>& material = r.drawnMaterial();
    m.mesh = mesh.get();
    m.meshRevision = mesh->revision();
    m.material = material.get();
    Vec3 low{}, high{};
    for (int corner = 0; corner < 8; ++corner) {
      Vec3 local{(corner & 1) != 0 ? mesh->boundsMax.x : mesh->boundsMin.x,
                 (corner & 2) != 0 ? mesh->boundsMax.y : mesh->boundsMin.y,
                 (corner & 4) != 0 ? mesh->boundsMax.z : mesh->boundsMin.z};
      Vec3 w = m.localToWorld.TransformPoint(local);
      low = corner == 0 ? w : Min(low, w);
      high = corner == 0 ? w : Max(high, w);
    }
    Vec3 size = high - low;
    const bool small = std::max({size.x, size.y, size.z}) < kSmallMember;
    const float cell = small ? kSmallCellSize : kCellSize;
    Vec3 centre = (low + high) * 0.5f;
    Key key{material.get(), m.layer, small, static_cast<int>(std::floor(centre.x / cell)),
            static_cast<int>(std::floor(centre.z / cell))};
    auto [it, added] = partOf.try_emplace(key, parts_.size());
    if (added) {
      parts_.emplace_back();
      parts_.back().material = material;
      parts_.back().layer = m.layer;
    }
    Part& part = parts_[it->second];
    auto base = static_cast<std::uint32_t>(part.vertices.size());
    for (const MeshVertex& v : mesh->vertices) {
      MeshVertex w{m.localToWorld.TransformPoint(v.position), TransformNormal(m.localToWorld, v.normal)};
      if (part.vertices.empty()) part.boundsMin = part.boundsMax = w.position;
      part.boundsMin = Min(part.boundsMin, w.position);
      part.boundsMax = Max(part.boundsMax, w.position);
      part.vertices.push_back(w);
    }
    for (std::uint32_t i : mesh->indices) part.indices.push_back(base + i);
  }
  // Unique across all batches: the renderer keys its buffers by batch address, which a
  // new batch may reuse after an old one is gone.
  static std::uint64_t lastRevision = 0;
  revision_ = ++lastRevision;
}

int CombineStaticMeshes(GameObject& root) {
  World* world = root.world();
  if (world == nullptr) {
    LogWarning("CombineStaticMeshes: '" + root.name + "' is not in a world; nothing combined");
    return 0;
  }
  std::vector<MeshRenderer*> renderers = root.GetComponentsInChildren<MeshRenderer>(/*includeInactive=*/true);
  if (renderers.empty()) return 0;
  RenderRegistry& registry = RenderRegistry::Of(*world);
  StaticMeshBatch& batch = registry.AddBatch();
  for (MeshRenderer* r : renderers) batch.Add(*r);
  batch.Rebuild();
  registry.PruneBatches();
  return static_cast<int>(renderers.size());
}

}  // namespace engine
