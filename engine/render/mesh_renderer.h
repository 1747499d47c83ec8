// Draws a mesh (a built-in shape or a mesh asset) with a material at its object's
// placement. Renderers under a static batch are drawn from the batch's combined
// buffers; the others are drawn instanced, one draw per mesh (and per material for the
// see-through ones).
#pragma once

#include <memory>

#include "engine/core/component.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"

namespace engine {

class StaticMeshBatch;

class MeshRenderer : public Behaviour {
  LIMO_COMPONENT(MeshRenderer, Behaviour);

 public:
  MeshRenderer() = default;
  /// A copy draws the same mesh and material but belongs to no static batch.
  MeshRenderer(const MeshRenderer& other)
      : Behaviour(other), shape(other.shape), mesh(other.mesh), farMesh(other.farMesh), material(other.material) {}

  /// The built-in shape drawn while `mesh` is null.
  PrimitiveShape shape = PrimitiveShape::Cube;
  /// A mesh asset; when set it is drawn instead of `shape`.
  std::shared_ptr<Mesh> mesh;
  /// A simpler mesh of the same shape, drawn instead by a static batch whose part is
  /// farther from the camera than StaticMeshBatch::kFarDistance (a tree crown far off
  /// needs a fraction of the triangles of one beside the road). Null draws the same mesh
  /// at every distance. Read when the batch is built.
  std::shared_ptr<Mesh> farMesh;
  /// Null draws the built-in default material.
  std::shared_ptr<Material> material;

  // A renderer in a static batch takes another shape, mesh or material through these,
  // which tell its batch to rebuild (the batch does not watch the fields).
  void SetShape(PrimitiveShape value);
  void SetMesh(std::shared_ptr<Mesh> value);
  void SetMaterial(std::shared_ptr<Material> value);

  /// The mesh that is drawn (never null).
  const std::shared_ptr<Mesh>& drawnMesh() const { return mesh ? mesh : Mesh::Primitive(shape); }
  /// The material that is drawn (never null).
  const std::shared_ptr<Material>& drawnMaterial() const { return material ? material : Material::Default(); }
  /// The static batch that draws this renderer, or null when it is drawn on its own.
  StaticMeshBatch* staticBatch() const { return batch_; }

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  void MarkBatchChanged();

  friend class StaticMeshBatch;
  StaticMeshBatch* batch_ = nullptr;
};

}  // namespace engine
