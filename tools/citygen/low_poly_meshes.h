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

/// "Sphere_Low" (1 m across, like the built-in Sphere) and "Cylinder_Low" (1 m across and
/// 2 m tall along Y, like the built-in Cylinder).
std::vector<MeshFile> LowPolyMeshes();

}  // namespace citygen
