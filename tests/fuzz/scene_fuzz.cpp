// Feeds arbitrary bytes to the scene loader, as a scene file and as a template file:
// whatever the input, the loader reports problems and neither crashes, hangs nor leaks.
// Objects that load are copied too, since every template placement is a copy.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/assets.h"
#include "engine/core/curve.h"
#include "engine/core/log.h"
#include "engine/scene/scene_build.h"
#include "engine/scene/template_library.h"
#include "engine/script/binding.h"

namespace {

enum class FuzzMode { Off, On, Auto };

// An asset with no data, enough for a clip field to point at. Its kind string must equal the one
// LLVMFuzzerInitialize registers, or the two no longer name the same kind.
class FuzzClip final : public engine::Asset {
 public:
  static constexpr std::string_view kAssetKind = "fuzzclip";
  std::string_view kind() const override { return kAssetKind; }
};

// FuzzProbe holds this both as a single field and as a vector element, so nested objects and lists
// of them go through the same VisitFields.
struct FuzzRecord {
  float weight = 0;
  std::vector<engine::Ref<engine::GameObject>> targets;
  void VisitFields(engine::FieldVisitor& v) {
    engine::VisitField(v, "weight", weight);
    engine::VisitField(v, "targets", targets);
  }
};

}  // namespace

template <>
struct engine::EnumNames<FuzzMode> {
  // The names stand in the enumerators' order: index 1, "On", goes with FuzzMode::On. A new mode
  // needs its name at the matching position.
  static constexpr std::string_view names[] = {"Off", "On", "Auto"};
};

namespace {

// A component with a field of every kind the loader reads.
class FuzzProbe : public engine::Behaviour {
  LIMO_COMPONENT(FuzzProbe, engine::Behaviour);

 public:
  int count = 0;
  float speed = 0;
  bool flag = false;
  std::string label;
  engine::Vec2 size;
  engine::Vec3 offset;
  engine::Quat turn;
  engine::Color tint;
  FuzzMode mode = FuzzMode::Off;
  std::vector<int> numbers;
  std::vector<bool> switches;
  FuzzRecord record;
  std::vector<FuzzRecord> records;
  engine::Curve curve;
  engine::Ref<engine::GameObject> target;
  engine::Ref<FuzzProbe> peer;
  std::shared_ptr<FuzzClip> clip;
  std::vector<engine::MethodBinding> onClick;

  // Ping takes no argument and SetCount takes an int, which gives the bindings in onClick a method
  // of either shape to name.
  void Ping() {}
  void SetCount(int c) { count = c; }
};

LIMO_REGISTER(FuzzProbe)
void FuzzProbe::Reflect(engine::TypeBuilder<FuzzProbe>& t) {
  t.Field("count", &FuzzProbe::count)
      .Field("speed", &FuzzProbe::speed)
      .Field("flag", &FuzzProbe::flag)
      .Field("label", &FuzzProbe::label)
      .Field("size", &FuzzProbe::size)
      .Field("offset", &FuzzProbe::offset)
      .Field("turn", &FuzzProbe::turn)
      .Field("tint", &FuzzProbe::tint)
      .Field("mode", &FuzzProbe::mode)
      .Field("numbers", &FuzzProbe::numbers)
      .Field("switches", &FuzzProbe::switches)
      .Field("record", &FuzzProbe::record)
      .Field("records", &FuzzProbe::records)
      .Field("curve", &FuzzProbe::curve)
      .Field("target", &FuzzProbe::target)
      .Field("peer", &FuzzProbe::peer)
      .Field("clip", &FuzzProbe::clip)
      .Field("onClick", &FuzzProbe::onClick)
      .Method("Ping", &FuzzProbe::Ping)
      .Method("SetCount", &FuzzProbe::SetCount);
}

// Built on the first call and kept for the whole process, so the library is not constructed again
// for each input.
engine::TemplateLibrary& ContentTemplates() {
  static engine::TemplateLibrary library(std::filesystem::path(LIMO_SOURCE_DIR) / "content" / "templates");
  return library;
}

// Reads the same bytes in both roles. The scene pass has to come first, because the template pass
// moves the text away.
void Load(std::string text) {
  engine::SceneBuild scene(ContentTemplates(), "fuzz.json", text);
  if (scene.Run()) {
    for (const auto& root : scene.TakeRoots()) root->Clone();
  }
  // A new library for each call keeps one input's template from being found by the next.
  engine::TemplateLibrary local;
  local.AddSource("Fuzz", std::move(text));
  // The prototype is null when the lookup yields no usable template, and then there is nothing to
  // copy.
  if (engine::GameObject* prototype = local.Find("Fuzz").prototype) prototype->Clone();
}

}  // namespace

// libFuzzer calls this once before the first input, so the clip kind is registered by the time
// Load runs.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
  engine::AssetLibrary::Get().RegisterKind(
      "fuzzclip", [](std::string_view name, std::string& error) -> std::shared_ptr<engine::Asset> {
        // Gives the fuzzer both outcomes: "beep" yields a clip, "xbeep" an error and null. The
        // empty test must stay first, since front() needs at least one character.
        if (name.empty() || name.front() == 'x') {
          error = "no such clip";
          return nullptr;
        }
        return std::make_shared<FuzzClip>();
      });
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  engine::LogCapture quiet;  // copies of odd components log; the fuzzer's output stays readable
  // The explicit size keeps zero bytes inside the input; they do not end the text early.
  Load(std::string(reinterpret_cast<const char*>(data), size));
  return 0;
}
