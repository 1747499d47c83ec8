#include "engine/render/renderer.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstddef>
#include <limits>
#include <map>
#include <type_traits>

#include <epoxy/gl.h>
#include <stb_image_write.h>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/render/auto_render_scale.h"
#include "engine/render/camera.h"
#include "engine/render/canvas_renderer.h"
#include "engine/render/draw_list.h"
#include "engine/render/gl_program.h"
#include "engine/render/light.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/render/render_registry.h"
#include "engine/render/render_settings.h"
#include "engine/render/screen.h"
#include "engine/render/screenshot.h"
#include "engine/render/skybox.h"
#include "engine/render/static_mesh_batch.h"

namespace engine {
namespace {

// Static parts drawn between two hand-overs of the frame to the rasteriser.
constexpr int kStaticPartsPerFlush = 8;

// --- Shaders -------------------------------------------------------------------------

// STATIC_WORLD picks the variant for static batches: the software renderer shades
// vertices on the drawing thread, and the placement of every vertex is most of that.
// Each vertex (static) or instance names its material in the draw's palette, so that
// one draw serves many materials.
const char* kMeshVertexBody = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
#if !STATIC_WORLD
layout(location = 2) in mat4 aModel;  // per instance
#endif
layout(location = 6) in float aMaterial;  // per vertex (static) or per instance
uniform mat4 uViewProjection;
uniform vec3 uSunDirection;  // the way the sunlight travels
uniform vec3 uSunColor;
uniform vec3 uAmbient;
uniform vec4 uPaletteColor[PALETTE];
uniform vec4 uPaletteEmission[PALETTE];  // w: 1 for an unlit material
out vec4 vColor;  // lit by the sun and the ambient light, emission added; the material's alpha
#if POINT_LIGHTS
out vec3 vBase;  // the colour the point lights light (black when unlit)
out vec3 vWorldPosition;
out vec3 vNormal;
#endif
void main() {
#if STATIC_WORLD
  // Static batches are combined in world space, their normals turned and normalised.
  vec4 world = vec4(aPosition, 1.0);
  vec3 n = aNormal;
#else
  vec4 world = aModel * vec4(aPosition, 1.0);
  // Normal matrix as the cofactor of the model's 3x3, signed by its determinant.
  mat3 m = mat3(aModel);
  mat3 cofactor = mat3(cross(m[1], m[2]), cross(m[2], m[0]), cross(m[0], m[1]));
  float det = dot(m[0], cofactor[0]);
  vec3 n = normalize((det < 0.0 ? -1.0 : 1.0) * (cofactor * aNormal));
#endif
  int material = int(aMaterial + 0.5);
  vec4 color = uPaletteColor[material];
  vec4 emission = uPaletteEmission[material];
  bool unlit = emission.w != 0.0;
  // The sun and the ambient light per vertex: exact on flat faces, smooth on round
  // ones, and it keeps the per-pixel work (the software renderer's cost) small. Unlit
  // surfaces take their colour as it is.
  vec3 light = unlit ? vec3(1.0) : uAmbient + uSunColor * max(dot(n, -uSunDirection), 0.0);
  vColor = vec4(color.rgb * light + emission.rgb, color.a);
#if POINT_LIGHTS
  vBase = unlit ? vec3(0.0) : color.rgb;
  vNormal = n;
  vWorldPosition = world.xyz;
#endif
  gl_Position = uViewProjection * world;
  SetFog(gl_Position);
}
)";

// Fog as RenderSettings describes it; FOG_MODE picks the variant at compile time (0 off,
// 1 linear, 2 exponential, 3 exponential squared) so that no pixel pays for the others.
// The fog thickens with the depth in front of the camera. Depth runs linearly across a
// triangle in the view, so each vertex gives the fog's argument (linear in depth: for
// linear fog before its clamp, for exponential fog the density times the depth) and the
// pixel gets it exactly by interpolation; the pixel only clamps or raises it.
const char* kFogVertex = R"(
uniform vec2 uFogLine;     // linear fog: its argument is depth * x + y
uniform float uFogDensity;
uniform vec3 uDepthParams; // 1 for an orthographic view, its near and far distances
out float vFog;
void SetFog(vec4 clip) {
#if FOG_MODE != 0
  // Perspective: w is the depth; orthographic: depth runs linearly from near to far.
  float d = uDepthParams.x != 0.0 ? mix(uDepthParams.y, uDepthParams.z, 0.5 * clip.z / clip.w + 0.5) : clip.w;
#if FOG_MODE == 1
  vFog = d * uFogLine.x + uFogLine.y;
#else
  vFog = uFogDensity * d;
#endif
#endif
}
)";

const char* kFogFragment = R"(
uniform vec3 uFogColor;
in float vFog;
vec3 ApplyFog(vec3 color) {
#if FOG_MODE == 0
  return color;
#else
#if FOG_MODE == 1
  float f = clamp(vFog, 0.0, 1.0);
#elif FOG_MODE == 2
  float f = 1.0 - exp(-vFog);
#else
  float f = 1.0 - exp(-vFog * vFog);
#endif
  return mix(color, uFogColor, f);
#endif
}
)";

// POINT_LIGHTS picks the variant at compile time: the software renderer runs every
// instruction of a shader for every pixel, a loop that runs no times included, so a
// camera with no point light in reach draws with the variant that has none.
const char* kMeshFragmentHead = R"(
in vec4 vColor;
#if POINT_LIGHTS
in vec3 vBase;
in vec3 vWorldPosition;
in vec3 vNormal;
uniform int uPointCount;
uniform vec4 uPointPositionRange[4];  // position, 1 / range
uniform vec3 uPointColor[4];
#endif
out vec4 fragColor;
)";

const char* kMeshFragmentBody = R"(
void main() {
  vec3 color = vColor.rgb;
#if POINT_LIGHTS
  vec3 n = normalize(vNormal);
  vec3 light = vec3(0.0);
  for (int i = 0; i < uPointCount; ++i) {
    // One reciprocal square root gives the distance and the direction.
    vec3 toLight = uPointPositionRange[i].xyz - vWorldPosition;
    float d2 = dot(toLight, toLight);
    float inverse = inversesqrt(max(d2, 1e-8));
    float fade = clamp(1.0 - d2 * inverse * uPointPositionRange[i].w, 0.0, 1.0);
    light += uPointColor[i] * (fade * fade * max(dot(n, toLight) * inverse, 0.0));
  }
  color += vBase * light;
#endif
  fragColor = vec4(ApplyFog(color), vColor.a);
}
)";

// The sky is a grid over the screen with its gradient worked out at the corners: the
// gradient changes slowly, so the pixels (which cover the whole screen on the far plane)
// only take their colour, and the software renderer's per-pixel powers are gone. Rows
// are fine enough that the curve near the horizon stays within a few steps of 255.
constexpr int kSkyColumns = 8;
constexpr int kSkyRows = 32;
const char* kSkyVertex = R"(
uniform vec3 uForward;
uniform vec3 uRight;  // scaled by the half-width of the view at unit distance
uniform vec3 uUp;     // scaled by the half-height
uniform vec3 uTop;
uniform vec3 uHorizon;
uniform vec3 uBottom;
uniform float uExponent;
out vec3 vColor;
const ivec2 kCorners[6] = ivec2[6](ivec2(0, 0), ivec2(1, 0), ivec2(1, 1), ivec2(0, 0), ivec2(1, 1), ivec2(0, 1));
void main() {
  int cell = gl_VertexID / 6;
  ivec2 at = ivec2(cell % SKY_COLUMNS, cell / SKY_COLUMNS) + kCorners[gl_VertexID % 6];
  vec2 ndc = vec2(at) / vec2(SKY_COLUMNS, SKY_ROWS) * 2.0 - 1.0;
  float e = normalize(uForward + ndc.x * uRight + ndc.y * uUp).y;
  vColor = e >= 0.0 ? mix(uHorizon, uTop, pow(e, uExponent)) : mix(uHorizon, uBottom, pow(-e, uExponent));
  // On the far plane: drawn after the opaque surfaces, it only fills what they left.
  gl_Position = vec4(ndc, 1.0, 1.0);
}
)";

const char* kSkyFragment = R"(#version 330 core
in vec3 vColor;
out vec4 fragColor;
void main() { fragColor = vec4(vColor, 1.0); }
)";

const char* kParticleVertex = R"(
layout(location = 0) in vec4 aCentreSize;  // world centre, diameter
layout(location = 1) in vec4 aColor;
layout(location = 2) in float aStretch;  // height over width
uniform mat4 uViewProjection;
uniform vec3 uCameraRight;
uniform vec3 uCameraUp;
out vec2 vCorner;
out vec4 vColor;
void main() {
  vCorner = vec2((gl_VertexID & 1) != 0 ? 1.0 : -1.0, (gl_VertexID & 2) != 0 ? 1.0 : -1.0);
  vec3 world = aCentreSize.xyz + (uCameraRight * vCorner.x + uCameraUp * (vCorner.y * aStretch)) * (0.5 * aCentreSize.w);
  vColor = aColor;
  gl_Position = uViewProjection * vec4(world, 1.0);
  SetFog(gl_Position);
}
)";

const char* kParticleFragmentHead = R"(
in vec2 vCorner;
in vec4 vColor;
out vec4 fragColor;
)";

const char* kParticleFragmentBody = R"(
void main() {
  float r2 = dot(vCorner, vCorner);
  if (r2 > 1.0) discard;
  fragColor = vec4(ApplyFog(vColor.rgb), vColor.a * (1.0 - r2));
}
)";

constexpr int kMaxPointLights = 4;
// The mesh shader's attribute of the palette index (after the instance matrix's four).
constexpr GLuint kMaterialAttribute = 6;
// Floats per drawn particle: world centre, diameter, colour, stretch.
constexpr int kParticleFloats = 9;
// Shader variants: fog off, then one per FogMode.
constexpr int kFogVariants = 4;
// Meshes no renderer uses any more are released from the graphics card this often.
constexpr int kReleaseInterval = 300;

struct MeshBuffers {
  std::shared_ptr<Mesh> mesh;  // kept alive so that its address is not reused
  std::uint64_t revision = 0;
  GLuint vao = 0, vbo = 0, ibo = 0;
  GLsizei indexCount = 0;
};

struct PartBuffers {
  GLuint vao = 0, vbo = 0, ibo = 0;
  // The index buffer holds the part's triangles, then its far triangles.
  GLsizei indexCount = 0, farIndexCount = 0;
};

struct BatchBuffers {
  std::uint64_t revision = 0;
  std::vector<PartBuffers> parts;
};

void DeleteBuffers(GLuint& vao, GLuint& vbo, GLuint& ibo) {
  glDeleteVertexArrays(1, &vao);
  glDeleteBuffers(1, &vbo);
  glDeleteBuffers(1, &ibo);
  vao = vbo = ibo = 0;
}

// Uploads vertices and indices into a new vertex array with the per-vertex attributes:
// position and normal, and the palette index when the vertex type has one.
template <class Vertex>
void UploadGeometry(const std::vector<Vertex>& vertices, const std::vector<std::uint32_t>& indices, GLuint& vao,
                    GLuint& vbo, GLuint& ibo) {
  glGenVertexArrays(1, &vao);
  glGenBuffers(1, &vbo);
  glGenBuffers(1, &ibo);
  glBindVertexArray(vao);
  glBindBuffer(GL_ARRAY_BUFFER, vbo);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(Vertex)), vertices.data(),
               GL_STATIC_DRAW);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(std::uint32_t)),
               indices.data(), GL_STATIC_DRAW);
  const auto stride = static_cast<GLsizei>(sizeof(Vertex));
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, normal)));
  if constexpr (std::is_same_v<Vertex, StaticMeshBatch::Vertex>) {
    glEnableVertexAttribArray(kMaterialAttribute);
    glVertexAttribPointer(kMaterialAttribute, 1, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(Vertex, material)));
  }
}

// The instance matrix (four vec4 columns) and palette index of the vertex array bound,
// one per instance; their source is set at each draw, since all groups share one
// instance buffer.
void EnableInstanceAttributes() {
  for (GLuint i : {2u, 3u, 4u, 5u, kMaterialAttribute}) {
    glEnableVertexAttribArray(i);
    glVertexAttribDivisor(i, 1);
  }
}

// Points the instance attributes of the vertex array bound at the instance buffer bound,
// from byte `at`.
void PointInstanceAttributes(std::size_t at) {
  constexpr auto stride = static_cast<GLsizei>(sizeof(InstanceGroup::Instance));
  for (GLuint i = 0; i < 4; ++i) {
    glVertexAttribPointer(2 + i, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(at + i * 4 * sizeof(float)));
  }
  glVertexAttribPointer(kMaterialAttribute, 1, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<void*>(at + offsetof(InstanceGroup::Instance, material)));
}

float Brightness(const Light& l) { return l.intensity * std::max({l.color.r, l.color.g, l.color.b}); }

Color Scaled(Color c, float s) { return {c.r * s, c.g * s, c.b * s, c.a}; }

}  // namespace

Color RenderedImage::PixelAt(int x, int y) const {
  std::size_t i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 4;
  return {pixels[i] / 255.0f, pixels[i + 1] / 255.0f, pixels[i + 2] / 255.0f, pixels[i + 3] / 255.0f};
}

struct Renderer::Impl {
  RendererOptions options;
  bool ok = false;
  std::string error;
  // Mesh variants by fog, with or without point lights, for instances or static batches.
  GlProgram meshVariants[kFogVariants][2][2], particleVariants[kFogVariants], skyProgram;
  // The variants for the fog and the lights of the camera being drawn, and the one in use.
  GlProgram* instancedProgram = &meshVariants[0][0][0];
  GlProgram* staticProgram = &meshVariants[0][0][1];
  // The static variant without fog, for the parts wholly nearer than where linear fog
  // starts (`fogFreeWithin` metres; 0 when the fog has no such span): their pixels are
  // the same, and each skips the fog's blend.
  GlProgram* fogFreeStaticProgram = &meshVariants[0][0][1];
  float fogFreeWithin = 0;
  GlProgram* meshProgram = instancedProgram;
  const Light* sun = nullptr;
  GlProgram* particleProgram = &particleVariants[0];
  CanvasRenderer canvas;
  GLuint emptyVao = 0, instanceVbo = 0, particleVao = 0, particleVbo = 0;
  std::map<const Mesh*, MeshBuffers> meshes;
  std::map<const StaticMeshBatch*, BatchBuffers> batches;
  DrawList drawList;
  std::vector<InstanceGroup::Instance> instanceData;
  std::vector<float> paletteData;
  std::vector<const Light*> points;
  std::vector<float> particleData;
  RenderStats stats;
  int framesSinceRelease = 0;
  // The image the cameras draw into below a render scale of 1.
  GLuint sceneFbo = 0, sceneColor = 0, sceneDepth = 0;
  int sceneWidth = 0, sceneHeight = 0;
  bool sceneTargetRefused = false;
  AutoRenderScale autoScale;
  std::chrono::steady_clock::time_point lastScreenFrame;
  bool drewScreenFrame = false;

  bool Init();
  // Draws once with every shader and state the frame uses, into both kinds of target.
  void WarmVariants();
  // One draw of each mesh, sky and particle variant into the bound target, with the
  // states DrawCamera gives them.
  void WarmSceneVariants(GLuint staticVao, GLuint instancedVao);
  ~Impl();
  MeshBuffers& BuffersFor(const std::shared_ptr<Mesh>& mesh);
  BatchBuffers& BuffersFor(const StaticMeshBatch& batch);
  void ReleaseUnused(RenderRegistry* registry);
  float CurrentScale() const;
  // Counts the time since the last frame drawn to the screen towards the automatic scale.
  void TimeScreenFrame();
  // Makes the scene image `width` × `height` pixels; false when the framebuffer is refused.
  bool SceneTarget(int width, int height);
  // Draws into framebuffer `target` of `width` × `height` pixels, the cameras at `scale`.
  void DrawFrame(World& world, GLuint target, int width, int height, float scale);
  void DrawCamera(World& world, RenderRegistry& registry, Camera& camera, int width, int height);
  void DrawSky(const Camera& camera, const Material& sky, float aspect);
  void SetSceneUniforms(GlProgram& program, World& world, const Camera& camera, const Mat4& viewProjection);
  // The brightest sun and the point lights whose reach is in view, nearest reach first.
  void GatherLights(RenderRegistry& registry, const Camera& camera, const Frustum& frustum);
  // Sets the gathered lights on `program`, which is in use.
  void SetLights(GlProgram& program);
  // Sets the colours of `materials` as the palette of the mesh program in use.
  void SetPalette(const std::vector<std::shared_ptr<Material>>& materials);
  // Draws the opaque or the see-through parts among staticParts()[first, last).
  void DrawStaticParts(bool transparent, std::size_t first, std::size_t last);
  void DrawGroups(std::size_t first, std::size_t last, std::size_t instanceBase);
  void DrawParticles(World& world, RenderRegistry& registry, const Camera& camera, const Mat4& viewProjection);
};

bool Renderer::Impl::Init() {
  for (int fog = 0; fog < kFogVariants; ++fog) {
    std::string head = "#version 330 core\n#define FOG_MODE " + std::to_string(fog) + "\n";
    for (int points = 0; points < 2; ++points) {
      std::string pointsLine = "#define POINT_LIGHTS " + std::to_string(points) + "\n";
      std::string meshFragment = head + pointsLine + kMeshFragmentHead + kFogFragment + kMeshFragmentBody;
      for (int isStatic = 0; isStatic < 2; ++isStatic) {
        std::string meshVertex = head + pointsLine + "#define STATIC_WORLD " + std::to_string(isStatic) +
                                 "\n#define PALETTE " + std::to_string(StaticMeshBatch::kPaletteSize) + "\n" +
                                 kFogVertex + kMeshVertexBody;
        if (!meshVariants[fog][points][isStatic].Build("mesh", meshVertex.c_str(), meshFragment.c_str(), error)) {
          return false;
        }
      }
    }
    std::string particleVertex = head + kFogVertex + kParticleVertex;
    std::string particleFragment = head + kParticleFragmentHead + kFogFragment + kParticleFragmentBody;
    if (!particleVariants[fog].Build("particles", particleVertex.c_str(), particleFragment.c_str(), error)) {
      return false;
    }
  }
  const std::string skyVertex = "#version 330 core\n#define SKY_COLUMNS " + std::to_string(kSkyColumns) +
                                "\n#define SKY_ROWS " + std::to_string(kSkyRows) + "\n" + kSkyVertex;
  if (!skyProgram.Build("sky", skyVertex.c_str(), kSkyFragment, error) || !canvas.Init(error)) return false;
  glGenVertexArrays(1, &emptyVao);
  glGenBuffers(1, &instanceVbo);
  glGenVertexArrays(1, &particleVao);
  glGenBuffers(1, &particleVbo);
  glBindVertexArray(particleVao);
  glBindBuffer(GL_ARRAY_BUFFER, particleVbo);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 4, GL_FLOAT, GL_FALSE, kParticleFloats * sizeof(float), nullptr);
  glVertexAttribDivisor(0, 1);
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, kParticleFloats * sizeof(float),
                        reinterpret_cast<void*>(4 * sizeof(float)));
  glVertexAttribDivisor(1, 1);
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 1, GL_FLOAT, GL_FALSE, kParticleFloats * sizeof(float),
                        reinterpret_cast<void*>(8 * sizeof(float)));
  glVertexAttribDivisor(2, 1);
  glBindVertexArray(0);
  WarmVariants();
  return true;
}

// The software renderer compiles a shader for each pairing of program, blending, depth
// writes and target format at its first draw, tens of milliseconds each: a point light
// coming into view, the first particles or the first frame at a lower render scale would
// stall play for it. One small draw of each pairing here has them all compiled before
// the first frame, and the driver's shader cache makes that quick after the first run.
void Renderer::Impl::WarmVariants() {
  // A triangle over the corner of the target, wound clockwise like our meshes.
  const std::vector<StaticMeshBatch::Vertex> staticVertices = {
      {{-1, -1, 0}, {0, 0, -1}, 0}, {{-1, 1, 0}, {0, 0, -1}, 0}, {{1, -1, 0}, {0, 0, -1}, 0}};
  const std::vector<MeshVertex> meshVertices = {{{-1, -1, 0}, {0, 0, -1}}, {{-1, 1, 0}, {0, 0, -1}}, {{1, -1, 0}, {0, 0, -1}}};
  const std::vector<std::uint32_t> indices = {0, 1, 2};
  GLuint staticVao = 0, staticVbo = 0, staticIbo = 0, meshVao = 0, meshVbo = 0, meshIbo = 0;
  UploadGeometry(staticVertices, indices, staticVao, staticVbo, staticIbo);
  UploadGeometry(meshVertices, indices, meshVao, meshVbo, meshIbo);
  EnableInstanceAttributes();
  const InstanceGroup::Instance instance{Mat4::Identity(), 0};
  glBindBuffer(GL_ARRAY_BUFFER, instanceVbo);
  glBufferData(GL_ARRAY_BUFFER, sizeof(instance), &instance, GL_STREAM_DRAW);
  PointInstanceAttributes(0);
  const float particle[kParticleFloats] = {0, 0, 0, 0.5f, 1, 1, 1, 1, 1};
  glBindBuffer(GL_ARRAY_BUFFER, particleVbo);
  glBufferData(GL_ARRAY_BUFFER, sizeof(particle), particle, GL_STREAM_DRAW);
  glBindVertexArray(0);

  // The scene image below a render scale of 1 and the screenshots share one format; the
  // window has its own. The side is no power of two, like every scene image drawn below
  // full scale (SceneImageSide): the software renderer compiles the blit's texture
  // sampling apart for powers of two, and the first frame at a lower scale stalled
  // 60-80 ms for it.
  constexpr int kSide = 12;
  if (SceneTarget(kSide, kSide)) {
    glViewport(0, 0, kSide, kSide);
    WarmSceneVariants(staticVao, meshVao);
    canvas.Warm(kSide, kSide);
  }
  if (options.drawToScreen) {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, kSide, kSide);
    WarmSceneVariants(staticVao, meshVao);
    if (sceneFbo != 0 && !sceneTargetRefused) {
      glBindFramebuffer(GL_READ_FRAMEBUFFER, sceneFbo);
      glBlitFramebuffer(0, 0, kSide, kSide, 0, 0, 2 * kSide, 2 * kSide, GL_COLOR_BUFFER_BIT, GL_LINEAR);
      glBindFramebuffer(GL_FRAMEBUFFER, 0);
    }
    canvas.Warm(kSide, kSide);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  }
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  DeleteBuffers(staticVao, staticVbo, staticIbo);
  DeleteBuffers(meshVao, meshVbo, meshIbo);
}

void Renderer::Impl::WarmSceneVariants(GLuint staticVao, GLuint instancedVao) {
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  glFrontFace(GL_CW);
  for (bool transparent : {false, true}) {
    if (transparent) {
      glEnable(GL_BLEND);
      glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
      glDepthMask(GL_FALSE);
    } else {
      glDisable(GL_BLEND);
      glDepthMask(GL_TRUE);
    }
    for (auto& byFog : meshVariants) {
      for (auto& byLights : byFog) {
        for (int isStatic = 0; isStatic < 2; ++isStatic) {
          byLights[isStatic].Use();
          byLights[isStatic].Set("uViewProjection", Mat4::Identity());
          glBindVertexArray(isStatic != 0 ? staticVao : instancedVao);
          if (isStatic != 0) {
            glDrawElements(GL_TRIANGLES, 3, GL_UNSIGNED_INT, nullptr);
          } else {
            glDrawElementsInstanced(GL_TRIANGLES, 3, GL_UNSIGNED_INT, nullptr, 1);
          }
        }
      }
    }
    if (!transparent) {
      // The sky, between the opaque and the see-through surfaces: one cell of its grid.
      glDepthMask(GL_FALSE);
      glDisable(GL_CULL_FACE);
      skyProgram.Use();
      glBindVertexArray(emptyVao);
      glDrawArrays(GL_TRIANGLES, 0, 6);
      glEnable(GL_CULL_FACE);
    }
  }
  glDisable(GL_CULL_FACE);
  glBindVertexArray(particleVao);
  for (GlProgram& program : particleVariants) {
    program.Use();
    program.Set("uViewProjection", Mat4::Identity());
    glDrawArraysInstanced(GL_TRIANGLE_STRIP, 0, 4, 1);
  }
  glBindVertexArray(0);
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  glDisable(GL_DEPTH_TEST);
}

Renderer::Impl::~Impl() {
  for (auto& [mesh, b] : meshes) DeleteBuffers(b.vao, b.vbo, b.ibo);
  for (auto& [batch, b] : batches) {
    for (PartBuffers& p : b.parts) DeleteBuffers(p.vao, p.vbo, p.ibo);
  }
  glDeleteFramebuffers(1, &sceneFbo);
  glDeleteRenderbuffers(1, &sceneColor);
  glDeleteRenderbuffers(1, &sceneDepth);
  glDeleteVertexArrays(1, &emptyVao);
  glDeleteVertexArrays(1, &particleVao);
  glDeleteBuffers(1, &instanceVbo);
  glDeleteBuffers(1, &particleVbo);
}

MeshBuffers& Renderer::Impl::BuffersFor(const std::shared_ptr<Mesh>& mesh) {
  MeshBuffers& b = meshes[mesh.get()];
  if (b.vao != 0 && b.revision == mesh->revision()) return b;
  if (b.vao != 0) DeleteBuffers(b.vao, b.vbo, b.ibo);
  b.mesh = mesh;
  b.revision = mesh->revision();
  b.indexCount = static_cast<GLsizei>(mesh->indices.size());
  UploadGeometry(mesh->vertices, mesh->indices, b.vao, b.vbo, b.ibo);
  EnableInstanceAttributes();
  glBindVertexArray(0);
  return b;
}

BatchBuffers& Renderer::Impl::BuffersFor(const StaticMeshBatch& batch) {
  BatchBuffers& b = batches[&batch];
  if (b.revision == batch.revision()) return b;
  for (PartBuffers& p : b.parts) DeleteBuffers(p.vao, p.vbo, p.ibo);
  b.parts.clear();
  b.revision = batch.revision();
  for (const StaticMeshBatch::Part& part : batch.parts()) {
    PartBuffers p;
    p.indexCount = static_cast<GLsizei>(part.indices.size());
    p.farIndexCount = static_cast<GLsizei>(part.farIndices.size());
    if (part.farIndices.empty()) {
      UploadGeometry(part.vertices, part.indices, p.vao, p.vbo, p.ibo);
    } else {
      std::vector<std::uint32_t> both = part.indices;
      both.insert(both.end(), part.farIndices.begin(), part.farIndices.end());
      UploadGeometry(part.vertices, both, p.vao, p.vbo, p.ibo);
    }
    glBindVertexArray(0);
    b.parts.push_back(p);
  }
  return b;
}

void Renderer::Impl::ReleaseUnused(RenderRegistry* registry) {
  framesSinceRelease = 0;
  for (auto it = meshes.begin(); it != meshes.end();) {
    if (it->second.mesh.use_count() == 1) {
      DeleteBuffers(it->second.vao, it->second.vbo, it->second.ibo);
      it = meshes.erase(it);
    } else {
      ++it;
    }
  }
  for (auto it = batches.begin(); it != batches.end();) {
    bool live = false;
    if (registry != nullptr) {
      for (const auto& b : registry->batches()) live = live || b.get() == it->first;
    }
    if (!live) {
      for (PartBuffers& p : it->second.parts) DeleteBuffers(p.vao, p.vbo, p.ibo);
      it = batches.erase(it);
    } else {
      ++it;
    }
  }
}

float Renderer::Impl::CurrentScale() const {
  return Screen::autoRenderScale() ? std::min(autoScale.scale(), Screen::renderScale()) : Screen::renderScale();
}

void Renderer::Impl::TimeScreenFrame() {
  auto now = std::chrono::steady_clock::now();
  if (!Screen::autoRenderScale()) {
    autoScale.Reset(Screen::renderScale());
  } else if (drewScreenFrame) {
    autoScale.Update(std::chrono::duration<float>(now - lastScreenFrame).count(), Screen::renderScale());
  }
  lastScreenFrame = now;
  drewScreenFrame = true;
}

bool Renderer::Impl::SceneTarget(int width, int height) {
  if (sceneTargetRefused) return false;
  if (sceneFbo != 0 && sceneWidth == width && sceneHeight == height) return true;
  if (sceneFbo == 0) {
    glGenFramebuffers(1, &sceneFbo);
    glGenRenderbuffers(1, &sceneColor);
    glGenRenderbuffers(1, &sceneDepth);
  }
  glBindFramebuffer(GL_FRAMEBUFFER, sceneFbo);
  glBindRenderbuffer(GL_RENDERBUFFER, sceneColor);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, sceneColor);
  glBindRenderbuffer(GL_RENDERBUFFER, sceneDepth);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, sceneDepth);
  sceneWidth = width;
  sceneHeight = height;
  if (glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE) return true;
  LogError("renderer: the scaled scene framebuffer is incomplete; drawing at full resolution");
  sceneTargetRefused = true;
  return false;
}

void Renderer::Impl::DrawFrame(World& world, GLuint target, int width, int height, float scale) {
  stats = RenderStats();
  glBindFramebuffer(GL_FRAMEBUFFER, target);
  glViewport(0, 0, width, height);
  glDisable(GL_SCISSOR_TEST);
  glClearColor(0, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  int sceneW = SceneImageSide(width, scale);
  int sceneH = SceneImageSide(height, scale);
  const bool scaled = (sceneW < width || sceneH < height) && SceneTarget(sceneW, sceneH);
  if (scaled) {
    stats.renderScale = scale;
    glBindFramebuffer(GL_FRAMEBUFFER, sceneFbo);
    glViewport(0, 0, sceneW, sceneH);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  } else {
    glBindFramebuffer(GL_FRAMEBUFFER, target);
    sceneW = width;
    sceneH = height;
  }
  // Only read the registry here: adding a system while the world walks its systems
  // (this is its render step) is not allowed.
  if (RenderRegistry* registry = world.GetSystem<RenderRegistry>()) {
    for (const auto& batch : registry->batches()) {
      if (batch->Stale()) {
        batch->Rebuild();
        ++stats.batchesRebuilt;
      }
    }
    for (Camera* camera : Camera::AllCameras(world)) DrawCamera(world, *registry, *camera, sceneW, sceneH);
  }
  glDisable(GL_SCISSOR_TEST);
  if (scaled) {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, sceneFbo);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, target);
    glBlitFramebuffer(0, 0, sceneW, sceneH, 0, 0, width, height, GL_COLOR_BUFFER_BIT, GL_LINEAR);
    glBindFramebuffer(GL_FRAMEBUFFER, target);
    glViewport(0, 0, width, height);
  }
  const auto canvasStart = std::chrono::steady_clock::now();
  canvas.Draw(world, width, height, stats);
  stats.canvasMilliseconds =
      std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - canvasStart).count();
}

void Renderer::Impl::DrawCamera(World& world, RenderRegistry& registry, Camera& camera, int width, int height) {
  const ViewportRect& r = camera.rect;
  int x0 = std::clamp(static_cast<int>(std::lround(r.x * static_cast<float>(width))), 0, width);
  int y0 = std::clamp(static_cast<int>(std::lround(r.y * static_cast<float>(height))), 0, height);
  int x1 = std::clamp(static_cast<int>(std::lround((r.x + r.width) * static_cast<float>(width))), 0, width);
  int y1 = std::clamp(static_cast<int>(std::lround((r.y + r.height) * static_cast<float>(height))), 0, height);
  if (x1 <= x0 || y1 <= y0) return;
  ++stats.cameras;
  glViewport(x0, y0, x1 - x0, y1 - y0);
  glScissor(x0, y0, x1 - x0, y1 - y0);
  glEnable(GL_SCISSOR_TEST);
  float aspect = static_cast<float>(x1 - x0) / static_cast<float>(y1 - y0);
  if (camera.aspect > 0) aspect = camera.aspect;

  Skybox* skybox = camera.gameObject().GetComponent<Skybox>();
  const Material* sky = skybox != nullptr && skybox->isActiveAndEnabled() ? skybox->material.get() : nullptr;
  Color bg = camera.backgroundColor;
  const bool drawSky = camera.clearFlags == CameraClearFlags::Skybox && sky != nullptr && !camera.orthographic;
  switch (camera.clearFlags) {
    case CameraClearFlags::Skybox:
      if (drawSky) {
        glClear(GL_DEPTH_BUFFER_BIT);
        break;
      }
      [[fallthrough]];
    case CameraClearFlags::SolidColor:
      glClearColor(bg.r, bg.g, bg.b, 1);
      glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
      break;
    case CameraClearFlags::DepthOnly:
      glClear(GL_DEPTH_BUFFER_BIT);
      break;
    case CameraClearFlags::Nothing:
      break;
  }

  const Mat4 viewProjection = camera.ProjectionMatrixFor(aspect) * camera.ViewMatrix();
  const Frustum frustum = Frustum::FromMatrix(viewProjection);
  drawList.Build(registry, camera, frustum, options.batching);

  // All instance matrices of this camera in one upload; groups draw from their range.
  instanceData.clear();
  for (const InstanceGroup& g : drawList.groups()) {
    instanceData.insert(instanceData.end(), g.instances.begin(), g.instances.end());
  }
  glBindBuffer(GL_ARRAY_BUFFER, instanceVbo);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instanceData.size() * sizeof(InstanceGroup::Instance)),
               instanceData.data(), GL_STREAM_DRAW);

  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  // Our meshes are wound clockwise seen from the front, and the view's mirror of Z
  // leaves the on-screen winding as it is.
  glFrontFace(GL_CW);
  glDisable(GL_BLEND);
  glDepthMask(GL_TRUE);
  const RenderSettings* settings = world.GetSystem<RenderSettings>();
  int fogVariant = settings != nullptr && settings->fog ? static_cast<int>(settings->fogMode) + 1 : 0;
  particleProgram = &particleVariants[fogVariant];
  GatherLights(registry, camera, frustum);
  instancedProgram = &meshVariants[fogVariant][points.empty() ? 0 : 1][0];
  staticProgram = &meshVariants[fogVariant][points.empty() ? 0 : 1][1];
  fogFreeStaticProgram = &meshVariants[0][points.empty() ? 0 : 1][1];
  // Fog goes by depth, and no point of a part is deeper than its farthest corner is far.
  // Linear fog is nothing before its start (before its end, when the two are the wrong
  // way round: SetSceneUniforms makes that a step at the end); exponential fog is never
  // quite nothing.
  fogFreeWithin = settings == nullptr || !settings->fog ? std::numeric_limits<float>::infinity()
                  : settings->fogMode == FogMode::Linear
                      ? std::min(settings->fogStartDistance, settings->fogEndDistance)
                      : 0.0f;
  for (GlProgram* program : {staticProgram, instancedProgram, fogFreeStaticProgram}) {
    program->Use();
    SetSceneUniforms(*program, world, camera, viewProjection);
    SetLights(*program);
  }

  const std::size_t groundBegin = drawList.groundBegin();
  DrawStaticParts(false, 0, groundBegin);
  // The static city is most of the frame's triangles: handed to the rasteriser's threads
  // now, they shade it while this thread works out the rest of the frame, instead of
  // waiting idle for it until the frame is shown.
  glFlush();
  DrawGroups(0, drawList.transparentBegin(), 0);
  // The ground after the cars on it: the road under them is turned away by the depth
  // test instead of being shaded and then covered.
  DrawStaticParts(false, groundBegin, drawList.staticParts().size());
  if (drawSky) {
    DrawSky(camera, *sky, aspect);
  }
  glEnable(GL_BLEND);
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glDepthMask(GL_FALSE);
  DrawStaticParts(true, 0, drawList.staticParts().size());
  std::size_t base = 0;
  for (std::size_t i = 0; i < drawList.transparentBegin(); ++i) base += drawList.groups()[i].instances.size();
  DrawGroups(drawList.transparentBegin(), drawList.groups().size(), base);
  DrawParticles(world, registry, camera, viewProjection);
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  glDisable(GL_CULL_FACE);
  glDisable(GL_DEPTH_TEST);
}

void Renderer::Impl::DrawSky(const Camera& camera, const Material& sky, float aspect) {
  const Transform& t = camera.transform();
  float tanHalf = std::tan(camera.fieldOfView * kDegToRad * 0.5f);
  glDepthMask(GL_FALSE);
  glDisable(GL_CULL_FACE);
  skyProgram.Use();
  skyProgram.Set("uForward", t.forward());
  skyProgram.Set("uRight", t.right() * (tanHalf * aspect));
  skyProgram.Set("uUp", t.up() * tanHalf);
  skyProgram.SetRgb("uTop", sky.skyTop);
  skyProgram.SetRgb("uHorizon", sky.skyHorizon);
  skyProgram.SetRgb("uBottom", sky.skyBottom);
  skyProgram.Set("uExponent", sky.skyExponent);
  glBindVertexArray(emptyVao);
  glDrawArrays(GL_TRIANGLES, 0, 6 * kSkyColumns * kSkyRows);
  glBindVertexArray(0);
  glEnable(GL_CULL_FACE);
  glDepthMask(GL_TRUE);
  ++stats.drawCalls;
  stats.triangles += 2 * kSkyColumns * kSkyRows;
}

void Renderer::Impl::SetSceneUniforms(GlProgram& program, World& world, const Camera& camera,
                                      const Mat4& viewProjection) {
  program.Set("uViewProjection", viewProjection);
  program.Set("uDepthParams", Vec3{camera.orthographic ? 1.0f : 0.0f, camera.nearClipPlane, camera.farClipPlane});
  const RenderSettings* settings = world.GetSystem<RenderSettings>();
  RenderSettings defaults;
  if (settings == nullptr) settings = &defaults;
  program.SetRgb("uFogColor", settings->fogColor);
  // Linear fog: 0 at its start, 1 at its end; with no span between them, a step at the end.
  const float span = settings->fogEndDistance - settings->fogStartDistance;
  const float slope = span > 0 ? 1.0f / span : 1e6f;
  const float from = span > 0 ? settings->fogStartDistance : settings->fogEndDistance;
  program.Set("uFogLine", Vec2{slope, -from * slope});
  program.Set("uFogDensity", settings->fogDensity);
  program.SetRgb("uAmbient", settings->ambientLight);
}

void Renderer::Impl::GatherLights(RenderRegistry& registry, const Camera& camera, const Frustum& frustum) {
  sun = nullptr;
  points.clear();
  for (const Ref<Light>& ref : registry.lights().Live()) {
    const Light* l = ref.get();
    if (!l->isActiveAndEnabled()) continue;
    if (l->lightType == LightType::Directional) {
      if (sun == nullptr || Brightness(*l) > Brightness(*sun)) sun = l;
    } else if (frustum.IntersectsSphere(l->transform().position(), std::max(l->range, 1e-3f))) {
      // A point light lights nothing beyond its range: one whose reach is out of view
      // would only cost every pixel its loop.
      points.push_back(l);
    }
  }
  // The point lights whose reach comes closest to the camera first.
  Vec3 eye = camera.transform().position();
  auto reach = [&](const Light* l) { return Distance(l->transform().position(), eye) - l->range; };
  std::sort(points.begin(), points.end(), [&](const Light* a, const Light* b) { return reach(a) < reach(b); });
}

void Renderer::Impl::SetLights(GlProgram& program) {
  if (sun != nullptr) {
    program.Set("uSunDirection", sun->transform().forward());
    program.SetRgb("uSunColor", Scaled(sun->color, sun->intensity));
  } else {
    program.Set("uSunDirection", Vec3{0, -1, 0});
    program.SetRgb("uSunColor", Color::Black());
  }
  int count = std::min(static_cast<int>(points.size()), kMaxPointLights);
  float positionRange[4 * kMaxPointLights] = {};
  float colors[3 * kMaxPointLights] = {};
  for (int i = 0; i < count; ++i) {
    Vec3 p = points[static_cast<std::size_t>(i)]->transform().position();
    Color c = Scaled(points[static_cast<std::size_t>(i)]->color, points[static_cast<std::size_t>(i)]->intensity);
    float range = std::max(points[static_cast<std::size_t>(i)]->range, 1e-3f);
    float* pr = positionRange + 4 * i;
    pr[0] = p.x, pr[1] = p.y, pr[2] = p.z, pr[3] = 1.0f / range;
    float* col = colors + 3 * i;
    col[0] = c.r, col[1] = c.g, col[2] = c.b;
  }
  program.Set("uPointCount", count);
  glUniform4fv(program.Location("uPointPositionRange"), kMaxPointLights, positionRange);
  glUniform3fv(program.Location("uPointColor"), kMaxPointLights, colors);
}

void Renderer::Impl::SetPalette(const std::vector<std::shared_ptr<Material>>& materials) {
  const auto count = static_cast<GLsizei>(std::min(materials.size(), StaticMeshBatch::kPaletteSize));
  paletteData.resize(static_cast<std::size_t>(count) * 8);
  float* colors = paletteData.data();
  float* emissions = colors + 4 * count;
  for (GLsizei i = 0; i < count; ++i) {
    const Material& m = *materials[static_cast<std::size_t>(i)];
    const float color[4] = {m.color.r, m.color.g, m.color.b, m.color.a};
    const float emission[4] = {m.emission.r, m.emission.g, m.emission.b, m.unlit ? 1.0f : 0.0f};
    std::copy(color, color + 4, colors + 4 * i);
    std::copy(emission, emission + 4, emissions + 4 * i);
  }
  glUniform4fv(meshProgram->Location("uPaletteColor"), count, colors);
  glUniform4fv(meshProgram->Location("uPaletteEmission"), count, emissions);
}

void Renderer::Impl::DrawStaticParts(bool transparent, std::size_t first, std::size_t last) {
  // Static vertices are already in world space.
  meshProgram = nullptr;
  int sinceFlush = 0;
  for (std::size_t i = first; i < last; ++i) {
    const StaticPartDraw& draw = drawList.staticParts()[i];
    const StaticMeshBatch::Part& part = draw.batch->parts()[draw.part];
    if (part.transparent != transparent) continue;
    GlProgram* program = draw.farthest < fogFreeWithin ? fogFreeStaticProgram : staticProgram;
    if (program != meshProgram) {
      meshProgram = program;
      meshProgram->Use();
    }
    // The city handed to the rasteriser's threads in pieces: they start shading the first
    // while this thread sorts the rest into tiles, and no piece grows so large that the
    // software driver stops this thread mid-frame to wait for the piece before it (on two
    // cores that wait cost 2-7 ms in one frame of four to seven).
    if (++sinceFlush > kStaticPartsPerFlush) {
      glFlush();
      sinceFlush = 1;
    }
    BatchBuffers& buffers = BuffersFor(*draw.batch);
    const PartBuffers& p = buffers.parts[draw.part];
    SetPalette(part.materials);
    glBindVertexArray(p.vao);
    const GLsizei count = draw.far ? p.farIndexCount : p.indexCount;
    const std::size_t firstIndex = draw.far ? static_cast<std::size_t>(p.indexCount) : 0;
    glDrawElements(GL_TRIANGLES, count, GL_UNSIGNED_INT, reinterpret_cast<void*>(firstIndex * sizeof(std::uint32_t)));
    ++stats.drawCalls;
    ++stats.staticParts;
    stats.triangles += count / 3;
  }
  glBindVertexArray(0);
}

void Renderer::Impl::DrawGroups(std::size_t first, std::size_t last, std::size_t instanceBase) {
  meshProgram = instancedProgram;
  meshProgram->Use();
  std::size_t base = instanceBase;
  for (std::size_t g = first; g < last; ++g) {
    const InstanceGroup& group = drawList.groups()[g];
    MeshBuffers& buffers = BuffersFor(group.mesh);
    SetPalette(group.materials);
    glBindVertexArray(buffers.vao);
    glBindBuffer(GL_ARRAY_BUFFER, instanceVbo);
    PointInstanceAttributes(base * sizeof(InstanceGroup::Instance));
    auto count = static_cast<GLsizei>(group.instances.size());
    glDrawElementsInstanced(GL_TRIANGLES, buffers.indexCount, GL_UNSIGNED_INT, nullptr, count);
    ++stats.drawCalls;
    stats.instances += count;
    stats.triangles += buffers.indexCount / 3 * count;
    base += group.instances.size();
  }
  glBindVertexArray(0);
}

void Renderer::Impl::DrawParticles(World& world, RenderRegistry& registry, const Camera& camera,
                                   const Mat4& viewProjection) {
  particleData.clear();
  for (const Ref<ParticleSystem>& ref : registry.particleSystems().Live()) {
    const ParticleSystem& ps = *ref;
    if (!ps.isActiveAndEnabled()) continue;
    int layer = ps.gameObject().layer;
    if (layer < 0 || layer >= 32 || (camera.cullingMask & (1 << layer)) == 0) continue;
    const float stretch = std::max(ps.stretch, 0.0f);
    for (const Particle& p : ps.particles()) {
      Vec3 w = ps.WorldPosition(p);
      Color c = ps.CurrentColor(p);
      particleData.insert(particleData.end(), {w.x, w.y, w.z, p.size, c.r, c.g, c.b, c.a, stretch});
    }
  }
  if (particleData.empty()) return;
  glDisable(GL_CULL_FACE);
  particleProgram->Use();
  SetSceneUniforms(*particleProgram, world, camera, viewProjection);
  particleProgram->Set("uCameraRight", camera.transform().right());
  particleProgram->Set("uCameraUp", camera.transform().up());
  glBindVertexArray(particleVao);
  glBindBuffer(GL_ARRAY_BUFFER, particleVbo);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(particleData.size() * sizeof(float)), particleData.data(),
               GL_STREAM_DRAW);
  auto count = static_cast<GLsizei>(particleData.size() / kParticleFloats);
  glDrawArraysInstanced(GL_TRIANGLE_STRIP, 0, 4, count);
  glBindVertexArray(0);
  ++stats.drawCalls;
  stats.particles += count;
  stats.triangles += 2 * count;
}

// --- Renderer ------------------------------------------------------------------------

Renderer::Renderer(RendererOptions options) : impl_(std::make_unique<Impl>()) {
  impl_->options = options;
  impl_->ok = impl_->Init();
  if (!impl_->ok) LogError("renderer: " + impl_->error);
}

Renderer::~Renderer() = default;

bool Renderer::ok() const { return impl_->ok; }
const std::string& Renderer::error() const { return impl_->error; }
void Renderer::SetBatching(bool on) { impl_->options.batching = on; }
bool Renderer::batching() const { return impl_->options.batching; }
const RenderStats& Renderer::stats() const { return impl_->stats; }
float Renderer::renderScale() const { return impl_->CurrentScale(); }

RenderedImage Renderer::DrawToImage(World& world, int width, int height) {
  RenderedImage image;
  if (!impl_->ok || width <= 0 || height <= 0) return image;
  GLint limit = 0;
  glGetIntegerv(GL_MAX_RENDERBUFFER_SIZE, &limit);
  if (width > limit || height > limit) {
    LogError("renderer: an image of " + std::to_string(width) + "x" + std::to_string(height) +
             " is beyond this graphics card's limit of " + std::to_string(limit));
    return image;
  }
  GLuint fbo = 0, color = 0, depth = 0;
  glGenFramebuffers(1, &fbo);
  glBindFramebuffer(GL_FRAMEBUFFER, fbo);
  glGenRenderbuffers(1, &color);
  glBindRenderbuffer(GL_RENDERBUFFER, color);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color);
  glGenRenderbuffers(1, &depth);
  glBindRenderbuffer(GL_RENDERBUFFER, depth);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth);
  if (glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE) {
    impl_->DrawFrame(world, fbo, width, height, impl_->CurrentScale());
    image.width = width;
    image.height = height;
    image.pixels.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, image.pixels.data());
    // OpenGL's rows run from the bottom; images run from the top.
    std::size_t row = static_cast<std::size_t>(width) * 4;
    for (int y = 0; y < height / 2; ++y) {
      std::swap_ranges(image.pixels.begin() + static_cast<std::ptrdiff_t>(static_cast<std::size_t>(y) * row),
                       image.pixels.begin() + static_cast<std::ptrdiff_t>(static_cast<std::size_t>(y + 1) * row),
                       image.pixels.begin() + static_cast<std::ptrdiff_t>(static_cast<std::size_t>(height - 1 - y) * row));
    }
    // The canvas blends alpha into the target; a screenshot is opaque.
    for (std::size_t i = 3; i < image.pixels.size(); i += 4) image.pixels[i] = 255;
  } else {
    LogError("renderer: the offscreen framebuffer is incomplete");
  }
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glDeleteRenderbuffers(1, &color);
  glDeleteRenderbuffers(1, &depth);
  glDeleteFramebuffers(1, &fbo);
  return image;
}

void Renderer::Render(World& world) {
  if (!impl_->ok) return;
  if (++impl_->framesSinceRelease >= kReleaseInterval) impl_->ReleaseUnused(world.GetSystem<RenderRegistry>());
  if (impl_->options.drawToScreen) {
    impl_->TimeScreenFrame();
    const auto start = std::chrono::steady_clock::now();
    impl_->DrawFrame(world, 0, Screen::width(), Screen::height(), impl_->CurrentScale());
    impl_->stats.submitMilliseconds =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  }
  for (const ScreenshotRequest& request : Screenshot::TakePending()) {
    RenderStats screenStats = impl_->stats;
    RenderedImage image = DrawToImage(world, Screen::width() * request.superSize, Screen::height() * request.superSize);
    if (impl_->options.drawToScreen) impl_->stats = screenStats;
    if (image.pixels.empty()) continue;
    if (WritePng(request.path, image)) {
      LogInfo("screenshot written: " + request.path + " (" + std::to_string(image.width) + "x" +
              std::to_string(image.height) + ")");
    }
  }
}

int SceneImageSide(int side, float scale) {
  const int pixels = std::max(1, static_cast<int>(std::lround(static_cast<float>(side) * scale)));
  const bool powerOfTwo = (pixels & (pixels - 1)) == 0;
  return pixels < side && pixels > 2 && powerOfTwo ? pixels - 1 : pixels;
}

bool WritePng(const std::string& path, const RenderedImage& image) {
  if (image.width <= 0 || image.height <= 0 ||
      stbi_write_png(path.c_str(), image.width, image.height, 4, image.pixels.data(), image.width * 4) == 0) {
    LogError("cannot write the image " + path);
    return false;
  }
  return true;
}

}  // namespace engine
