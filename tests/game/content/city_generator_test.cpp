// The city generator's files are the committed ones: regenerated into a scratch folder
// they match content/ byte for byte, and no generated template is left behind in
// content/ once the generator stops writing it. Its low-detail meshes load as the
// shapes they stand in for, every face turned outwards.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include "engine/render/mesh.h"
#include "support/temp_folder.h"
#include "tools/citygen/content_generator.h"
#include "tools/citygen/low_poly_meshes.h"
#include "tests/support/content_files.h"

namespace {

namespace fs = std::filesystem;

using limo::testing::kContent;
using limo::testing::Read;

TEST(CityGenerator, RegeneratedFilesEqualTheCommittedOnes) {
  limo::testing::TempFolder folder("limo-citygen");
  const fs::path& scratch = folder.path();
  std::string error;
  ASSERT_TRUE(citygen::WriteContent(scratch, error)) << error;

  int compared = 0;
  for (const auto& entry : fs::recursive_directory_iterator(scratch)) {
    if (!entry.is_regular_file()) continue;
    fs::path relative = fs::relative(entry.path(), scratch);
    ASSERT_TRUE(fs::exists(kContent / relative)) << relative << " is generated but not committed: run limo_citygen";
    EXPECT_EQ(Read(entry.path()), Read(kContent / relative))
        << relative << " differs from what the generator writes: run limo_citygen and commit the result";
    ++compared;
  }
  EXPECT_EQ(compared, static_cast<int>(citygen::GenerateContent().size()));
}

TEST(CityGenerator, NoStaleGeneratedTemplateStaysInContent) {
  std::set<std::string> generated;
  for (const auto& [path, text] : citygen::GenerateContent()) generated.insert(path);
  for (const auto& entry : fs::directory_iterator(kContent / "templates")) {
    std::string firstLine;
    std::ifstream in(entry.path());
    std::getline(in, firstLine);
    if (firstLine.find("limo_citygen") == std::string::npos) continue;
    std::string relative = "templates/" + entry.path().filename().string();
    EXPECT_TRUE(generated.count(relative)) << relative << " says it is generated, but the generator no longer writes it";
  }
}

// Both stand in for built-in shapes centred on the origin and convex: a face is turned
// outwards when its front normal points away from the centre, and the bounds are the
// built-in shape's.
TEST(CityGenerator, LowDetailMeshesAreClosedOutwardShapesOfTheBuiltInSize) {
  const std::vector<citygen::MeshFile> meshes = citygen::LowPolyMeshes();
  ASSERT_FALSE(meshes.empty());
  for (const citygen::MeshFile& file : meshes) {
    SCOPED_TRACE(file.name);
    std::string error;
    std::shared_ptr<engine::Mesh> mesh = engine::Mesh::FromObj(file.name, file.text, error);
    ASSERT_NE(mesh, nullptr) << error;
    const engine::PrimitiveShape stands =
        file.name.starts_with("Sphere") ? engine::PrimitiveShape::Sphere : engine::PrimitiveShape::Cylinder;
    const engine::Mesh& builtIn = *engine::Mesh::Primitive(stands);
    EXPECT_LT(engine::Distance(mesh->boundsMin, builtIn.boundsMin), 1e-4f);
    EXPECT_LT(engine::Distance(mesh->boundsMax, builtIn.boundsMax), 1e-4f);
    for (std::size_t t = 0; t < mesh->indices.size(); t += 3) {
      const engine::Vec3 a = mesh->vertices[mesh->indices[t]].position;
      const engine::Vec3 b = mesh->vertices[mesh->indices[t + 1]].position;
      const engine::Vec3 c = mesh->vertices[mesh->indices[t + 2]].position;
      const engine::Vec3 front = engine::Cross(b - a, c - a);
      EXPECT_GT(engine::Dot(front, (a + b + c) * (1.0f / 3)), 0) << "triangle " << t / 3 << " faces inwards";
      EXPECT_GT(engine::Dot(front, mesh->vertices[mesh->indices[t]].normal), 0)
          << "triangle " << t / 3 << " disagrees with its normals";
    }
  }
}

}  // namespace
