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
  if (renderer.batch_ != nullptr && renderer.batch_ != this) renderer.batch_->MarkChanged();
  renderer.batch_ = this;
  changed_ = true;
  Member m;
  m.renderer = Ref<MeshRenderer>(&renderer);
  m.localToWorld = renderer.transform().localToWorld();
  m.layer = renderer.gameObject().layer;
  members_.push_back(std::move(m));
}

bool StaticMeshBatch::Stale() const {
  if (changed_) return true;
  for (const Part& part : parts_) {
    for (const auto& material : part.materials) {
      if (material->transparent() != part.transparent) return true;
    }
  }
  return false;
}

bool StaticMeshBatch::InThisBatch(const MeshRenderer& r) const { return r.batch_ == this; }

std::size_t StaticMeshBatch::memberCount() const {
  std::size_t n = 0;
  for (const Member& m : members_) {
    if (m.renderer && m.renderer->batch_ == this) ++n;
  }
  return n;
}

void StaticMeshBatch::Rebuild() {
  std::erase_if(members_, [this](const Member& m) { return !m.renderer || m.renderer->batch_ != this; });
  // See-through material (null for the opaque ones), layer, size class, cell x, cell z:
  // the part that takes the next member of that kind (the last one made, when a full
  // palette made the cell another).
  enum class Size { kLarge, kSmall, kSpanning };
  using Key = std::tuple<const Material*, int, Size, int, int>;
  std::map<Key, std::size_t> partOf;
  parts_.clear();
  std::vector<bool> hasFar;  // by part: a member has a far mesh
  changed_ = false;
  // The drawn members with their world boxes, in the order that lets them hide the most
  // before it is shaded: first the faces without thickness (window panes just off their
  // walls, marks on the ground), then the highest top first. A building hides what
  // stands behind it, and a surface laid on another (a pavement on its kerb, a lawn on
  // the pavement, a roof on its walls) hides the one beneath, so the surfaces drawn after
  // them are mostly turned away by the depth test. (By height alone the thick kerb came
  // before its pavement and every pavement pixel was shaded twice.)
  struct Drawn {
    Member* member;
    Vec3 low, high;
    bool flat;  // thinner than kFlatMember on some side
  };
  std::vector<Drawn> drawn;
  for (Member& m : members_) {
    if (!m.renderer->isActiveAndEnabled()) continue;
    const Mesh& mesh = *m.renderer->drawnMesh();
    Drawn d{&m, {}, {}, false};
    for (int corner = 0; corner < 8; ++corner) {
      Vec3 local{(corner & 1) != 0 ? mesh.boundsMax.x : mesh.boundsMin.x,
                 (corner & 2) != 0 ? mesh.boundsMax.y : mesh.boundsMin.y,
                 (corner & 4) != 0 ? mesh.boundsMax.z : mesh.boundsMin.z};
      Vec3 w = m.localToWorld.TransformPoint(local);
      d.low = corner == 0 ? w : Min(d.low, w);
      d.high = corner == 0 ? w : Max(d.high, w);
    }
    const Vec3 size = d.high - d.low;
    d.flat = std::min({size.x, size.y, size.z}) < kFlatMember;
    drawn.push_back(d);
  }
  std::stable_sort(drawn.begin(), drawn.end(),
                   [](const Drawn& a, const Drawn& b) {
                     return a.flat != b.flat ? a.flat : a.high.y > b.high.y;
                   });
  for (const Drawn& d : drawn) {
    Member& m = *d.member;
    MeshRenderer& r = *m.renderer;
    const std::shared_ptr<Mesh>& mesh = r.drawnMesh();
    const std::shared_ptr<Material>& material = r.drawnMaterial();
    const bool transparent = material->transparent();
    const Vec3 low = d.low, high = d.high;
    Vec3 size = high - low;
    const bool small = std::max({size.x, size.y, size.z}) < kSmallMember;
    // A member wider than a cell (a meadow, a street-long kerb) would stretch the box of
    // the cell it stood in over the whole city, and that cell would be drawn from
    // everywhere: such members share parts of their own, and the cells stay tight.
    const bool spanning = std::max(size.x, size.z) > kCellSize;
    const float cell = small ? kSmallCellSize : kCellSize;
    Vec3 centre = (low + high) * 0.5f;
    const Size sizeClass = spanning ? Size::kSpanning : small ? Size::kSmall : Size::kLarge;
    Key key{transparent ? material.get() : nullptr, m.layer, sizeClass,
            spanning ? 0 : static_cast<int>(std::floor(centre.x / cell)),
            spanning ? 0 : static_cast<int>(std::floor(centre.z / cell))};
    auto [it, added] = partOf.try_emplace(key, parts_.size());
    if (!added) {
      const auto& palette = parts_[it->second].materials;
      if (palette.size() == kPaletteSize && std::find(palette.begin(), palette.end(), material) == palette.end()) {
        it->second = parts_.size();
        added = true;
      }
    }
    if (added) {
      hasFar.push_back(false);
      parts_.emplace_back();
      parts_.back().transparent = transparent;
      parts_.back().layer = m.layer;
    }
    Part& part = parts_[it->second];
    auto slot = std::find(part.materials.begin(), part.materials.end(), material);
    if (slot == part.materials.end()) slot = part.materials.insert(slot, material);
    const auto index = static_cast<float>(slot - part.materials.begin());
    // Appends `from`'s vertices placed in the world; returns the index of the first.
    auto place = [&](const Mesh& from) {
      auto base = static_cast<std::uint32_t>(part.vertices.size());
      for (const MeshVertex& v : from.vertices) {
        Vertex w{m.localToWorld.TransformPoint(v.position), TransformNormal(m.localToWorld, v.normal), index};
        if (part.vertices.empty()) part.boundsMin = part.boundsMax = w.position;
        part.boundsMin = Min(part.boundsMin, w.position);
        part.boundsMax = Max(part.boundsMax, w.position);
        part.vertices.push_back(w);
      }
      return base;
    };
    const std::uint32_t base = place(*mesh);
    for (std::uint32_t i : mesh->indices) part.indices.push_back(base + i);
    const Mesh* far = r.farMesh != nullptr && r.farMesh != mesh ? r.farMesh.get() : nullptr;
    if (far != nullptr) {
      hasFar[it->second] = true;
      const std::uint32_t farBase = place(*far);
      for (std::uint32_t i : far->indices) part.farIndices.push_back(farBase + i);
    } else {
      for (std::uint32_t i : mesh->indices) part.farIndices.push_back(base + i);
    }
  }
  for (std::size_t p = 0; p < parts_.size(); ++p) {
    if (!hasFar[p]) parts_[p].farIndices.clear();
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
  registry.DropBatchedRenderers();
  return static_cast<int>(renderers.size());
}

}  // namespace engine
