/*
 * Checks the built-in shapes, the OBJ reader and the bookkeeping of edited meshes. One table of
 * shapes drives three geometric tests: winding against normals, bounds, and enclosed volume or
 * surface area. The OBJ tests pass text to Mesh::FromObj and inspect the mesh or the error
 * message. The last tests cover loading by name and the call to Changed() that has to follow an
 * edit of the vertices.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/core/assets.h"
#include "engine/render/mesh.h"

namespace engine {
namespace {

// Volume enclosed by the triangles, positive when every front faces outwards.
float SignedVolume(const Mesh& mesh) {
  float sum = 0;
  for (std::size_t i = 0; i < mesh.indices.size(); i += 3) {
    Vec3 a = mesh.vertices[mesh.indices[i]].position, b = mesh.vertices[mesh.indices[i + 1]].position;
    Vec3 c = mesh.vertices[mesh.indices[i + 2]].position;
    // Dot(a, Cross(b, c)) is six times the signed volume of the tetrahedron from the origin to
    // this triangle. For the corners (1,0,0), (0,1,0), (0,0,1) it is 1, which gives 1/6. On a
    // closed mesh the parts outside the solid cancel, so the place of the origin does not matter.
    sum += Dot(a, Cross(b, c));
  }
  return sum / 6.0f;
}

struct ShapeCase {
  friend void PrintTo(const ShapeCase& c, std::ostream* os) {
    *os << EnumNames<PrimitiveShape>::names[static_cast<int>(c.shape)];
  }
  PrimitiveShape shape;
  Vec3 min, max;
  bool closed;
  /// Volume of the ideal solid (tessellation takes a little off round ones), or the
  /// area of an open surface.
  float size;
};

class PrimitiveTest : public ::testing::TestWithParam<ShapeCase> {};

TEST_P(PrimitiveTest, FrontsFaceTheWayTheNormalsPoint) {
  const Mesh& mesh = *Mesh::Primitive(GetParam().shape);
  ASSERT_FALSE(mesh.indices.empty());
  // The loops below read indices i + 1 and i + 2, so an incomplete last triangle has to end the
  // test here.
  ASSERT_EQ(mesh.indices.size() % 3, 0u);
  for (std::size_t i = 0; i < mesh.indices.size(); i += 3) {
    // Indices are checked before they are used, since the lines below would otherwise read past
    // the vertex array.
    for (int k = 0; k < 3; ++k) ASSERT_LT(mesh.indices[i + k], mesh.vertices.size());
    const MeshVertex& a = mesh.vertices[mesh.indices[i]];
    const MeshVertex& b = mesh.vertices[mesh.indices[i + 1]];
    const MeshVertex& c = mesh.vertices[mesh.indices[i + 2]];
    // The cross product of two edges points to the front side of the triangle, and its length is
    // twice the area. A triangle with no area gives a zero vector and so fails the check below
    // too.
    Vec3 face = Cross(b.position - a.position, c.position - a.position);
    for (const MeshVertex* v : {&a, &b, &c}) {
      EXPECT_NEAR(v->normal.Length(), 1.0f, 1e-4f);
      // Smooth normals may lean away from the flat face, so each corner's normal only has to be
      // within 90 degrees of it.
      EXPECT_GT(Dot(face, v->normal), 0.0f) << "triangle " << i / 3 << " is wound against its normals";
    }
  }
}

TEST_P(PrimitiveTest, HasTheUsualSize) {
  const Mesh& mesh = *Mesh::Primitive(GetParam().shape);
  const ShapeCase& c = GetParam();
  for (int axis = 0; axis < 3; ++axis) {
    const float got[2] = {(&mesh.boundsMin.x)[axis], (&mesh.boundsMax.x)[axis]};
    EXPECT_NEAR(got[0], (&c.min.x)[axis], 1e-4f) << "axis " << axis;
    EXPECT_NEAR(got[1], (&c.max.x)[axis], 1e-4f) << "axis " << axis;
  }
}

TEST_P(PrimitiveTest, SolidsEncloseTheirVolumeWithFrontsOutwardsAndSurfacesCoverTheirArea) {
  const ShapeCase& c = GetParam();
  const Mesh& mesh = *Mesh::Primitive(c.shape);
  float measured = 0;
  if (c.closed) {
    measured = SignedVolume(mesh);
  } else {
    for (std::size_t i = 0; i < mesh.indices.size(); i += 3) {
      Vec3 a = mesh.vertices[mesh.indices[i]].position, b = mesh.vertices[mesh.indices[i + 1]].position;
      // Half the length of the cross product is the triangle's area. It has no sign, so winding
      // plays no part in this branch.
      measured += 0.5f * Cross(b - a, mesh.vertices[mesh.indices[i + 2]].position - a).Length();
    }
  }
  // Flat facets inside a round surface lose some volume, hence 3 % of room below and almost none
  // above: a sphere, ideally 0.5236, may measure about 0.508 to 0.5237. A closed shape wound
  // inwards measures negative and fails here.
  EXPECT_GT(measured, c.size * 0.97f);
  EXPECT_LE(measured, c.size * 1.0001f);
}

// Pi times radius squared times height: the radius 0.5 gives the 0.25, and the height is 2, so
// about 1.571.
constexpr float kCylinderVolume = kPi * 0.25f * 2.0f;
// The straight part is 1 high, and the two half-sphere caps of radius 0.5 make one sphere of pi /
// 6: about 0.785 + 0.524 = 1.309.
constexpr float kCapsuleVolume = kPi * 0.25f * 1.0f + kPi / 6.0f;

// Bounds and sizes agree with each other: the plane runs from -5 to 5 on two axes, so its area is
// 100, and the wedge fills half of its unit box. The lambda at the end names each test after its
// shape.
INSTANTIATE_TEST_SUITE_P(
    Shapes, PrimitiveTest,
    ::testing::Values(ShapeCase{PrimitiveShape::Cube, {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}, true, 1.0f},
                      ShapeCase{PrimitiveShape::Sphere, {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}, true, kPi / 6.0f},
                      ShapeCase{PrimitiveShape::Cylinder, {-0.5f, -1, -0.5f}, {0.5f, 1, 0.5f}, true, kCylinderVolume},
                      ShapeCase{PrimitiveShape::Capsule, {-0.5f, -1, -0.5f}, {0.5f, 1, 0.5f}, true, kCapsuleVolume},
                      ShapeCase{PrimitiveShape::Plane, {-5, 0, -5}, {5, 0, 5}, false, 100.0f},
                      ShapeCase{PrimitiveShape::Quad, {-0.5f, -0.5f, 0}, {0.5f, 0.5f, 0}, false, 1.0f},
                      ShapeCase{PrimitiveShape::Wedge, {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}, true, 0.5f}),
    [](const auto& testCase) { return std::string(EnumNames<PrimitiveShape>::names[static_cast<int>(testCase.param.shape)]); });

TEST(PrimitiveFacing, PlaneFacesUpAndQuadFacesACameraLookingAlongZ) {
  for (const MeshVertex& v : Mesh::Primitive(PrimitiveShape::Plane)->vertices) EXPECT_EQ(v.normal, Vec3(0, 1, 0));
  for (const MeshVertex& v : Mesh::Primitive(PrimitiveShape::Quad)->vertices) EXPECT_EQ(v.normal, Vec3(0, 0, -1));
}

// One triangle facing +Z in a right-handed file (counter-clockwise seen from +Z).
constexpr const char* kTriangleObj =
    "# made by hand\n"
    "v 0 0 0\nv 1 0 0\nv 0 1 0\n"
    "vn 0 0 1\n"
    "f 1//1 2//1 3//1\n";

TEST(ObjMesh, MirrorsXAndKeepsFacesFacingTheirNormals) {
  std::string error;
  auto mesh = Mesh::FromObj("tri", kTriangleObj, error);
  ASSERT_TRUE(mesh) << error;
  ASSERT_EQ(mesh->triangleCount(), 1u);
  // Negating x alone would turn the triangle round: the corners (0,0,0), (-1,0,0), (0,1,0) taken
  // in file order have a cross product along -Z. The check on face.z below therefore also demands
  // that the reader reverses the order of the corners.
  EXPECT_EQ(mesh->vertices[1].position, Vec3(-1, 0, 0));
  const auto& v = mesh->vertices;
  Vec3 face = Cross(v[mesh->indices[1]].position - v[mesh->indices[0]].position,
                    v[mesh->indices[2]].position - v[mesh->indices[0]].position);
  EXPECT_GT(face.z, 0.0f);
  EXPECT_EQ(v[0].normal, Vec3(0, 0, 1));
}

TEST(ObjMesh, FansPolygonsSharesCornersAndGivesFlatNormalsWhereMissing) {
  std::string error;
  // A unit square in the file's XY plane, once as a quad with texture indices and
  // negative (relative) indices, without normals.
  auto mesh = Mesh::FromObj("square", "v 0 0 0\nv 1 0 0\nv 1 1 0\nv 0 1 0\nf -4/1 -3/2 -2/3 -1/4\n", error);
  ASSERT_TRUE(mesh) << error;
  EXPECT_EQ(mesh->triangleCount(), 2u);
  // The two triangles have six corners between them, but the two on the diagonal are shared, which
  // leaves four vertices.
  EXPECT_EQ(mesh->vertices.size(), 4u);
  for (const MeshVertex& v : mesh->vertices) EXPECT_NEAR(v.normal.z, 1.0f, 1e-5f);
  // Mirroring moves the square from x 0..1 to x -1..0.
  EXPECT_EQ(mesh->boundsMin, Vec3(-1, 0, 0));
  EXPECT_EQ(mesh->boundsMax, Vec3(0, 1, 0));
}

struct BadObj {
  const char* text;
  const char* fragment;
  friend void PrintTo(const BadObj& c, std::ostream* os) { *os << c.fragment; }
};

class ObjErrorTest : public ::testing::TestWithParam<BadObj> {};

TEST_P(ObjErrorTest, NamesTheLineAndWhatWasExpected) {
  std::string error;
  EXPECT_FALSE(Mesh::FromObj("broken", GetParam().text, error));
  EXPECT_NE(error.find("mesh 'broken'"), std::string::npos) << error;
  EXPECT_NE(error.find(GetParam().fragment), std::string::npos) << error;
}

// Lines are counted from 1. Corner 4 fails because three vertices exist, and corner 0 because OBJ
// indices start at 1. The last text has valid lines but yields no triangle, which is an error as
// well.
INSTANTIATE_TEST_SUITE_P(Files, ObjErrorTest,
                         ::testing::Values(BadObj{"v 0 0\n", "line 1: expected three numbers"},
                                           BadObj{"v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 4\n", "line 4: bad face corner '4'"},
                                           BadObj{"v 0 0 0\nv 1 0 0\nf 1 2\n", "line 3: a face needs at least three"},
                                           BadObj{"v 0 0 0\nf 0 1 1\n", "bad face corner '0'"},
                                           BadObj{"# nothing\nv 0 0 0\n", "no faces"}));

TEST(MeshAssets, ShapesLoadByNameAndUnknownNamesSayWhereTheyLooked) {
  std::string error;
  // Compares pointers, so loading by name has to give the very mesh that Primitive returns and not
  // an equal copy.
  EXPECT_EQ(AssetLibrary::Get().Load<Mesh>("Capsule", error), Mesh::Primitive(PrimitiveShape::Capsule));
  EXPECT_FALSE(AssetLibrary::Get().Load<Mesh>("NoSuchMesh", error));
  EXPECT_NE(error.find("NoSuchMesh.obj"), std::string::npos) << error;
}

TEST(MeshRevision, ChangedRecomputesBoundsAndMovesTheRevision) {
  // Works on a copy, because scaling the shared cube in place would spoil it for other users.
  Mesh mesh = *Mesh::Primitive(PrimitiveShape::Cube);
  std::uint64_t before = mesh.revision();
  for (MeshVertex& v : mesh.vertices) v.position = v.position * 4.0f;
  // The positions were written directly, so the bounds are stale until this call. Each corner went
  // from 0.5 to 0.5 * 4 = 2.
  mesh.Changed();
  EXPECT_NE(mesh.revision(), before);
  EXPECT_EQ(mesh.boundsMax, Vec3(2, 2, 2));
}

}  // namespace
}  // namespace engine
