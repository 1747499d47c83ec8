#include "tools/citygen/low_poly_meshes.h"

#include <array>
#include <cmath>
#include <cstdio>

namespace citygen {
namespace {

constexpr double kPi = 3.14159265358979323846;
// Around every round shape: a multiple of 4, so that the shape reaches its full width
// on both axes; 12 keeps a crown's outline round from the chase camera.
constexpr int kSegments = 12;
// From pole to pole of the sphere: even, so that one ring runs round the equator.
constexpr int kRings = 6;
// The far meshes, drawn where a static batch is seen from 100 m and more: there a tree's
// crown is some 20 pixels tall and 8 segments look as round as 12.
constexpr int kFarSegments = 8;
constexpr int kFarRings = 4;

using P3 = std::array<double, 3>;

P3 Sub(P3 a, P3 b) { return {a[0] - b[0], a[1] - b[1], a[2] - b[2]}; }
P3 Cross(P3 a, P3 b) { return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]}; }
double Dot(P3 a, P3 b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }

// OBJ text built vertex by vertex, each with its own normal. Triangles are turned to be
// counter-clockwise seen from the side their corners' normals point to, as OBJ wants.
class ObjWriter {
 public:
  explicit ObjWriter(const std::string& comment) { text_ = "# " + comment + "\n"; }

  int Vertex(P3 position, P3 normal) {
    positions_.push_back(position);
    normals_.push_back(normal);
    text_ += "v " + Number(position[0]) + " " + Number(position[1]) + " " + Number(position[2]) + "\n";
    text_ += "vn " + Number(normal[0]) + " " + Number(normal[1]) + " " + Number(normal[2]) + "\n";
    return static_cast<int>(positions_.size());  // OBJ counts from 1
  }

  void Triangle(int a, int b, int c) {
    P3 pa = positions_[a - 1], pb = positions_[b - 1], pc = positions_[c - 1];
    P3 face = Cross(Sub(pb, pa), Sub(pc, pa));
    if (Dot(face, face) < 1e-12) return;  // collapsed at a pole
    P3 na = normals_[a - 1], nb = normals_[b - 1], nc = normals_[c - 1];
    P3 outward{na[0] + nb[0] + nc[0], na[1] + nb[1] + nc[1], na[2] + nb[2] + nc[2]};
    if (Dot(face, outward) < 0) std::swap(b, c);
    faces_ += "f " + Corner(a) + " " + Corner(b) + " " + Corner(c) + "\n";
  }

  std::string Finish() const { return text_ + faces_; }

 private:
  static std::string Number(double v) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.5f", std::abs(v) < 5e-6 ? 0.0 : v);
    return buffer;
  }
  static std::string Corner(int i) { return std::to_string(i) + "//" + std::to_string(i); }

  std::vector<P3> positions_, normals_;
  std::string text_, faces_;
};

P3 OnCircle(int segment, int segments, double radius, double y) {
  double angle = 2 * kPi * segment / segments;
  return {radius * std::cos(angle), y, radius * std::sin(angle)};
}

MeshFile Sphere(const std::string& name, int segments, int ringCount) {
  const std::string description = "A sphere 1 m across with " + std::to_string(segments) + " segments and " +
                                  std::to_string(ringCount) + " rings.";
  ObjWriter obj("Written by limo_citygen (tools/citygen): change the generator, not this file. " + description);
  std::vector<std::vector<int>> rings;
  for (int i = 0; i <= ringCount; ++i) {
    double latitude = kPi / 2 - kPi * i / ringCount;
    std::vector<int> ring;
    for (int s = 0; s <= segments; ++s) {
      P3 n = OnCircle(s, segments, std::cos(latitude), std::sin(latitude));
      ring.push_back(obj.Vertex({n[0] * 0.5, n[1] * 0.5, n[2] * 0.5}, n));
    }
    rings.push_back(ring);
  }
  for (int i = 0; i < ringCount; ++i) {
    for (int s = 0; s < segments; ++s) {
      int a = rings[i][s], b = rings[i][s + 1], d = rings[i + 1][s], e = rings[i + 1][s + 1];
      obj.Triangle(a, b, e);
      obj.Triangle(a, e, d);
    }
  }
  return {name, description, obj.Finish()};
}

MeshFile Cylinder(const std::string& name, int segments) {
  const std::string description =
      "A cylinder 1 m across and 2 m tall along Y with " + std::to_string(segments) + " segments and flat ends.";
  ObjWriter obj("Written by limo_citygen (tools/citygen): change the generator, not this file. " + description);
  std::vector<int> top, bottom;
  for (int s = 0; s <= segments; ++s) {
    P3 side = OnCircle(s, segments, 1, 0);
    top.push_back(obj.Vertex(OnCircle(s, segments, 0.5, 1), side));
    bottom.push_back(obj.Vertex(OnCircle(s, segments, 0.5, -1), side));
  }
  for (int s = 0; s < segments; ++s) {
    obj.Triangle(top[s], top[s + 1], bottom[s + 1]);
    obj.Triangle(top[s], bottom[s + 1], bottom[s]);
  }
  for (double y : {1.0, -1.0}) {
    P3 up{0, y, 0};
    int centre = obj.Vertex({0, y, 0}, up);
    int first = obj.Vertex(OnCircle(0, segments, 0.5, y), up);
    for (int s = 1; s <= segments; ++s) {
      int next = obj.Vertex(OnCircle(s, segments, 0.5, y), up);
      obj.Triangle(centre, first, next);
      first = next;
    }
  }
  return {name, description, obj.Finish()};
}

}  // namespace

std::vector<MeshFile> LowPolyMeshes() {
  return {Sphere(kSphereLow, kSegments, kRings), Cylinder(kCylinderLow, kSegments),
          Sphere(kSphereFar, kFarSegments, kFarRings), Cylinder(kCylinderFar, kFarSegments)};
}

}  // namespace citygen
