// limo: the game's one executable, windowed or headless.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "apps/benchmark.h"
#include "apps/options.h"
#include "apps/prefs_command.h"
#include "apps/soak.h"
#include "engine/app/app.h"
#include "engine/app/content_root.h"
#include "engine/core/assets.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/input/input_recording.h"
#include "engine/render/screenshot.h"
#include "engine/scene/content_check.h"
#include "engine/scene/scene_manager.h"
#include "engine/store/store.h"
#include "game/gameplay/autopilot.h"
#include "game/gameplay/kov_ingame_ui_control.h"
#include "game/gameplay/level_manager.h"
#include "game/gameplay/player_controller.h"
#include "game/gameplay/race_autopilot.h"
#include "game/gameplay/race_course.h"
#include "game/gameplay/race_ghost.h"
#include "game/gameplay/race_report.h"
#include "game/gameplay/run_report.h"
#include "game/gameplay/ui_manager.h"
#include "game/progress/coin_keys.h"
#include "game/progress/constants.h"
#include "game/progress/level_selection.h"
#include "game/progress/ui_controller.h"
#include "game/vehicle/display_settings.h"

namespace {

std::unique_ptr<engine::Store> OpenStore(const std::string& savePath) {
  if (savePath == ":memory:") return engine::MakeMemoryStore();
  std::string error;
  auto store = engine::OpenSqliteStore(
      savePath.empty() ? engine::DefaultStorePath() : std::filesystem::path(savePath), &error);
  if (!store) {
    std::fprintf(stderr, "limo: cannot open the saved settings (%s); playing without saving\n", error.c_str());
    return engine::MakeMemoryStore();
  }
  return store;
}

std::filesystem::path ContentRoot(const limo::Options& options) {
  return engine::FindContentRoot({.option = options.contentDir,
                                  .environment = std::getenv("LIMO_CONTENT"),
                                  .program = engine::RunningProgram(),
                                  .installedRelative = LIMO_INSTALLED_CONTENT,
                                  .builtIn = LIMO_CONTENT_DIR});
}

// What a recording was recorded on, as the run about to start sees it. A replay must
// match every entry; the frame lengths come with the recorded frames.
struct RunSetting {
  const char* key;
  std::string value;
  /// How the player changes it, for the message of a mismatch.
  const char* option;
};

// A race drives the coin shop's car, the career the vehicle selection's.
std::string_view VehicleKey(const std::string& scene) {
  return limo::coin_keys::RaceNumber(scene) > 0 ? limo::coin_keys::kVehicleIndex : std::string_view("SelectedVehicle");
}

std::vector<RunSetting> RunSettings(const std::string& scene, std::uint64_t seed, const engine::Store& store) {
  return {{"scene", scene, "--scene"},
          {"mode", limo::GameModeName(limo::Constants::gameMode), "--mode"},
          {"mission", std::to_string(limo::UIController::SelectedMissionMode), "--mission"},
          {"level", std::to_string(limo::UIController::SelectedLevel), "--level"},
          {"seed", std::to_string(seed), "--seed"},
          {"vehicle", std::to_string(store.GetInt(VehicleKey(scene), 0)), "limo prefs set SelectedVehicle int N"}};
}

// Reads the recording and takes from it what the command line left open (scene,
// mission, level, seed, size); false with a message when it cannot be read or was
// recorded on something else than this run.
bool PrepareReplay(limo::Options& options, engine::Store& store, engine::InputRecording& out) {
  std::string error;
  if (!engine::InputRecording::Load(options.replayPath, out, error)) {
    std::fprintf(stderr, "limo: %s\n", error.c_str());
    return false;
  }
  // A recorded mission or level outside the game's is a damaged file, not a run to start.
  auto number = [&](const char* key, int top, int& into) {
    const std::string v = out.RunInfo(key);
    if (v.empty()) return true;
    const int n = std::atoi(v.c_str());
    if (n < 1 || n > top || std::to_string(n) != v) {
      std::fprintf(stderr, "limo: the recording '%s' names %s '%s', which is not one from 1 to %d\n",
                   options.replayPath.c_str(), key, v.c_str(), top);
      return false;
    }
    into = n;
    return true;
  };
  if (options.scene.empty()) options.scene = out.RunInfo("scene");
  // Recordings made before the game mode was recorded are career runs.
  if (options.mode.empty()) {
    const std::string mode = out.RunInfo("mode");
    if (!mode.empty() && !limo::ParseGameMode(mode, limo::Constants::gameMode)) {
      std::fprintf(stderr, "limo: the recording '%s' names the mode '%s', which is neither career nor free\n",
                   options.replayPath.c_str(), mode.c_str());
      return false;
    }
  }
  if (options.mission == 0 && !number("mission", 3, limo::UIController::SelectedMissionMode)) return false;
  if (options.level == 0 && !number("level", 10, limo::UIController::SelectedLevel)) return false;
  if (!options.seedGiven && !out.RunInfo("seed").empty()) options.seed = std::strtoull(out.RunInfo("seed").c_str(), nullptr, 10);
  if (options.width == 0 && std::sscanf(out.RunInfo("size").c_str(), "%dx%d", &options.width, &options.height) != 2) {
    options.width = options.height = 0;
  }
  for (const RunSetting& now : RunSettings(options.scene, options.seed, store)) {
    std::string recorded = out.RunInfo(now.key);
    if (recorded.empty() && std::string_view(now.key) == "mode") recorded = limo::GameModeName(limo::GameMode::Career);
    if (recorded != now.value) {
      std::fprintf(stderr,
                   "limo: the recording '%s' was made with %s '%s', this run has %s '%s' (%s): "
                   "a replay must run on what it was recorded on\n",
                   options.replayPath.c_str(), now.key, recorded.c_str(), now.key, now.value.c_str(), now.option);
      return false;
    }
  }
  const std::string size = std::to_string(options.width) + "x" + std::to_string(options.height);
  if (const std::string recorded = out.RunInfo("size"); options.width > 0 && !recorded.empty() && recorded != size) {
    std::fprintf(stderr, "limo: the recording '%s' was made at size %s, this run has %s (--size)\n",
                 options.replayPath.c_str(), recorded.c_str(), size.c_str());
    return false;
  }
  return true;
}

// The vehicle the player drives: the chosen one of the level setup's CarsList, else the
// first active PlayerController's.
engine::GameObject* PlayerVehicle(engine::World& world) {
  if (const auto* setup = world.FindObjectOfType<limo::LevelManager>()) {
    const int index = setup->carIndex();
    if (index >= 0 && static_cast<std::size_t>(index) < setup->CarsList.size()) {
      engine::GameObject* car = setup->CarsList[static_cast<std::size_t>(index)].get();
      if (car != nullptr && car->activeInHierarchy() && car->GetComponent<limo::PlayerController>() != nullptr) {
        return car;
      }
    }
  }
  limo::PlayerController* player = world.FindObjectOfType<limo::PlayerController>();
  return player != nullptr ? &player->gameObject() : nullptr;
}

int Run(limo::Options options, const std::filesystem::path& content, engine::Store& store) {
  if (!options.mode.empty()) limo::ParseGameMode(options.mode, limo::Constants::gameMode);
  if (options.mission > 0) limo::UIController::SelectedMissionMode = options.mission;
  if (options.level > 0) limo::UIController::SelectedLevel = options.level;
  engine::InputRecording replay;
  const bool replaying = !options.replayPath.empty();
  if (replaying && !PrepareReplay(options, store, replay)) return 1;
  // A recording that could not be written would lose the whole run: find out first.
  if (!options.recordPath.empty() && !std::ofstream(options.recordPath, std::ios::app)) {
    std::fprintf(stderr, "limo: cannot write the input recording '%s'\n", options.recordPath.c_str());
    return 1;
  }
  // A career level chosen on the command line stands in for the level list, which is
  // where a first run unlocks level 1 of its mission mode: without it no level would
  // ever unlock the next.
  if (options.mission > 0 || options.level > 0 || replaying) limo::LevelSelection::Initialize();

  engine::AppOptions app;
  app.headless = options.headless;
  app.frames = options.frames;
  // A replay runs as long as its recording unless told otherwise.
  if (replaying && app.frames < 0) app.frames = static_cast<int>(replay.frames.size());
  app.seed = options.seed;
  app.screenshotPath = options.screenshotPath;
  // A screenshot asked for on the command line shows the view at the chosen scale, not
  // at one picked by how busy the machine was.
  app.autoRenderScale = options.screenshotPath.empty();
  // The window opens as the player left it; --fullscreen fills the display for this run.
  app.fullScreen = options.fullScreen || limo::DisplaySettings::fullScreen();
  app.vsync = limo::DisplaySettings::vsync();
  if (options.width > 0) {
    app.width = options.width;
    app.height = options.height;
  }
  app.store = &store;
  app.contentRoot = content.string();
  bool started = true;
  int status = 0;
  std::string scene = options.scene;
  std::vector<RunSetting> startSettings;
  // The autopilot rides on the player vehicle; a scene load (a restart of the level)
  // makes a new vehicle, which gets a new autopilot.
  engine::Ref<limo::Autopilot> autopilot;
  engine::Ref<limo::RaceAutopilot> racer;
  auto driveWithAutopilot = [&](engine::World& world) {
    if (autopilot || racer) return;
    // A race's car follows the course's racing line.
    if (const auto* course = world.FindObjectOfType<limo::RaceCourse>()) {
      if (engine::GameObject* car = course->car()) racer = car->AddComponent<limo::RaceAutopilot>();
      return;
    }
    if (engine::GameObject* car = PlayerVehicle(world)) {
      autopilot = car->GetComponent<limo::Autopilot>();
      if (!autopilot) autopilot = car->AddComponent<limo::Autopilot>();
    }
  };
  app.setup = [&](engine::World& world) {
    limo::DisplaySettings::Apply(options.fullScreen);
    auto& scenes = engine::SceneManager::Of(world);
    if (scene.empty() && scenes.index().size() > 0) scene = scenes.index().At(0)->name;
    if (scene.empty()) return;
    startSettings = RunSettings(scene, options.seed, store);
    std::string error;
    if (!scenes.LoadSceneNow(scene, error)) {
      std::fprintf(stderr, "limo: cannot start in scene '%s':\n%s\n", scene.c_str(), error.c_str());
      started = false;
      world.Quit();
      return;
    }
    if (options.autopilot && PlayerVehicle(world) == nullptr) {
      std::fprintf(stderr, "limo: --autopilot: the scene '%s' has no player vehicle (no active PlayerController)\n",
                   scene.c_str());
      started = false;
      world.Quit();
      return;
    }
    if (options.autopilot) driveWithAutopilot(world);
    engine::Input& input = engine::Input::Of(world);
    if (!options.recordPath.empty()) input.StartRecording();
    if (replaying) input.StartReplay(replay);
  };
  bool endShot = false;
  engine::Ref<limo::UIManager> ui;
  // A race's scene has no UI manager; its overlay is kept instead, so that each frame
  // does not search the whole scene for a UI manager again.
  engine::Ref<limo::Kov_IngameUiControl> race;
  std::unique_ptr<limo::Soak> soak;  // made once the starting scene is known
  app.afterFrame = [&](engine::World& world) {
    if (!started) return false;
    if (options.monkey && !soak) soak = std::make_unique<limo::Soak>(options.monkeySeed, scene);
    if (soak) soak->AfterFrame(world);
    if (options.autopilot) driveWithAutopilot(world);
    if (!options.untilEnd) return true;
    if (race && !race->gameObject().activeInHierarchy()) race = nullptr;
    if (!ui && !race) {
      ui = world.FindObjectOfType<limo::UIManager>();
      if (!ui) race = limo::RaceOverlay(world);
    }
    if (race ? !limo::RaceHasEnded(*race) : !limo::RunHasEnded(world, ui.get())) return true;
    // A run stopped at its end screen draws its screenshot in one more frame.
    if (!options.screenshotPath.empty() && !endShot) {
      engine::Screenshot::Capture(options.screenshotPath);
      endShot = true;
      return true;
    }
    return false;
  };
  app.finish = [&](engine::World& world) {
    if (!started) return;
    if (soak) std::printf("%s\n", soak->Report().c_str());
    if (!options.recordPath.empty()) {
      engine::InputRecording recording = engine::Input::Of(world).StopRecording();
      for (const RunSetting& setting : startSettings) {
        recording.SetRunInfo(setting.key, setting.value);
      }
      recording.SetRunInfo("size", std::to_string(engine::Screen::width()) + "x" + std::to_string(engine::Screen::height()));
      recording.SetRunInfo("clock", options.headless ? "headless" : "window");
      std::string error;
      if (!recording.Save(options.recordPath, error)) {
        std::fprintf(stderr, "limo: %s\n", error.c_str());
        status = 1;
      }
    }
    if (options.autopilot || options.untilEnd || replaying || !options.recordPath.empty()) {
      std::printf("%s\n", limo::EndStateJson(world).c_str());
      std::fflush(stdout);
    }
  };
  int code = engine::RunGame(app);
  if (!started) return 1;
  return code != 0 ? code : status;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  if (!args.empty() && args[0] == "prefs") {
    return RunPrefsCommand(std::vector<std::string>(args.begin() + 1, args.end()), std::cout, std::cerr);
  }
  limo::Options options;
  std::string error;
  if (!limo::ParseOptions(args, options, error)) {
    std::fprintf(stderr, "limo: %s\n%s", error.c_str(), limo::kUsage);
    return 2;
  }
  if (options.showVersion) {
    std::printf("limo %s\n", LIMO_VERSION);
    return 0;
  }
  if (options.showHelp) {
    std::printf("%s", limo::HelpText().c_str());
    return 0;
  }
  std::filesystem::path content = ContentRoot(options);
  engine::AssetLibrary::Get().SetContentRoot(content);
  if (options.checkContent) return engine::CheckContent(content, std::cout);
  if (options.benchmark) {
    return limo::RunBenchmark(content.string(), options.frames > 0 ? options.frames : limo::kBenchmarkFramesPerLeg,
                              options.width, options.height);
  }

  std::unique_ptr<engine::Store> store = OpenStore(options.savePath);
  // The races' best-run ghosts live beside the saved settings (none for a store in memory).
  if (options.savePath != ":memory:") {
    const std::filesystem::path save = options.savePath.empty() ? engine::DefaultStorePath() : std::filesystem::path(options.savePath);
    limo::RaceGhost::folder = save.parent_path() / "ghosts";
  }
  engine::Prefs::Use(store.get());
  int status = Run(options, content, *store);
  engine::Prefs::Use(nullptr);
  return status;
}
