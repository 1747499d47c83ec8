// Meshes: triangles in an object's local space (metres). The built-in primitive shapes
// have the usual unit sizes; other meshes come from Wavefront OBJ files under
// content/meshes/.
//
// Winding: a triangle's front is the side from which its corners run clockwise, so that
// Cross(b - a, c - a) points out of the front (our frame is left-handed).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.h"
#include "engine/script/reflection.h"

namespace engine {

/// The built-in shapes. Cube: 1 m edges. Sphere: 1 m across. Cylinder and Capsule: 1 m
/// across, 2 m tall along Y. Plane: 10 × 10 m in XZ facing +Y. Quad: 1 × 1 m in XY facing
/// −Z (towards a camera looking along +Z). Wedge: a 1 m ramp rising towards +Z. All are
/// centred on the origin, except the Plane and Quad, which lie through it.
enum class PrimitiveShape { Cube, Sphere, Cylinder, Capsule, Plane, Quad, Wedge };

template <>
struct EnumNames<PrimitiveShape> {
  static constexpr std::string_view names[] = {"Cube", "Sphere", "Cylinder", "Capsule", "Plane", "Quad", "Wedge"};
};

struct MeshVertex {
  Vec3 position;
  /// Unit normal, pointing out of the surface.
  Vec3 normal;
};

class Mesh final : public Asset {
 public:
  static constexpr std::string_view kAssetKind = "mesh";
  std::string_view kind() const override { return kAssetKind; }

  std::vector<MeshVertex> vertices;
  /// Three indices into `vertices` per triangle, clockwise seen from the front.
  std::vector<std::uint32_t> indices;

  /// Local-space box around every vertex (metres); valid after Changed().
  Vec3 boundsMin{};
  Vec3 boundsMax{};
  /// Bumped by Changed(); the renderer uploads the mesh again when it moves.
  std::uint64_t revision() const { return revision_; }
  /// Call after editing vertices or indices: recomputes the bounds and bumps revision().
  void Changed();

  std::size_t triangleCount() const { return indices.size() / 3; }

  /// The shared mesh of a built-in shape. Shared by every renderer: do not edit it.
  static const std::shared_ptr<Mesh>& Primitive(PrimitiveShape shape);
  /// Bounds of a mesh read from a file, far above any model of the game (hundreds of
  /// vertices): a larger file is refused rather than read into all the memory there is.
  static constexpr std::size_t kMaxVertices = 1 << 20;
  static constexpr std::size_t kMaxTriangles = 1 << 21;
  static constexpr std::uintmax_t kMaxObjFileBytes = 64u << 20;
  /// A mesh from Wavefront OBJ text (v, vn and f lines; polygons fanned into triangles;
  /// faces without normals get flat ones). OBJ files are right-handed with
  /// counter-clockwise fronts, so X is mirrored on the way in. Null with `error` giving
  /// the line and what was expected, also when the mesh would have more than
  /// kMaxVertices vertices or kMaxTriangles triangles.
  static std::shared_ptr<Mesh> FromObj(std::string_view name, std::string_view text, std::string& error);

 private:
  std::uint64_t revision_ = 0;
};

}  // namespace engine
