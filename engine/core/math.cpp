#include "engine/core/math.h"

#include <algorithm>
#include <cmath>

namespace engine {

Vec3 MoveTowards(Vec3 from, Vec3 to, float maxStep) {
  Vec3 d = to - from;
  float len = d.Length();
  if (len <= maxStep || len < 1e-12f) return to;
  return from + d * (maxStep / len);
}

Quat operator*(Quat a, Quat b) {
  return {a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y,
          a.w * b.y - a.x * b.z + a.y * b.w + a.z * b.x,
          a.w * b.z + a.x * b.y - a.y * b.x + a.z * b.w,
          a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z};
}

Quat Quat::AngleAxis(float degrees, Vec3 axis) {
  Vec3 n = axis.Normalized();
  float half = degrees * kDegToRad * 0.5f;
  float s = std::sin(half);
  return {n.x * s, n.y * s, n.z * s, std::cos(half)};
}

Quat Quat::Euler(Vec3 d) {
  // Roll about Z first, then pitch about X, then yaw about Y: q = yaw * pitch * roll.
  return AngleAxis(d.y, Vec3::Up()) * AngleAxis(d.x, Vec3::Right()) * AngleAxis(d.z, Vec3::Forward());
}

Quat Quat::Normalized() const {
  float len = std::sqrt(x * x + y * y + z * z + w * w);
  if (len < 1e-12f) return Identity();
  return {x / len, y / len, z / len, w / len};
}

Vec3 Quat::Rotate(Vec3 v) const {
  Vec3 u{x, y, z};
  Vec3 t = Cross(u, v) * 2.0f;
  return v + t * w + Cross(u, t);
}

namespace {
float Wrap360(float deg) {
  float r = std::fmod(deg, 360.0f);
  if (r < 0) r += 360.0f;
  if (r >= 360.0f) r -= 360.0f;
  return r;
}
}  // namespace

Vec3 Quat::EulerAngles() const {
  // Inverse of yaw(Y) * pitch(X) * roll(Z). The rotation matrix row 1, column 2 is -sin(pitch).
  Quat q = Normalized();
  float sinPitch = 2.0f * (q.w * q.x - q.y * q.z);
  sinPitch = Clamp(sinPitch, -1.0f, 1.0f);
  float pitch = std::asin(sinPitch);
  float yaw, roll;
  if (std::fabs(sinPitch) > 0.9999f) {
    // Gimbal lock: fold roll into yaw.
    yaw = std::atan2(-2.0f * (q.x * q.z - q.w * q.y), 1.0f - 2.0f * (q.y * q.y + q.z * q.z));
    roll = 0;
  } else {
    yaw = std::atan2(2.0f * (q.x * q.z + q.w * q.y), 1.0f - 2.0f * (q.x * q.x + q.y * q.y));
    roll = std::atan2(2.0f * (q.x * q.y + q.w * q.z), 1.0f - 2.0f * (q.x * q.x + q.z * q.z));
  }
  return {Wrap360(pitch * kRadToDeg), Wrap360(yaw * kRadToDeg), Wrap360(roll * kRadToDeg)};
}

Quat Quat::LookRotation(Vec3 forward, Vec3 up) {
  Vec3 f = forward.Normalized();
  if (f.SqrLength() < 1e-12f) return Identity();
  Vec3 r = Cross(up, f).Normalized();
  if (r.SqrLength() < 1e-12f) {
    // Looking straight along `up`: any right vector perpendicular to f will do.
    r = Cross(Vec3::Forward(), f).Normalized();
    if (r.SqrLength() < 1e-12f) r = Vec3::Right();
  }
  Vec3 u = Cross(f, r);
  // Columns of the rotation matrix are r, u, f.
  float m00 = r.x, m01 = u.x, m02 = f.x;
  float m10 = r.y, m11 = u.y, m12 = f.y;
  float m20 = r.z, m21 = u.z, m22 = f.z;
  float trace = m00 + m11 + m22;
  Quat q;
  if (trace > 0) {
    float s = std::sqrt(trace + 1.0f) * 2.0f;
    q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25f * s};
  } else if (m00 > m11 && m00 > m22) {
    float s = std::sqrt(1.0f + m00 - m11 - m22) * 2.0f;
    q = {0.25f * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
  } else if (m11 > m22) {
    float s = std::sqrt(1.0f + m11 - m00 - m22) * 2.0f;
    q = {(m01 + m10) / s, 0.25f * s, (m12 + m21) / s, (m02 - m20) / s};
  } else {
    float s = std::sqrt(1.0f + m22 - m00 - m11) * 2.0f;
    q = {(m02 + m20) / s, (m12 + m21) / s, 0.25f * s, (m10 - m01) / s};
  }
  return q.Normalized();
}

float Angle(Quat a, Quat b) {
  float d = std::fabs(a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w);
  return 2.0f * std::acos(std::min(d, 1.0f)) * kRadToDeg;
}

Quat Slerp(Quat a, Quat b, float t) {
  t = Clamp01(t);
  float d = a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
  if (d < 0) {
    b = {-b.x, -b.y, -b.z, -b.w};
    d = -d;
  }
  if (d > 0.9995f) {
    return Quat{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t, a.w + (b.w - a.w) * t}
        .Normalized();
  }
  float theta = std::acos(d);
  float s = std::sin(theta);
  float wa = std::sin((1 - t) * theta) / s;
  float wb = std::sin(t * theta) / s;
  return {a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb};
}

Mat4 Mat4::TRS(Vec3 t, Quat r, Vec3 s) {
  // The rotation matrix of a unit quaternion, its columns scaled: what rotating the
  // scaled axes gives, in a third of the work (every placement is built this way).
  const float xx = r.x * r.x, yy = r.y * r.y, zz = r.z * r.z;
  const float xy = r.x * r.y, xz = r.x * r.z, yz = r.y * r.z;
  const float wx = r.w * r.x, wy = r.w * r.y, wz = r.w * r.z;
  Mat4 out;
  out.m[0] = (1 - 2 * (yy + zz)) * s.x; out.m[1] = 2 * (xy + wz) * s.x; out.m[2] = 2 * (xz - wy) * s.x; out.m[3] = 0;
  out.m[4] = 2 * (xy - wz) * s.y; out.m[5] = (1 - 2 * (xx + zz)) * s.y; out.m[6] = 2 * (yz + wx) * s.y; out.m[7] = 0;
  out.m[8] = 2 * (xz + wy) * s.z; out.m[9] = 2 * (yz - wx) * s.z; out.m[10] = (1 - 2 * (xx + yy)) * s.z; out.m[11] = 0;
  out.m[12] = t.x; out.m[13] = t.y; out.m[14] = t.z; out.m[15] = 1;
  return out;
}

Mat4 Mat4::Perspective(float fovYDegrees, float aspect, float nearZ, float farZ) {
  // Right-handed clip space looking down -Z, as OpenGL expects; View() flips our +Z.
  Mat4 out;
  float f = 1.0f / std::tan(fovYDegrees * kDegToRad * 0.5f);
  for (float& v : out.m) v = 0;
  out(0, 0) = f / aspect;
  out(1, 1) = f;
  out(2, 2) = (farZ + nearZ) / (nearZ - farZ);
  out(2, 3) = 2.0f * farZ * nearZ / (nearZ - farZ);
  out(3, 2) = -1.0f;
  return out;
}

Mat4 Mat4::View(Vec3 eye, Quat r) {
  // World to camera space, then mirror Z: our camera looks along +Z in a left-handed
  // frame, OpenGL's eye looks along -Z in a right-handed one. The mirror reverses
  // triangle winding, which the renderer accounts for.
  Mat4 inv = TRS({0, 0, 0}, r.Inverse(), {1, 1, 1});
  Vec3 t = r.Inverse().Rotate(-eye);
  inv.m[12] = t.x; inv.m[13] = t.y; inv.m[14] = t.z;
  Mat4 flip;
  flip(2, 2) = -1;
  return flip * inv;
}

Vec3 Mat4::TransformPoint(Vec3 p) const {
  const Mat4& a = *this;
  return {a(0, 0) * p.x + a(0, 1) * p.y + a(0, 2) * p.z + a(0, 3),
          a(1, 0) * p.x + a(1, 1) * p.y + a(1, 2) * p.z + a(1, 3),
          a(2, 0) * p.x + a(2, 1) * p.y + a(2, 2) * p.z + a(2, 3)};
}

Mat4 operator*(const Mat4& a, const Mat4& b) {
  Mat4 out;
  for (int c = 0; c < 4; ++c) {
    for (int r = 0; r < 4; ++r) {
      float sum = 0;
      for (int k = 0; k < 4; ++k) sum += a(r, k) * b(k, c);
      out(r, c) = sum;
    }
  }
  return out;
}

Mat4 ComposeAffine(const Mat4& a, const Mat4& b) {
  Mat4 out;
  for (int c = 0; c < 4; ++c) {
    for (int r = 0; r < 3; ++r) {
      float sum = a(r, 0) * b(0, c) + a(r, 1) * b(1, c) + a(r, 2) * b(2, c);
      out(r, c) = c == 3 ? sum + a(r, 3) : sum;
    }
  }
  return out;
}

bool Mat4::InverseAffine(Mat4& out) const {
  const Mat4& a = *this;
  // The upper 3 × 3 by its adjugate over its determinant, then the translation undone.
  const float c00 = a(1, 1) * a(2, 2) - a(1, 2) * a(2, 1);
  const float c01 = a(1, 2) * a(2, 0) - a(1, 0) * a(2, 2);
  const float c02 = a(1, 0) * a(2, 1) - a(1, 1) * a(2, 0);
  const float det = a(0, 0) * c00 + a(0, 1) * c01 + a(0, 2) * c02;
  if (!(std::fabs(det) > 0) || !std::isfinite(1.0f / det)) return false;
  const float k = 1.0f / det;
  Mat4 inv;
  inv(0, 0) = c00 * k;
  inv(0, 1) = (a(0, 2) * a(2, 1) - a(0, 1) * a(2, 2)) * k;
  inv(0, 2) = (a(0, 1) * a(1, 2) - a(0, 2) * a(1, 1)) * k;
  inv(1, 0) = c01 * k;
  inv(1, 1) = (a(0, 0) * a(2, 2) - a(0, 2) * a(2, 0)) * k;
  inv(1, 2) = (a(0, 2) * a(1, 0) - a(0, 0) * a(1, 2)) * k;
  inv(2, 0) = c02 * k;
  inv(2, 1) = (a(0, 1) * a(2, 0) - a(0, 0) * a(2, 1)) * k;
  inv(2, 2) = (a(0, 0) * a(1, 1) - a(0, 1) * a(1, 0)) * k;
  for (int r = 0; r < 3; ++r) {
    inv(r, 3) = -(inv(r, 0) * a(0, 3) + inv(r, 1) * a(1, 3) + inv(r, 2) * a(2, 3));
  }
  out = inv;
  return true;
}

}  // namespace engine
