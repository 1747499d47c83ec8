// Frame cost of drawing:
//   - CityFrame: a city of 2,000 static buildings and 100 moving cars (a body, a cabin
//     and four wheels each) at 1280 × 720, seen from a chase camera at street level,
//     with and without batching;
//   - GameplayFrame: the real gameplay scene at 1280 × 720 and full resolution, career
//     level 1 and level 10 of a mission mode (1 day, 2 night, 3 rain), the autopilot
//     driving its first ten seconds; the median and 99th-percentile frame (drawn to
//     the end with glFinish), the draws per frame, median and most, and the median
//     triangles per frame;
//   - HudFrame: the same scene's level 1 with its cameras off, so that the frame is the
//     driving screen's canvas alone over a cleared target.
// Each reports `cpu_ms`: CPU time of the whole process (the rasteriser's threads with
// it) per frame, which a busy host moves less than the wall time.
// Runs on whatever OpenGL the machine has: under Xvfb or without a display that is
// Mesa's software renderer (llvmpipe); for two cores, LP_NUM_THREADS=2 taskset -c A,B.
//
//   xvfb-run -a -s "-screen 0 1280x720x24" limo_bench --benchmark_filter='City|GameplayFrame'
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include <time.h>

#include "bench/gameplay_run.h"
#include "bench/window_frames.h"
#include "engine/core/assets.h"
#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_settings.h"
#include "engine/render/renderer.h"
#include "engine/render/skybox.h"
#include "engine/render/static_mesh_batch.h"

namespace {

using engine::Vec3;

constexpr int kBuildings = 2000;
constexpr int kCars = 100;
constexpr int kGrid = 45;             // buildings per row of the city's grid
constexpr float kBlock = 20.0f;       // metres from one building's centre to the next
constexpr float kStreetOffset = 10.0f;  // a street runs between two rows of buildings

// Drives along its street and wraps round at the end of the city.
class BenchCar : public engine::Behaviour {
  LIMO_COMPONENT(BenchCar, engine::Behaviour);

 public:
  float speed = 12.0f;
  void Update() override {
    Vec3 p = transform().position();
    p.z += speed * world()->time().deltaTime;
    if (p.z > kGrid * kBlock * 0.5f) p.z -= kGrid * kBlock;
    transform().SetPosition(p);
  }
};
LIMO_REGISTER(BenchCar)
void BenchCar::Reflect(engine::TypeBuilder<BenchCar>&) {}

void AddPart(engine::World& world, engine::GameObject* parent, engine::PrimitiveShape shape, Vec3 position, Vec3 scale,
             const std::shared_ptr<engine::Material>& material, Vec3 euler = {}) {
  engine::GameObject* o = world.CreateObject("Part", parent);
  o->transform().SetLocalPosition(position);
  o->transform().SetLocalScale(scale);
  o->transform().SetLocalEulerAngles(euler);
  auto* r = o->AddComponent<engine::MeshRenderer>();
  r->shape = shape;
  r->material = material;
}

void BuildCity(engine::World& world, bool batching) {
  engine::GameObject* eye = world.CreateObject("Main Camera");
  eye->tag = "MainCamera";
  eye->transform().SetPosition({kStreetOffset, 3.0f, -200.0f});
  eye->transform().SetEulerAngles({8, 0, 0});
  auto* camera = eye->AddComponent<engine::Camera>();
  camera->farClipPlane = 600;
  std::string error;
  auto sky = engine::AssetLibrary::Get().Load<engine::Material>("SkySunny", error);
  if (!sky) sky = std::make_shared<engine::Material>();
  eye->AddComponent<engine::Skybox>()->material = sky;
  engine::RenderSettings& settings = engine::RenderSettings::Of(world);
  settings.fog = true;
  settings.fogMode = engine::FogMode::Linear;
  settings.fogStartDistance = 150;
  settings.fogEndDistance = 550;
  settings.fogColor = sky->skyHorizon;
  world.CreateObject("Sun")->AddComponent<engine::Light>()->transform().SetEulerAngles({50, -30, 0});

  engine::GameObject* city = world.CreateObject("City");
  const auto asphalt = engine::Material::Solid({0.25f, 0.25f, 0.27f}, "Asphalt");
  AddPart(world, city, engine::PrimitiveShape::Plane, {0, 0, 0}, {kGrid * kBlock / 10, 1, kGrid * kBlock / 10}, asphalt);
  const std::shared_ptr<engine::Material> walls[] = {engine::Material::Solid({0.7f, 0.65f, 0.6f}, "Sandstone"),
                                                     engine::Material::Solid({0.5f, 0.55f, 0.65f}, "Glass"),
                                                     engine::Material::Solid({0.6f, 0.35f, 0.3f}, "Brick"),
                                                     engine::Material::Solid({0.8f, 0.8f, 0.75f}, "Plaster")};
  for (int i = 0; i < kBuildings; ++i) {
    float x = static_cast<float>(i % kGrid - kGrid / 2) * kBlock, z = static_cast<float>(i / kGrid - kGrid / 2) * kBlock;
    float height = 8.0f + static_cast<float>((i * 7919) % 33);
    AddPart(world, city, engine::PrimitiveShape::Cube, {x, height * 0.5f, z}, {12, height, 12}, walls[i % 4]);
  }
  if (batching) engine::CombineStaticMeshes(*city);

  const std::shared_ptr<engine::Material> paints[] = {engine::Material::Solid({0.8f, 0.1f, 0.1f}, "Red"),
                                                      engine::Material::Solid({0.1f, 0.2f, 0.7f}, "Blue"),
                                                      engine::Material::Solid({0.9f, 0.8f, 0.1f}, "Yellow")};
  const auto tyre = engine::Material::Solid({0.05f, 0.05f, 0.05f}, "Tyre");
  for (int i = 0; i < kCars; ++i) {
    engine::GameObject* car = world.CreateObject("Car");
    car->transform().SetPosition({static_cast<float>(i % 10 - 5) * kBlock + kStreetOffset, 0,
                                  static_cast<float>(i / 10) * 40.0f - 180.0f});
    car->AddComponent<BenchCar>()->speed = 8.0f + static_cast<float>(i % 7);
    AddPart(world, car, engine::PrimitiveShape::Cube, {0, 0.7f, 0}, {1.8f, 0.8f, 4.2f}, paints[i % 3]);
    AddPart(world, car, engine::PrimitiveShape::Cube, {0, 1.35f, -0.3f}, {1.6f, 0.6f, 2.0f}, paints[i % 3]);
    for (int w = 0; w < 4; ++w) {
      Vec3 at{w % 2 ? 0.9f : -0.9f, 0.35f, w < 2 ? 1.4f : -1.4f};
      AddPart(world, car, engine::PrimitiveShape::Cylinder, at, {0.7f, 0.15f, 0.7f}, tyre, {0, 0, 90});
    }
  }
}

void BM_CityFrame(benchmark::State& state) {
  const bool batching = state.range(0) != 0;
  limo::bench::BenchWindow window(state);
  if (!window.ok()) return;
  engine::World world;
  auto& renderer = world.AddSystem<engine::Renderer>(engine::RendererOptions{.batching = batching});
  BuildCity(world, batching);
  window.TimeFrames(state, world, renderer);
}
BENCHMARK(BM_CityFrame)->ArgName("batching")->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);

template <typename T>
T Percentile(std::vector<T> values, double share) {
  if (values.empty()) return T{};
  auto at = static_cast<std::size_t>(share * static_cast<double>(values.size() - 1) + 0.5);
  std::nth_element(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(at), values.end());
  return values[at];
}

// CPU time of every thread of the process so far, milliseconds.
double ProcessCpuMilliseconds() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

// Times the gameplay scene's frames at level `level` of mission mode `mission`, with
// the 3D view drawn or (`cameras` false) the canvas alone.
void TimeGameplayFrames(benchmark::State& state, int level, int mission, bool cameras) {
  limo::bench::BenchWindow window(state);
  if (!window.ok()) return;
  auto store = engine::MakeMemoryStore();
  limo::bench::GameplayRun run(level, *store, mission);
  // A returning player: the steering choice offered on the very first play is not up.
  engine::Prefs::SetInt("ControlsPopUpOnceShow", 1);
  // Full resolution, whatever the frames cost.
  const bool autoScale = engine::Screen::autoRenderScale();
  engine::Screen::SetRenderScale(1);
  engine::Screen::SetAutoRenderScale(false);
  auto& renderer = run.world().AddSystem<engine::Renderer>();
  std::string error;
  if (!renderer.ok() || !run.Load(error)) {
    state.SkipWithError(renderer.ok() ? error.c_str() : "no renderer");
    return;
  }
  if (!cameras) {
    for (engine::Camera* camera : engine::Camera::AllCameras(run.world())) camera->SetEnabled(false);
  }
  std::vector<double> milliseconds;
  std::vector<int> draws, triangles;
  const double cpuStart = ProcessCpuMilliseconds();
  window.TimeFrames(state, run.world(), renderer, [&](double ms) {
    milliseconds.push_back(ms);
    draws.push_back(renderer.stats().drawCalls);
    triangles.push_back(renderer.stats().triangles);
  });
  const double cpu = ProcessCpuMilliseconds() - cpuStart;
  engine::Screen::SetAutoRenderScale(autoScale);
  state.counters["cpu_ms"] = milliseconds.empty() ? 0 : cpu / static_cast<double>(milliseconds.size());
  state.counters["median_ms"] = Percentile(milliseconds, 0.5);
  state.counters["p99_ms"] = Percentile(milliseconds, 0.99);
  state.counters["draws_median"] = Percentile(draws, 0.5);
  state.counters["draws_max"] = draws.empty() ? 0 : *std::max_element(draws.begin(), draws.end());
  state.counters["triangles_median"] = Percentile(triangles, 0.5);
}
void BM_GameplayFrame(benchmark::State& state) {
  TimeGameplayFrames(state, static_cast<int>(state.range(0)), static_cast<int>(state.range(1)), true);
}
// A fixed number of frames, so that every run times the same drive.
BENCHMARK(BM_GameplayFrame)
    ->ArgNames({"level", "mission"})
    ->Args({1, 1})
    ->Args({10, 1})
    ->Args({4, 2})
    ->Args({7, 3})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(600);

void BM_HudFrame(benchmark::State& state) { TimeGameplayFrames(state, 1, 1, false); }
BENCHMARK(BM_HudFrame)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(600);

}  // namespace
