/*
 * Makes meshes in two ways: the primitive shapes are generated in code, and other meshes are
 * parsed from OBJ text. The generators feed vertices and loosely ordered triangles to a
 * MeshBuilder, which settles the winding; Mesh::FromObj does its own winding, since a file fixes
 * the order of its corners. Both end in Changed(), which makes the bounds valid and moves the
 * revision. LoadMesh, registered with the asset library, looks among the primitive names before it
 * turns to a file, so a file cannot replace a built-in shape.
 */
#include "engine/render/mesh.h"

#include <array>
#include <charconv>
#include <fstream>
#include <map>
#include <sstream>
#include <utility>

#include "engine/core/assets.h"

namespace engine {
namespace {

// Builds a primitive from triangles given in any order: each triangle is turned to face
// the way its corners' normals point, so every generator only has to get the normals
// right. Degenerate triangles (at a sphere's poles) are dropped.
class MeshBuilder {
 public:
  // Nothing is merged here: corners at one position that need different normals, as on a cube's
  // edges, get a vertex each. Triangle() relies on these normals to find the front.
  std::uint32_t Vertex(Vec3 position, Vec3 normal) {
    mesh_->vertices.push_back({position, normal.Normalized()});
    return static_cast<std::uint32_t>(mesh_->vertices.size() - 1);
  }
  void Triangle(std::uint32_t a, std::uint32_t b, std::uint32_t c) {
    const auto& v = mesh_->vertices;
    Vec3 face = Cross(v[b].position - v[a].position, v[c].position - v[a].position);
    // The cross product is twice the triangle's area long, so this drops areas below about 5e-7
    // square metres, whose direction would be mostly rounding noise.
    if (face.SqrLength() < 1e-12f) return;
    Vec3 outward = v[a].normal + v[b].normal + v[c].normal;
    // Swapping two corners reverses the winding and with it the sign of the cross product, which
    // makes it point along the summed normals.
    if (Dot(face, outward) < 0) std::swap(b, c);
    mesh_->indices.insert(mesh_->indices.end(), {a, b, c});
  }
  /// A flat quad through four corners in order around its edge.
  void FlatQuad(Vec3 p0, Vec3 p1, Vec3 p2, Vec3 p3, Vec3 normal) {
    // The quad is split along the diagonal p0 to p2, so corners given out of ring order would make
    // overlapping triangles.
    std::uint32_t a = Vertex(p0, normal), b = Vertex(p1, normal), c = Vertex(p2, normal), d = Vertex(p3, normal);
    Triangle(a, b, c);
    Triangle(a, c, d);
  }
  /// Rows of vertices joined row to row into triangles; `columns` + 1 vertices per row.
  void Grid(const std::vector<std::uint32_t>& rows, int columns) {
    // `rows` is one flat list, row after row: with 24 columns, row 2 starts at entry 50. The last
    // vertex of a row is not joined to its first, so a closed shape must repeat its starting
    // point.
    std::size_t perRow = static_cast<std::size_t>(columns) + 1;
    for (std::size_t r = 0; r + 1 < rows.size() / perRow; ++r) {
      for (std::size_t c = 0; c < static_cast<std::size_t>(columns); ++c) {
        std::uint32_t a = rows[r * perRow + c], b = rows[r * perRow + c + 1];
        std::uint32_t d = rows[(r + 1) * perRow + c], e = rows[(r + 1) * perRow + c + 1];
        Triangle(a, b, e);
        Triangle(a, e, d);
      }
    }
  }
  std::shared_ptr<Mesh> Finish(std::string name) {
    mesh_->name = std::move(name);
    mesh_->Changed();
    // Gives the mesh away and leaves the builder without one, so a builder serves for one mesh.
    return std::move(mesh_);
  }

 private:
  std::shared_ptr<Mesh> mesh_ = std::make_shared<Mesh>();
};

constexpr int kSegments = 24;  // around a round shape
constexpr int kRings = 16;     // from pole to pole of a sphere

Vec3 OnCircle(int segment, float radius, float y) {
  // Segment kSegments comes round to the same place as segment 0, give or take rounding; callers
  // loop up to and including it to close the circle.
  float angle = 2.0f * kPi * static_cast<float>(segment) / kSegments;
  return {radius * std::cos(angle), y, radius * std::sin(angle)};
}

std::shared_ptr<Mesh> MakeCube() {
  MeshBuilder b;
  // Each face gets four vertices of its own, 24 in all, so that its normal stays flat. For axis 0
  // and side 1 the normal is +X, the centre lies at x = 0.5, and du and dv reach 0.5 along Y and
  // Z.
  for (int axis = 0; axis < 3; ++axis) {
    for (float side : {-1.0f, 1.0f}) {
      float n[3] = {0, 0, 0};
      n[axis] = side;
      Vec3 normal{n[0], n[1], n[2]};
      float u[3] = {0, 0, 0}, v[3] = {0, 0, 0};
      u[(axis + 1) % 3] = 0.5f;
      v[(axis + 2) % 3] = 0.5f;
      Vec3 centre = normal * 0.5f, du{u[0], u[1], u[2]}, dv{v[0], v[1], v[2]};
      b.FlatQuad(centre - du - dv, centre + du - dv, centre + du + dv, centre - du + dv, normal);
    }
  }
  return b.Finish("Cube");
}

// A sphere of radius 0.5 whose upper half is raised and lower half lowered by `stretch`
// metres: the sphere itself for 0, the capsule (with its cylinder between) for 0.5.
std::shared_ptr<Mesh> MakeRoundBody(float stretch, std::string name) {
  MeshBuilder b;
  std::vector<std::uint32_t> rows;
  auto ring = [&](float latitude, float offset) {
    // On a unit sphere the position is also the normal, so one point serves for both; the offset
    // shifts the position alone and leaves the shading round.
    float y = std::sin(latitude), r = std::cos(latitude);
    for (int s = 0; s <= kSegments; ++s) {
      Vec3 normal = OnCircle(s, r, y);
      rows.push_back(b.Vertex(normal * 0.5f + Vec3{0, offset, 0}, normal));
    }
  };
  // The two loops both emit the equator, once raised and once lowered, giving 18 rows. For the
  // capsule the strip between those two rows is the cylinder from y = 0.5 to y = -0.5; for the
  // sphere it has no area and Triangle() drops it.
  for (int i = 0; i <= kRings / 2; ++i) ring(kPi * 0.5f - kPi * static_cast<float>(i) / kRings, stretch);
  for (int i = kRings / 2; i <= kRings; ++i) ring(kPi * 0.5f - kPi * static_cast<float>(i) / kRings, -stretch);
  b.Grid(rows, kSegments);
  return b.Finish(std::move(name));
}

std::shared_ptr<Mesh> MakeCylinder() {
  MeshBuilder b;
  std::vector<std::uint32_t> rows;
  // The side's normals are horizontal, and the caps below repeat the rim with vertical ones, which
  // keeps the edge between them sharp.
  for (float y : {1.0f, -1.0f}) {
    for (int s = 0; s <= kSegments; ++s) rows.push_back(b.Vertex(OnCircle(s, 0.5f, y), OnCircle(s, 1.0f, 0)));
  }
  b.Grid(rows, kSegments);
  for (float y : {1.0f, -1.0f}) {
    Vec3 normal{0, y, 0};
    std::uint32_t centre = b.Vertex({0, y, 0}, normal);
    std::uint32_t first = b.Vertex(OnCircle(0, 0.5f, y), normal);
    // Fans the cap around its centre. The order of corners is the same for top and bottom;
    // Triangle() turns whichever faces inwards.
    for (int s = 1; s <= kSegments; ++s) {
      std::uint32_t next = b.Vertex(OnCircle(s, 0.5f, y), normal);
      b.Triangle(centre, first, next);
      first = next;
    }
  }
  return b.Finish("Cylinder");
}

std::shared_ptr<Mesh> MakePlane() {
  MeshBuilder b;
  b.FlatQuad({-5, 0, -5}, {5, 0, -5}, {5, 0, 5}, {-5, 0, 5}, Vec3::Up());
  return b.Finish("Plane");
}

std::shared_ptr<Mesh> MakeQuad() {
  MeshBuilder b;
  b.FlatQuad({-0.5f, -0.5f, 0}, {0.5f, -0.5f, 0}, {0.5f, 0.5f, 0}, {-0.5f, 0.5f, 0}, {0, 0, -1});
  return b.Finish("Quad");
}

std::shared_ptr<Mesh> MakeWedge() {
  MeshBuilder b;
  const float h = 0.5f;
  b.FlatQuad({-h, -h, -h}, {h, -h, -h}, {h, -h, h}, {-h, -h, h}, {0, -1, 0});
  b.FlatQuad({-h, -h, h}, {h, -h, h}, {h, h, h}, {-h, h, h}, {0, 0, 1});
  // The ramp climbs from the lower edge at z = -0.5 to the upper edge at z = 0.5, so its normal
  // leans up and back in equal parts.
  b.FlatQuad({-h, -h, -h}, {h, -h, -h}, {h, h, h}, {-h, h, h}, Vec3{0, 1, -1}.Normalized());
  for (float x : {-h, h}) {
    Vec3 normal{x > 0 ? 1.0f : -1.0f, 0, 0};
    // The order in which the three Vertex() arguments are evaluated is unspecified, so the
    // vertices may be numbered differently, but each index still goes to its own corner.
    b.Triangle(b.Vertex({x, -h, -h}, normal), b.Vertex({x, -h, h}, normal), b.Vertex({x, h, h}, normal));
  }
  return b.Finish("Wedge");
}

bool ParseFloats(std::istringstream& in, float* out, int count) {
  for (int i = 0; i < count; ++i) {
    if (!(in >> out[i])) return false;
  }
  return true;
}

// One corner of an OBJ face, "v", "v/vt", "v//vn" or "v/vt/vn"; indices from 1, or
// negative counting back from the last one read.
bool ParseCorner(std::string_view word, int positions, int normals, int& v, int& vn) {
  // Turns a file index into one from 0 and refuses 0 and anything outside what has been read so
  // far. With 8 positions, "3" gives 2, "-1" gives 7, and "-9" gives -1 and fails.
  auto number = [](std::string_view text, int count, int& out) {
    int value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size() || value == 0) return false;
    out = value > 0 ? value - 1 : count + value;
    return out >= 0 && out < count;
  };
  std::size_t slash = word.find('/');
  if (!number(word.substr(0, slash), positions, v)) return false;
  vn = -1;
  if (slash == std::string_view::npos) return true;
  std::size_t second = word.find('/', slash + 1);
  // "v/vt" and a trailing slash as in "v/vt/" count as having no normal, leaving vn at -1. The vt
  // part is skipped without being checked.
  if (second == std::string_view::npos || second + 1 == word.size()) return true;
  return number(word.substr(second + 1), normals, vn);
}

}  // namespace

// The box covers each vertex, also those no triangle uses. An empty mesh gets a zero box at the
// origin.
void Mesh::Changed() {
  if (vertices.empty()) {
    boundsMin = boundsMax = Vec3{};
  } else {
    boundsMin = boundsMax = vertices[0].position;
    for (const MeshVertex& v : vertices) {
      boundsMin = {std::min(boundsMin.x, v.position.x), std::min(boundsMin.y, v.position.y),
                   std::min(boundsMin.z, v.position.z)};
      boundsMax = {std::max(boundsMax.x, v.position.x), std::max(boundsMax.y, v.position.y),
                   std::max(boundsMax.z, v.position.z)};
    }
  }
  ++revision_;
}

const std::shared_ptr<Mesh>& Mesh::Primitive(PrimitiveShape shape) {
  // All seven are built on the first call, whichever shape is asked for. The list must keep the
  // order of PrimitiveShape, because the enum value is the index.
  static const std::array<std::shared_ptr<Mesh>, 7> shapes = {
      MakeCube(), MakeRoundBody(0, "Sphere"), MakeCylinder(), MakeRoundBody(0.5f, "Capsule"),
      MakePlane(), MakeQuad(), MakeWedge()};
  return shapes[static_cast<std::size_t>(shape)];
}

std::shared_ptr<Mesh> Mesh::FromObj(std::string_view name, std::string_view text, std::string& error) {
  std::vector<Vec3> positions, normals;
  auto mesh = std::make_shared<Mesh>();
  mesh->name = std::string(name);
  // Corners with the same position and normal share a vertex. Those without a normal use vn = -1,
  // so faces meeting at such a position share one vertex and its summed normal.
  std::map<std::pair<int, int>, std::uint32_t> corners;  // (v, vn) to vertex index
  std::vector<bool> needsNormal;  // per vertex: its normal is summed from its faces
  std::istringstream lines{std::string(text)};
  std::string line;
  int lineNumber = 0;
  auto fail = [&](const std::string& what) {
    error = "mesh '" + std::string(name) + "' line " + std::to_string(lineNumber) + ": " + what;
    return nullptr;
  };
  while (std::getline(lines, line)) {
    ++lineNumber;
    std::istringstream in(line);
    std::string keyword;
    if (!(in >> keyword) || keyword[0] == '#') continue;
    if (keyword == "v" || keyword == "vn") {
      float xyz[3];
      if (!ParseFloats(in, xyz, 3)) return fail("expected three numbers after '" + keyword + "'");
      if ((keyword == "v" ? positions : normals).size() == kMaxVertices) {
        return fail("more than " + std::to_string(kMaxVertices) + " vertices");
      }
      // Positions and normals are mirrored alike; mirroring just one would make the normals
      // disagree with the surface.
      Vec3 p{-xyz[0], xyz[1], xyz[2]};
      (keyword == "v" ? positions : normals).push_back(keyword == "v" ? p : p.Normalized());
    } else if (keyword == "f") {
      std::vector<std::uint32_t> face;
      std::vector<bool> hasNormal;
      std::string word;
      while (in >> word) {
        int v = 0, vn = 0;
        if (!ParseCorner(word, static_cast<int>(positions.size()), static_cast<int>(normals.size()), v, vn)) {
          return fail("bad face corner '" + word + "' (expected v, v/vt, v//vn or v/vt/vn of earlier lines)");
        }
        auto [it, added] = corners.try_emplace({v, vn}, static_cast<std::uint32_t>(mesh->vertices.size()));
        // Checked apart from the limit on positions, since one position paired with several
        // normals makes several vertices.
        if (added && mesh->vertices.size() == kMaxVertices) {
          return fail("more than " + std::to_string(kMaxVertices) + " vertices");
        }
        // A missing normal starts at zero because the face loop below adds to it.
        if (added) mesh->vertices.push_back({positions[v], vn >= 0 ? normals[vn] : Vec3{}});
        // Tested at each corner, so that one very long face line is stopped while it is being
        // read. A face of n corners makes n - 2 triangles, so the count of corners is a slightly
        // high estimate.
        if (mesh->indices.size() / 3 + face.size() > kMaxTriangles) {
          return fail("more than " + std::to_string(kMaxTriangles) + " triangles");
        }
        face.push_back(it->second);
        hasNormal.push_back(vn >= 0);
      }
      if (face.size() < 3) return fail("a face needs at least three corners");
      // Mirroring X turned the file's counter-clockwise fronts into clockwise backs:
      // reversing each triangle makes them fronts again.
      for (std::size_t i = 1; i + 1 < face.size(); ++i) {
        // A quad with corners 0, 1, 2, 3 becomes the triangles (0, 2, 1) and (0, 3, 2).
        mesh->indices.insert(mesh->indices.end(), {face[0], face[i + 1], face[i]});
      }
      // Corners without normals sum the (area-weighted) normals of their faces.
      Vec3 a = mesh->vertices[face[0]].position, b = mesh->vertices[face[2]].position;
      Vec3 c = mesh->vertices[face[1]].position;
      // Taken from the first three corners in the reversed order used above, so it points out of
      // the front. It is left unnormalised, which lets larger triangles weigh more in the sum.
      Vec3 flat = Cross(b - a, c - a);
      // Grows with the vertices this face added and keeps the flags set by earlier faces.
      needsNormal.resize(mesh->vertices.size(), false);
      for (std::size_t i = 0; i < face.size(); ++i) {
        if (hasNormal[i]) continue;
        mesh->vertices[face[i]].normal += flat;
        needsNormal[face[i]] = true;
      }
    }
  }
  // Done after the last line, because later faces may still add to a shared vertex; normals given
  // by the file are left alone.
  for (std::size_t i = 0; i < needsNormal.size(); ++i) {
    if (needsNormal[i]) mesh->vertices[i].normal = mesh->vertices[i].normal.Normalized();
  }
  if (mesh->indices.empty()) return fail("no faces");
  mesh->Changed();
  return mesh;
}

namespace {

std::shared_ptr<Asset> LoadMesh(std::string_view name, std::string& error) {
  // Hands out the shared primitive itself, not a copy.
  for (std::size_t i = 0; i < std::size(EnumNames<PrimitiveShape>::names); ++i) {
    if (EnumNames<PrimitiveShape>::names[i] == name) return Mesh::Primitive(static_cast<PrimitiveShape>(i));
  }
  std::string refused;
  std::filesystem::path file = ResolveContentFile(AssetLibrary::Get().contentRoot(), "meshes", name, ".obj", refused);
  if (file.empty()) {
    error = "mesh '" + std::string(name) + "': " + refused;
    return nullptr;
  }
  std::ifstream in(file);
  if (!in) {
    error = "mesh '" + std::string(name) + "': no file " + file.string() + " and no built-in shape of that name";
    return nullptr;
  }
  std::error_code ec;
  // The size is tested before the text is read into memory; a file of exactly 64 MiB still passes.
  if (const std::uintmax_t bytes = std::filesystem::file_size(file, ec); !ec && bytes > Mesh::kMaxObjFileBytes) {
    error = "mesh '" + std::string(name) + "': the file " + file.string() + " has " + std::to_string(bytes) +
            " bytes, more than the " + std::to_string(Mesh::kMaxObjFileBytes) + " a mesh may have";
    return nullptr;
  }
  std::stringstream text;
  text << in.rdbuf();
  return Mesh::FromObj(name, text.str(), error);
}

[[maybe_unused]] const bool registered = (AssetLibrary::Get().RegisterKind(std::string(Mesh::kAssetKind), LoadMesh), true);

}  // namespace

}  // namespace engine
