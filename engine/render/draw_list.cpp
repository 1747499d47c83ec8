/*
 * Turns the render registry and one camera into ordered lists of draws. Build gathers the static
 * batch parts that pass the layer, frustum and cull-distance tests, sorts them, then puts the
 * loose renderers through like tests and hands them to AddInstance, which merges them into
 * instance groups. The indices groundBegin_ and transparentBegin_ each split one of those vectors
 * in two, and hold until the next Build refills both. A static part keeps a raw pointer to its
 * batch, so the batch must outlive the use of the list.
 */
#include "engine/render/draw_list.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_registry.h"

namespace engine {
namespace {

// The range is tested before the shift because shifting by a negative count or by 32 is undefined;
// a layer outside 0 to 31 is on no mask.
bool OnLayers(int layer, int mask) { return layer >= 0 && layer < 32 && (mask & (1 << layer)) != 0; }

}  // namespace

float BoundingSphere(const Mesh& mesh, const Mat4& model, Vec3& centre) {
  centre = model.TransformPoint((mesh.boundsMin + mesh.boundsMax) * 0.5f);
  Vec3 half = (mesh.boundsMax - mesh.boundsMin) * 0.5f;
  // The length of each matrix column is the scale along that local axis, whatever the rotation.
  // Half extents (1, 2, 2) at scale 2 become (2, 4, 4), a radius of 6.
  float sx = Vec3{model(0, 0), model(1, 0), model(2, 0)}.Length();
  float sy = Vec3{model(0, 1), model(1, 1), model(2, 1)}.Length();
  float sz = Vec3{model(0, 2), model(1, 2), model(2, 2)}.Length();
  return Vec3{half.x * sx, half.y * sy, half.z * sz}.Length();
}

void DrawList::AddInstance(const std::shared_ptr<Mesh>& mesh, const std::shared_ptr<Material>& material,
                           const Mat4& model, bool batching) {
  const bool transparent = material->transparent();
  if (batching) {
    // Few distinct meshes and materials per scene: a linear search beats a map here.
    for (InstanceGroup& g : groups_) {
      if (g.mesh != mesh || g.transparent != transparent) continue;
      auto slot = std::find(g.materials.begin(), g.materials.end(), material);
      if (slot == g.materials.end()) {
        // A different see-through material never joins a group, and a full palette sends the
        // search on to a later group of the same mesh; when none has room, a new group is opened
        // below.
        if (transparent || g.materials.size() == StaticMeshBatch::kPaletteSize) continue;
        slot = g.materials.insert(slot, material);
      }
      // New materials go in at the end of the palette, so the indices held by earlier instances
      // stay right.
      g.instances.push_back({model, static_cast<float>(slot - g.materials.begin())});
      return;
    }
  }
  groups_.push_back({mesh, {material}, transparent, {{model, 0}}});
}

void DrawList::Build(RenderRegistry& registry, const Camera& camera, const Frustum& frustum, bool batching) {
  groups_.clear();
  staticParts_.clear();
  const Vec3 eye = camera.transform().position();
  const int cullingMask = camera.cullingMask;
  // True when `distance` is past the cull distance of `layer` (never for a layer without one).
  auto beyondReach = [&camera](int layer, float distance) {
    float reach = camera.CullDistanceOf(layer);
    return reach > 0 && distance > reach;
  };
  if (batching) {
    for (const auto& batch : registry.batches()) {
      for (std::size_t i = 0; i < batch->parts().size(); ++i) {
        const StaticMeshBatch::Part& part = batch->parts()[i];
        if ((part.transparent && part.materials.front()->invisible()) || !OnLayers(part.layer, cullingMask) ||
            !frustum.IntersectsBox(part.boundsMin, part.boundsMax)) {
          continue;
        }
        // Clamping the eye to the box gives the box's nearest point: eye.x 12 against 0 to 10
        // gives 10, and an eye inside gives itself, so distance 0.
        Vec3 nearest{Clamp(eye.x, part.boundsMin.x, part.boundsMax.x), Clamp(eye.y, part.boundsMin.y, part.boundsMax.y),
                     Clamp(eye.z, part.boundsMin.z, part.boundsMax.z)};
        float distance = Distance(eye, nearest);
        if (!beyondReach(part.layer, distance)) {
          Vec3 farthest{std::max(std::abs(eye.x - part.boundsMin.x), std::abs(eye.x - part.boundsMax.x)),
                        std::max(std::abs(eye.y - part.boundsMin.y), std::abs(eye.y - part.boundsMax.y)),
                        std::max(std::abs(eye.z - part.boundsMin.z), std::abs(eye.z - part.boundsMax.z))};
          const bool far = !part.farIndices.empty() && distance > StaticMeshBatch::kFarDistance;
          staticParts_.push_back({batch.get(), i, distance, farthest.Length(), part.boundsMax.y < eye.y, far});
        }
      }
    }
    std::stable_sort(staticParts_.begin(), staticParts_.end(), [](const StaticPartDraw& a, const StaticPartDraw& b) {
      return a.belowEye != b.belowEye ? b.belowEye : a.distance < b.distance;
    });
  }
  // The binary search relies on the sort above having put every part with belowEye false first.
  // Without batching the vector is empty and the index is 0.
  groundBegin_ = static_cast<std::size_t>(
      std::partition_point(staticParts_.begin(), staticParts_.end(), [](const StaticPartDraw& d) { return !d.belowEye; }) -
      staticParts_.begin());
  // Batched renderers are not listed; without batching their batches' members are drawn
  // one by one.
  auto addLoose = [&](MeshRenderer& r) {
    if (!r.isActiveAndEnabled() || !OnLayers(r.gameObject().layer, cullingMask) || r.drawnMaterial()->invisible()) {
      return;
    }
    const std::shared_ptr<Mesh>& mesh = r.drawnMesh();
    Mat4 model = r.transform().localToWorld();
    Vec3 centre;
    float radius = BoundingSphere(*mesh, model, centre);
    // The reach is compared with the near side of the sphere: a centre 120 m away with radius 30
    // counts as 90 m, and an eye inside the sphere gives a negative distance, which is never
    // beyond.
    if (!frustum.IntersectsSphere(centre, radius) || beyondReach(r.gameObject().layer, Distance(eye, centre) - radius)) {
      return;
    }
    AddInstance(mesh, r.drawnMaterial(), model, batching);
  };
  for (const Ref<MeshRenderer>& ref : registry.meshRenderers().Live()) addLoose(*ref);
  if (!batching) {
    for (const auto& batch : registry.batches()) batch->ForEachMember(addLoose);
  }
  transparentBegin_ = static_cast<std::size_t>(
      std::stable_partition(groups_.begin(), groups_.end(), [](const InstanceGroup& g) { return !g.transparent; }) -
      groups_.begin());
}

std::size_t DrawList::instanceCount() const {
  std::size_t n = 0;
  for (const InstanceGroup& g : groups_) n += g.instances.size();
  return n;
}

}  // namespace engine
