#include "engine/render/mesh_renderer.h"

#include "engine/render/render_registry.h"

namespace engine {

LIMO_REGISTER(MeshRenderer)

void MeshRenderer::Reflect(TypeBuilder<MeshRenderer>& t) {
  t.Field("shape", &MeshRenderer::shape).Field("mesh", &MeshRenderer::mesh).Field("material", &MeshRenderer::material);
}

void MeshRenderer::Awake() { RenderRegistry::Of(*world()).meshRenderers().Add(this); }

}  // namespace engine
