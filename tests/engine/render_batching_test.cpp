#include <gtest/gtest.h>

#include <cmath>

#include "engine/render/camera.h"
#include "engine/render/draw_list.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_registry.h"
#include "engine/render/static_batch.h"
#include "engine/render/static_mesh_batch.h"
#include "support/test_world.h"

namespace engine {
namespace {

// A camera at the origin looking along +Z over a wide view, and helpers to place boxes.
class BatchingTest : public ::testing::Test {
 protected:
  BatchingTest() {
    GameObject* eye = world->CreateObject("Eye");
    camera_ = eye->AddComponent<Camera>();
    camera_->fieldOfView = 90;
    camera_->aspect = 1;
    camera_->farClipPlane = 2000;
  }

  MeshRenderer* Box(Vec3 position, std::shared_ptr<Material> material = nullptr, GameObject* parent = nullptr,
                    PrimitiveShape shape = PrimitiveShape::Cube) {
    GameObject* o = world->CreateObject("Box", parent);
    o->transform().SetPosition(position);
    auto* r = o->AddComponent<MeshRenderer>();
    r->material = std::move(material);
    r->shape = shape;
    return r;
  }

  const DrawList& Build(bool batching = true, int mask = -1) {
    RenderRegistry& registry = RenderRegistry::Of(world.world());
    for (const auto& b : registry.batches()) {
      if (b->Stale()) b->Rebuild();
    }
    camera_->cullingMask = mask;
    list_.Build(registry, *camera_, Frustum::FromMatrix(camera_->ViewProjectionMatrix()), batching);
    return list_;
  }

  std::size_t StaticVertices() {
    std::size_t n = 0;
    for (const StaticPartDraw& d : list_.staticParts()) n += d.batch->parts()[d.part].vertices.size();
    return n;
  }

  limo::testing::TestWorld world;
  Camera* camera_;
  DrawList list_;
  std::shared_ptr<Material> red_ = Material::Solid(Color::Red(), "Red");
  std::shared_ptr<Material> blue_ = Material::Solid(Color::Blue(), "Blue");
};

const std::size_t kCubeVertices = Mesh::Primitive(PrimitiveShape::Cube)->vertices.size();

TEST_F(BatchingTest, RenderersSharingAMeshDrawAsOneGroupWhateverTheirOpaqueMaterials) {
  for (int i = 0; i < 5; ++i) Box({static_cast<float>(i), 0, 10}, red_);
  Box({0, 2, 10}, blue_);
  Box({0, 4, 10}, red_, nullptr, PrimitiveShape::Sphere);
  const DrawList& list = Build();
  ASSERT_EQ(list.groups().size(), 2u);
  const InstanceGroup& cubes = list.groups()[0];
  ASSERT_EQ(cubes.instances.size(), 6u);
  ASSERT_EQ(cubes.materials.size(), 2u);
  EXPECT_EQ(list.instanceCount(), 7u);
  // Each instance keeps its own placement and names its own material.
  EXPECT_EQ(cubes.instances[3].model.TransformPoint({}), Vec3(3, 0, 10));
  EXPECT_EQ(cubes.materials[static_cast<std::size_t>(cubes.instances[3].material)], red_);
  EXPECT_EQ(cubes.materials[static_cast<std::size_t>(cubes.instances[5].material)], blue_);
}

// A full palette starts another group.
TEST_F(BatchingTest, AGroupTakesNoMoreMaterialsThanItsPalette) {
  const std::size_t materials = StaticMeshBatch::kPaletteSize + 1;
  for (std::size_t i = 0; i < materials; ++i) {
    Box({static_cast<float>(i % 8), static_cast<float>(i / 8), 20},
        Material::Solid(Color::White(), "Paint " + std::to_string(i)));
  }
  const DrawList& list = Build();
  ASSERT_EQ(list.groups().size(), 2u);
  EXPECT_EQ(list.groups()[0].materials.size(), StaticMeshBatch::kPaletteSize);
  EXPECT_EQ(list.groups()[1].materials.size(), 1u);
}

TEST_F(BatchingTest, WithoutBatchingEveryRendererIsADrawOfItsOwn) {
  for (int i = 0; i < 4; ++i) Box({static_cast<float>(i), 0, 10}, red_);
  GameObject* city = world->CreateObject("City");
  Box({0, 0, 20}, red_, city);
  CombineStaticMeshes(*city);
  const DrawList& list = Build(/*batching=*/false);
  EXPECT_EQ(list.groups().size(), 5u);
  EXPECT_TRUE(list.staticParts().empty());
}

TEST_F(BatchingTest, TransparentGroupsComeAfterTheOpaqueOnes) {
  auto glass = Material::Solid(Color(1, 1, 1, 0.5f), "Glass");
  Box({0, 0, 10}, glass);
  Box({1, 0, 10}, red_);
  const DrawList& list = Build();
  ASSERT_EQ(list.groups().size(), 2u);
  EXPECT_EQ(list.transparentBegin(), 1u);
  EXPECT_TRUE(list.groups()[1].transparent);
  EXPECT_EQ(list.groups()[1].materials, std::vector<std::shared_ptr<Material>>{glass});
}

// A material faded to nothing is not drawn, loose or combined, and is drawn again once
// it shows: the night's light pools cost nothing by day.
TEST_F(BatchingTest, AMaterialOfNoAlphaIsNotDrawnUntilItShows) {
  auto pool = Material::Solid(Color(1, 0.9f, 0.6f, 0), "Pool");
  GameObject* city = world->CreateObject("City");
  Box({0, 0, 30}, pool, city);
  Box({1, 0, 30}, red_, city);
  CombineStaticMeshes(*city);
  Box({0, 0, 10}, pool);
  const DrawList& dark = Build();
  EXPECT_EQ(dark.instanceCount(), 0u);
  ASSERT_EQ(dark.staticParts().size(), 1u);
  EXPECT_EQ(dark.staticParts()[0].batch->parts()[dark.staticParts()[0].part].materials,
            std::vector<std::shared_ptr<Material>>{red_});

  pool->color.a = 0.3f;
  const DrawList& lit = Build();
  EXPECT_EQ(lit.instanceCount(), 1u);
  EXPECT_EQ(lit.staticParts().size(), 2u);
}

TEST_F(BatchingTest, WhatTheCameraCannotSeeIsNotDrawn) {
  Box({0, 0, 10}, red_);
  Box({0, 0, -10}, red_);     // behind
  Box({0, 0, 5000}, red_);    // beyond the far plane
  MeshRenderer* off = Box({1, 0, 10}, red_);
  off->SetEnabled(false);
  MeshRenderer* hidden = Box({2, 0, 10}, red_);
  hidden->gameObject().SetActive(false);
  MeshRenderer* otherLayer = Box({3, 0, 10}, red_);
  otherLayer->gameObject().layer = 5;
  EXPECT_EQ(Build(true, ~(1 << 5)).instanceCount(), 1u);
  EXPECT_EQ(Build(true, -1).instanceCount(), 2u);
}

TEST_F(BatchingTest, StaticHierarchiesAreCombinedInWorldSpaceWithTheirMaterialsInOnePart) {
  GameObject* city = world->CreateObject("City");
  city->transform().SetPosition({0, 0, 30});
  for (int i = 0; i < 10; ++i) Box({static_cast<float>(i), 0, 30}, red_, city);
  Box({0, 3, 30}, blue_, city);
  MeshRenderer* loose = Box({0, 0, 10}, red_);
  EXPECT_EQ(CombineStaticMeshes(*city), 11);
  const DrawList& list = Build();
  ASSERT_EQ(list.groups().size(), 1u);
  EXPECT_EQ(list.groups()[0].instances.size(), 1u) << "only the renderer outside the city is instanced";
  EXPECT_EQ(loose->staticBatch(), nullptr);
  EXPECT_EQ(RenderRegistry::Of(world.world()).meshRenderers().held(), 1u) << "batched renderers are not walked";
  ASSERT_EQ(list.staticParts().size(), 1u);
  const StaticMeshBatch::Part& part = list.staticParts()[0].batch->parts()[list.staticParts()[0].part];
  EXPECT_EQ(part.materials, (std::vector<std::shared_ptr<Material>>{blue_, red_})) << "the higher box first";
  EXPECT_EQ(part.vertices.size(), 11 * kCubeVertices);
  EXPECT_EQ(part.indices.size(), 11 * Mesh::Primitive(PrimitiveShape::Cube)->indices.size());
  EXPECT_EQ(part.vertices.front().material, 0);
  EXPECT_EQ(part.vertices.back().material, 1);
  EXPECT_EQ(part.boundsMin, Vec3(-0.5f, -0.5f, 29.5f));
  EXPECT_EQ(part.boundsMax, Vec3(9.5f, 3.5f, 30.5f));
}

// A see-through material keeps a part of its own, drawn after the opaque ones; a
// material that turns see-through (or opaque again) moves parts when it is next drawn.
TEST_F(BatchingTest, SeeThroughMaterialsKeepPartsOfTheirOwn) {
  auto glass = Material::Solid(Color(1, 1, 1, 0.5f), "Glass");
  GameObject* city = world->CreateObject("City");
  Box({0, 0, 30}, glass, city);
  Box({1, 0, 30}, red_, city);
  Box({2, 0, 30}, blue_, city);
  CombineStaticMeshes(*city);
  StaticMeshBatch& batch = *RenderRegistry::Of(world.world()).batches().front();
  auto transparentParts = [&] {
    int n = 0;
    for (const auto& part : batch.parts()) n += part.transparent;
    return n;
  };
  EXPECT_EQ(batch.parts().size(), 2u);
  EXPECT_EQ(transparentParts(), 1);
  EXPECT_FALSE(batch.Stale());
  red_->color.a = 0.5f;
  EXPECT_TRUE(batch.Stale());
  Build();
  EXPECT_EQ(batch.parts().size(), 3u);
  EXPECT_EQ(transparentParts(), 2);
  red_->color.a = 1;
  glass->color.a = 1;
  Build();
  EXPECT_EQ(batch.parts().size(), 1u);
}

// Within a part a face without thickness (a window pane) comes first, then the member
// whose top is highest: a building hides the ground behind it, and a surface laid on
// another hides the one beneath, so that the surface drawn after it is turned away by
// the depth test instead of being shaded and then covered. A pavement on its kerb and a
// pane on its wall are the cases that height alone got wrong.
TEST_F(BatchingTest, APartDrawsWhatHidesTheOthersFirst) {
  struct Case {
    const char* what;
    Vec3 secondAt, secondScale;  // the member beneath or behind, drawn second (red)
    Vec3 firstAt, firstScale;    // the member on it or standing up, drawn first (blue)
    PrimitiveShape firstShape = PrimitiveShape::Cube;
  };
  const Case cases[] = {
      {"a building on the ground", {0, 0, 30}, {20, 0.1f, 20}, {3, 5, 30}, {2, 10, 2}},
      {"a pavement on its thicker kerb", {0, 0.15f, 30}, {20, 0.3f, 20}, {0, 0.32f, 30}, {19.4f, 0.04f, 19.4f}},
      {"a pane on its wall", {0, 5, 30}, {10, 10, 10}, {0, 5, 24.99f}, {4, 4, 1}, PrimitiveShape::Quad},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    GameObject* city = world->CreateObject("City");
    Box(c.secondAt, red_, city)->transform().SetLocalScale(c.secondScale);
    Box(c.firstAt, blue_, city, c.firstShape)->transform().SetLocalScale(c.firstScale);
    CombineStaticMeshes(*city);
    const StaticMeshBatch::Part& part = RenderRegistry::Of(world.world()).batches().back()->parts().front();
    EXPECT_EQ(part.materials[static_cast<std::size_t>(part.vertices.front().material)], blue_);
    EXPECT_EQ(part.materials[static_cast<std::size_t>(part.vertices.back().material)], red_);
    world->Destroy(city);
    world.Frames(1);
  }
}

TEST_F(BatchingTest, BatchesAreCutIntoCellsSoThatFarCellsAreSkipped) {
  GameObject* city = world->CreateObject("City");
  Box({0, 0, 10}, red_, city);
  Box({1, 0, 12}, red_, city);
  Box({0, 0, -300}, red_, city);  // another cell, behind the camera
  CombineStaticMeshes(*city);
  const auto& batch = *RenderRegistry::Of(world.world()).batches().front();
  EXPECT_EQ(batch.parts().size(), 2u);
  Build();
  ASSERT_EQ(list_.staticParts().size(), 1u);
  EXPECT_EQ(StaticVertices(), 2 * kCubeVertices);
}

TEST_F(BatchingTest, AMemberWiderThanACellDoesNotStretchTheCellItStandsIn) {
  GameObject* city = world->CreateObject("City");
  // A meadow under the whole view, centred behind the camera in the cell of a box there.
  Box({0, -1, -200}, red_, city)->transform().SetLocalScale({1000, 0.5f, 1000});
  Box({0, 0, -220}, red_, city)->transform().SetLocalScale({6, 6, 6});
  Box({0, 0, 50}, blue_, city)->transform().SetLocalScale({6, 6, 6});
  CombineStaticMeshes(*city);
  Build();
  EXPECT_EQ(list_.staticParts().size(), 2u) << "the meadow and the box in view";
  EXPECT_EQ(StaticVertices(), 2 * kCubeVertices) << "the box behind the camera is skipped";
}

TEST_F(BatchingTest, SmallMembersAreCutIntoFinerCellsThanLargeOnes) {
  GameObject* city = world->CreateObject("City");
  // 66 m apart, in one large cell but in two small ones.
  for (float x : {4.0f, 70.0f}) Box({x, 0, 50}, red_, city);
  for (float x : {4.0f, 70.0f}) Box({x, 0, 60}, blue_, city)->transform().SetLocalScale({6, 6, 6});
  CombineStaticMeshes(*city);
  int redParts = 0, blueParts = 0;
  for (const StaticMeshBatch::Part& p : RenderRegistry::Of(world.world()).batches().front()->parts()) {
    for (const auto& m : p.materials) (m == red_ ? redParts : blueParts) += 1;
  }
  EXPECT_EQ(redParts, 2) << "1 m boxes are small members";
  EXPECT_EQ(blueParts, 1) << "6 m boxes are large ones";
}

// Layer 8 is culled beyond 50 m, layer 9 has an entry of 0 (the far plane), layer 20 none.
TEST_F(BatchingTest, LayersAreNotDrawnBeyondTheirCullDistance) {
  camera_->layerCullDistances = {0, 0, 0, 0, 0, 0, 0, 0, 50, 0};
  GameObject* city = world->CreateObject("City");
  struct Case {
    int layer;
    float z;
    bool drawn;
  };
  const Case cases[] = {{8, 40, true}, {8, 80, false}, {9, 300, true}, {20, 300, true}, {0, 300, true}};
  for (const Case& c : cases) {
    Box({0, 0, c.z}, red_, city)->gameObject().layer = c.layer;
    Box({0, 0, c.z}, blue_)->gameObject().layer = c.layer;
  }
  CombineStaticMeshes(*city);
  const DrawList& list = Build();
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "layer " << c.layer << " at " << c.z << " m");
    bool staticDrawn = false;
    for (const StaticPartDraw& d : list.staticParts()) {
      const StaticMeshBatch::Part& part = d.batch->parts()[d.part];
      staticDrawn = staticDrawn || (part.layer == c.layer && part.boundsMin.z < c.z && part.boundsMax.z > c.z);
    }
    EXPECT_EQ(staticDrawn, c.drawn) << "static";
    bool instanceDrawn = false;
    for (const InstanceGroup& g : list.groups()) {
      for (const auto& i : g.instances) instanceDrawn = instanceDrawn || std::abs(i.model(2, 3) - c.z) < 0.01f;
    }
    EXPECT_EQ(instanceDrawn, c.drawn) << "instanced";
  }
}

TEST_F(BatchingTest, StaticPartsInViewComeNearestFirst) {
  GameObject* city = world->CreateObject("City");
  for (float z : {300.0f, 20.0f, 150.0f}) Box({0, 0, z}, red_, city);
  CombineStaticMeshes(*city);
  Build();
  ASSERT_EQ(list_.staticParts().size(), 3u);
  float previous = -1;
  for (const StaticPartDraw& d : list_.staticParts()) {
    EXPECT_GT(d.distance, previous);
    previous = d.distance;
  }
  EXPECT_NEAR(list_.staticParts()[0].distance, 19.5f, 1e-3f);
}

// From a street-level eye, the ground cover wholly below it (the meadow under the city,
// a kerb) is drawn after every part that rises above the eye, however near it is: drawn
// first, the ground under and behind the buildings would be shaded and then covered.
TEST_F(BatchingTest, GroundBelowTheEyeIsDrawnAfterWhatRisesAboveIt) {
  camera_->transform().SetPosition({0, 3, 0});
  GameObject* city = world->CreateObject("City");
  Box({0, 0, 0}, red_, city)->transform().SetLocalScale({1000, 0.2f, 1000});  // meadow, 2.9 m below
  Box({0, 0.15f, 20}, red_, city)->transform().SetLocalScale({20, 0.3f, 20});  // kerb, 10 m off
  Box({0, 10, 140}, blue_, city)->transform().SetLocalScale({10, 20, 10});    // building, 135 m off
  Box({-40, 10, 300}, blue_, city)->transform().SetLocalScale({10, 20, 10});  // building, farther
  CombineStaticMeshes(*city);
  Build();
  const std::vector<StaticPartDraw>& parts = list_.staticParts();
  ASSERT_EQ(parts.size(), 4u);
  EXPECT_EQ(list_.groundBegin(), 2u);
  const bool belowEye[] = {false, false, true, true};
  const float distance[] = {135, 297.1f, 2.9f, 10.4f};
  for (std::size_t i = 0; i < parts.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(parts[i].belowEye, belowEye[i]);
    EXPECT_NEAR(parts[i].distance, distance[i], 0.5f);
  }
}

// A member with a far mesh puts both in its part: a part farther than kFarDistance draws
// the far triangles, its other members' own triangles with them; a part of members
// without far meshes has none and draws its triangles at every distance.
TEST_F(BatchingTest, PartsFarOffDrawTheirMembersFarMeshes) {
  const std::shared_ptr<Mesh> sphere = Mesh::Primitive(PrimitiveShape::Sphere);
  const std::shared_ptr<Mesh> cube = Mesh::Primitive(PrimitiveShape::Cube);
  struct Case {
    float z;
    bool withFarMesh, drawnFar;
  };
  const Case cases[] = {{30, true, false}, {30 + 2 * StaticMeshBatch::kCellSize, true, true},
                        {30 + 4 * StaticMeshBatch::kCellSize, false, false}};
  GameObject* city = world->CreateObject("City");
  for (const Case& c : cases) {
    MeshRenderer* crown = Box({0, 0, c.z}, red_, city);
    crown->transform().SetLocalScale({6, 6, 6});
    crown->mesh = sphere;
    if (c.withFarMesh) crown->farMesh = cube;
    Box({0, 0, c.z + 8}, blue_, city)->transform().SetLocalScale({6, 6, 6});
  }
  CombineStaticMeshes(*city);
  Build();
  ASSERT_EQ(list_.staticParts().size(), 3u);
  for (std::size_t i = 0; i < 3; ++i) {
    const Case& c = cases[i];
    SCOPED_TRACE(::testing::Message() << "a part " << c.z << " m off");
    const StaticPartDraw& draw = list_.staticParts()[i];
    const StaticMeshBatch::Part& part = draw.batch->parts()[draw.part];
    EXPECT_EQ(draw.far, c.drawnFar);
    EXPECT_EQ(part.indices.size(), sphere->indices.size() + cube->indices.size());
    EXPECT_EQ(part.farIndices.size(), c.withFarMesh ? 2 * cube->indices.size() : 0u);
    // The far triangles are the crown's cube (placed like the crown) and the other box.
    for (std::uint32_t v : part.farIndices) {
      EXPECT_LT(std::abs(part.vertices[v].position.x), 3.01f);
      EXPECT_NEAR(std::abs(part.vertices[v].position.y), 3, 0.01f);
    }
  }
}

struct StaleCase {
  friend void PrintTo(const StaleCase& c, std::ostream* os) { *os << c.what; }
  const char* what;
  void (*change)(MeshRenderer&, World&, const std::shared_ptr<Material>&);
  std::size_t redVertices, blueVertices;  // after the change
};

class StaticChangeTest : public BatchingTest, public ::testing::WithParamInterface<StaleCase> {};

TEST_P(StaticChangeTest, BatchRebuildsWhenAMemberChanges) {
  GameObject* city = world->CreateObject("City");
  MeshRenderer* changed = Box({0, 0, 10}, red_, city);
  Box({1, 0, 10}, red_, city);
  CombineStaticMeshes(*city);
  StaticMeshBatch& batch = *RenderRegistry::Of(world.world()).batches().front();
  EXPECT_FALSE(batch.Stale());
  std::uint64_t revision = batch.revision();
  GetParam().change(*changed, world.world(), blue_);
  world.Frames(1);
  EXPECT_TRUE(batch.Stale()) << GetParam().what;
  Build();
  EXPECT_NE(batch.revision(), revision);
  std::size_t red = 0, blue = 0;
  for (const auto& part : batch.parts()) {
    for (const auto& v : part.vertices) (part.materials[static_cast<std::size_t>(v.material)] == red_ ? red : blue) += 1;
  }
  EXPECT_EQ(red, GetParam().redVertices) << GetParam().what;
  EXPECT_EQ(blue, GetParam().blueVertices) << GetParam().what;
}

INSTANTIATE_TEST_SUITE_P(
    Changes, StaticChangeTest,
    ::testing::Values(
        StaleCase{"hidden", [](MeshRenderer& r, World&, const auto&) { r.gameObject().SetActive(false); },
                  kCubeVertices, 0},
        StaleCase{"disabled", [](MeshRenderer& r, World&, const auto&) { r.SetEnabled(false); }, kCubeVertices, 0},
        StaleCase{"destroyed", [](MeshRenderer& r, World& w, const auto&) { w.Destroy(&r.gameObject()); },
                  kCubeVertices, 0},
        StaleCase{"new material", [](MeshRenderer& r, World&, const auto& blue) { r.SetMaterial(blue); },
                  kCubeVertices, kCubeVertices},
        StaleCase{"new shape", [](MeshRenderer& r, World&, const auto&) { r.SetShape(PrimitiveShape::Sphere); },
                  kCubeVertices + Mesh::Primitive(PrimitiveShape::Sphere)->vertices.size(), 0}),
    [](const auto& testCase) { return std::to_string(testCase.index); });

TEST_F(BatchingTest, AHiddenMemberShownAgainIsDrawnAgain) {
  GameObject* city = world->CreateObject("City");
  MeshRenderer* r = Box({0, 0, 10}, red_, city);
  CombineStaticMeshes(*city);
  r->gameObject().SetActive(false);
  Build();
  EXPECT_EQ(StaticVertices(), 0u);
  r->gameObject().SetActive(true);
  Build();
  EXPECT_EQ(StaticVertices(), kCubeVertices);
}

TEST_F(BatchingTest, CombiningAgainMovesRenderersToTheNewBatchAndDropsTheOld) {
  GameObject* city = world->CreateObject("City");
  Box({0, 0, 10}, red_, city);
  CombineStaticMeshes(*city);
  CombineStaticMeshes(*city);
  Build();
  RenderRegistry& registry = RenderRegistry::Of(world.world());
  ASSERT_EQ(registry.batches().size(), 1u);
  EXPECT_EQ(StaticVertices(), kCubeVertices);
}

TEST_F(BatchingTest, ACopyOfAStaticRendererIsDrawnOnItsOwn) {
  GameObject* city = world->CreateObject("City");
  MeshRenderer* original = Box({0, 0, 10}, red_, city);
  CombineStaticMeshes(*city);
  GameObject* copy = world->Instantiate(original->gameObject());
  EXPECT_EQ(copy->GetComponent<MeshRenderer>()->staticBatch(), nullptr);
  EXPECT_EQ(Build().instanceCount(), 1u);
}

TEST_F(BatchingTest, TheStaticBatchComponentCombinesBeforeTheFirstFrame) {
  GameObject* city = world->CreateObject("City");
  for (int i = 0; i < 3; ++i) Box({static_cast<float>(i), 0, 10}, red_, city);
  city->AddComponent<StaticBatch>();
  world.Frames(1);
  const DrawList& list = Build();
  EXPECT_EQ(list.instanceCount(), 0u);
  EXPECT_EQ(StaticVertices(), 3 * kCubeVertices);
}

}  // namespace
}  // namespace engine
