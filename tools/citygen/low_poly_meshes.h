// Low-detail round shapes for the props the city repeats by the hundred (tree crowns,
// poles, bins, hydrants): the built-in Sphere and Cylinder have 24 segments, which the
// software renderer pays for on every one of them in view. Written as Wavefront OBJ
// files for content/meshes/.
#pragma once

#include <string>
#include <vector>

namespace citygen {

struct MeshFile {
  /// The mesh's asset name (its file is meshes/<name>.obj).
  std::string name;
  std::string description;
  std::string text;
};

/// Mesh names: a sphere 1 m across (like the built-in Sphere) and a cylinder 1 m across and
/// 2 m tall along Y (like the built-in Cylinder), and their far meshes with fewer
/// segments, for the static batch to draw from far off (MeshRenderer::farMesh).
inline constexpr const char* kSphereLow = "Sphere_Low";
inline constexpr const char* kCylinderLow = "Cylinder_Low";
inline constexpr const char* kSphereFar = "Sphere_Far";
inline constexpr const char* kCylinderFar = "Cylinder_Far";

/// The four meshes named above.
std::vector<MeshFile> LowPolyMeshes();

}  // namespace citygen
