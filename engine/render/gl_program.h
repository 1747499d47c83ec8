// A linked OpenGL shader program and its uniform locations (renderer internals; needs a
// current OpenGL 3.3 core context).
#pragma once

#include <map>
#include <string>
#include <string_view>

#include <epoxy/gl.h>

#include "engine/core/math.h"

namespace engine {

class GlProgram {
 public:
  GlProgram() = default;
  ~GlProgram();
  GlProgram(const GlProgram&) = delete;
  GlProgram& operator=(const GlProgram&) = delete;

  /// Compiles and links; false with `error` holding the driver's log.
  bool Build(std::string_view name, const char* vertexSource, const char* fragmentSource, std::string& error);
  void Use() const { glUseProgram(program_); }
  /// Location of a uniform (−1 when the program has none of that name, which GL ignores).
  GLint Location(const char* uniform);

  void Set(const char* uniform, int v) { glUniform1i(Location(uniform), v); }
  void Set(const char* uniform, float v) { glUniform1f(Location(uniform), v); }
  void Set(const char* uniform, Vec2 v) { glUniform2f(Location(uniform), v.x, v.y); }
  void Set(const char* uniform, Vec3 v) { glUniform3f(Location(uniform), v.x, v.y, v.z); }
  /// RGB of a colour.
  void SetRgb(const char* uniform, Color c) { glUniform3f(Location(uniform), c.r, c.g, c.b); }
  void SetRgba(const char* uniform, Color c) { glUniform4f(Location(uniform), c.r, c.g, c.b, c.a); }
  void Set(const char* uniform, const Mat4& m) { glUniformMatrix4fv(Location(uniform), 1, GL_FALSE, m.m); }

 private:
  GLuint program_ = 0;
  std::map<std::string, GLint, std::less<>> locations_;
};

}  // namespace engine
