/*
 * Connects a mesh renderer to whichever of two paths draws it: the world's render registry or a
 * static batch. The batch_ pointer decides, and changes of state, shape, mesh or material are
 * passed on to the batch.
 */
#include "engine/render/mesh_renderer.h"

#include "engine/render/render_registry.h"
#include "engine/render/static_mesh_batch.h"

namespace engine {

LIMO_REGISTER(MeshRenderer)

void MeshRenderer::Reflect(TypeBuilder<MeshRenderer>& t) {
  t.Field("shape", &MeshRenderer::shape)
      .Field("mesh", &MeshRenderer::mesh)
      .Field("farMesh", &MeshRenderer::farMesh)
      .Field("material", &MeshRenderer::material);
}

// A renderer combined before it awoke is drawn by its batch and never listed.
void MeshRenderer::Awake() {
  if (batch_ == nullptr) RenderRegistry::Of(*world()).meshRenderers().Add(this);
}

// Enabling, disabling and destroying all change what the batch should show.
void MeshRenderer::OnEnable() { MarkBatchChanged(); }
void MeshRenderer::OnDisable() { MarkBatchChanged(); }
void MeshRenderer::OnDestroy() { MarkBatchChanged(); }

void MeshRenderer::SetShape(PrimitiveShape value) {
  // The field is set before the batch is marked, so a rebuild finds the new value.
  shape = value;
  MarkBatchChanged();
}

void MeshRenderer::SetMesh(std::shared_ptr<Mesh> value) {
  mesh = std::move(value);
  MarkBatchChanged();
}

void MeshRenderer::SetMaterial(std::shared_ptr<Material> value) {
  material = std::move(value);
  MarkBatchChanged();
}

void MeshRenderer::MarkBatchChanged() {
  // Does nothing for a renderer outside a batch.
  if (batch_ != nullptr) batch_->MarkChanged();
}

}  // namespace engine
