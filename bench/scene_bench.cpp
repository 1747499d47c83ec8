// Loading a generated city of 20,000 objects in its file, most of them placements of four
// templates: the whole load, the JSON parse alone (the rest is building), and the peak
// heap of a load. Then the real gameplay scene, loaded until its first frame has run.
//
//   limo_bench --benchmark_filter=Scene
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <chrono>
#include <string>

#include "bench/gameplay_run.h"
#include "engine/scene/json_document.h"
#include "engine/scene/scene_build.h"
#include "engine/scene/template_library.h"

namespace {

class BenchProbe : public engine::Behaviour {
  LIMO_COMPONENT(BenchProbe, engine::Behaviour);

 public:
  float speed = 0;
  engine::Vec3 offset;
  std::string label;
  engine::Ref<engine::GameObject> target;
};

LIMO_REGISTER(BenchProbe)
void BenchProbe::Reflect(engine::TypeBuilder<BenchProbe>& t) {
  t.Field("speed", &BenchProbe::speed)
      .Field("offset", &BenchProbe::offset)
      .Field("label", &BenchProbe::label)
      .Field("target", &BenchProbe::target);
}

constexpr int kObjectsInFile = 20000;
constexpr int kPerBlock = 100;

void AddTemplates(engine::TemplateLibrary& templates) {
  templates.AddSource("House", R"({"components": [{"type": "BenchProbe", "label": "house"}],
    "children": [{"name": "Door", "position": [0, 0, 2], "components": [{"type": "BenchProbe"}]},
                 {"name": "Roof", "position": [0, 4, 0]}]})");
  templates.AddSource("Tree", R"({"components": [{"type": "BenchProbe", "speed": 0}]})");
  templates.AddSource("Car", R"({"components": [{"type": "BenchProbe", "target": {"ref": "Car/Body"}}],
    "children": [{"name": "Body", "children": [{"name": "Lights"}]}]})");
  templates.AddSource("Lamp", R"({"tag": "Lamp", "children": [{"name": "Bulb", "position": [0, 5, 0]}]})");
}

// Blocks of placements; one object in ten is a plain object, a car in ten has overrides.
std::string CityScene() {
  static const char* kTemplates[] = {"House", "Tree", "Car", "Lamp"};
  std::string out = "{\"objects\": [{\"name\": \"City\", \"children\": [\n";
  int made = 0;
  for (int block = 0; made < kObjectsInFile; ++block) {
    out += block == 0 ? "" : ",\n";
    out += "{\"name\": \"Block " + std::to_string(block) + "\", \"children\": [\n";
    ++made;
    for (int i = 0; i < kPerBlock - 1 && made < kObjectsInFile; ++i, ++made) {
      out += i == 0 ? "  " : ",\n  ";
      std::string position = std::string("[").append(std::to_string(i * 3)).append(", 0, ");
      position.append(std::to_string(block * 10)).append("]");
      if (i % 10 == 9) {
        out += "{\"name\": \"Sign " + std::to_string(i) + "\", \"position\": " + position +
               ", \"components\": [{\"type\": \"BenchProbe\", \"label\": \"sign\", \"offset\": [0, 1, 0]}]}";
        continue;
      }
      const char* t = kTemplates[i % 4];
      out += "{\"template\": \"" + std::string(t) + "\", \"name\": \"" + t + " " + std::to_string(i) +
             "\", \"position\": " + position + ", \"rotation\": [0, " + std::to_string(i * 7 % 360) + ", 0]";
      if (i % 4 == 2 && i % 3 == 0) {
        out += ", \"BenchProbe\": {\"speed\": 12}, \"overrides\": {\"Body/Lights\": {\"active\": false}}";
      }
      out += "}";
    }
    out += "]}";
  }
  out += "]}]}";
  return out;
}

const std::string& City() {
  static const std::string text = CityScene();
  return text;
}

std::size_t HeapInUse() {
  struct mallinfo2 info = mallinfo2();
  return info.uordblks + info.hblkhd;
}

std::size_t CountObjects(const engine::GameObject& o) {
  std::size_t n = 1;
  for (std::size_t i = 0; i < o.childCount(); ++i) n += CountObjects(*o.child(i));
  return n;
}

void BM_SceneLoadCity(benchmark::State& state) {
  engine::TemplateLibrary templates;
  AddTemplates(templates);
  std::size_t objects = 0;
  for (auto _ : state) {
    engine::SceneBuild build(templates, "city.json", City());
    if (!build.Run()) state.SkipWithError(build.problems().front().ToString().c_str());
    auto roots = build.TakeRoots();
    state.PauseTiming();
    objects = CountObjects(*roots.front());
    roots.clear();
    state.ResumeTiming();
  }
  state.counters["objects_in_file"] = kObjectsInFile;
  state.counters["objects_built"] = static_cast<double>(objects);
  state.counters["file_MB"] = static_cast<double>(City().size()) / 1e6;
}
BENCHMARK(BM_SceneLoadCity)->Unit(benchmark::kMillisecond);

void BM_SceneParseCityJson(benchmark::State& state) {
  for (auto _ : state) {
    engine::JsonDocument doc(City());
    benchmark::DoNotOptimize(doc.ok());
  }
}
BENCHMARK(BM_SceneParseCityJson)->Unit(benchmark::kMillisecond);

// The heap held at the worst moment of a load (sampled between steps of the build): the
// parsed document and the objects built from it are both alive until the fields are read.
void BM_SceneLoadCityPeakHeap(benchmark::State& state) {
  engine::TemplateLibrary templates;
  AddTemplates(templates);
  std::size_t peak = 0;
  std::size_t kept = 0;
  for (auto _ : state) {
    std::size_t before = HeapInUse();
    engine::SceneBuild build(templates, "city.json", City());
    while (!build.Step(500)) peak = std::max(peak, HeapInUse() - before);
    auto roots = build.TakeRoots();
    kept = HeapInUse() - before;
  }
  state.counters["peak_heap_MB"] = static_cast<double>(peak) / 1e6;
  state.counters["scene_heap_MB"] = static_cast<double>(kept) / 1e6;
}
BENCHMARK(BM_SceneLoadCityPeakHeap)->Unit(benchmark::kMillisecond)->Iterations(1);

// "GamePlaynew" with career level 10 picked: from the start of the load until its first
// frame has run (headless, so without drawing). The first load of the process also fills
// the template and asset caches: `first_ms` is that one, made before the timed loads.
// Seconds the load took, or a negative value with `error`.
double LoadGamePlaynewToFirstFrame(std::string& error) {
  auto store = engine::MakeMemoryStore();
  limo::bench::GameplayRun run(10, *store);
  const auto start = std::chrono::steady_clock::now();
  if (!run.Load(error)) return -1;
  run.world().Step(1.0f / 60.0f);
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void BM_SceneLoadGamePlaynew(benchmark::State& state) {
  std::string error;
  const double first = LoadGamePlaynewToFirstFrame(error);
  for (auto _ : state) {
    const double took = LoadGamePlaynewToFirstFrame(error);
    if (took < 0) {
      state.SkipWithError(error.c_str());
      return;
    }
    state.SetIterationTime(took);
  }
  state.counters["first_ms"] = first * 1e3;
}
BENCHMARK(BM_SceneLoadGamePlaynew)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(8);

}  // namespace
