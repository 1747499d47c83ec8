// limo: the game's one executable, windowed or headless.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "apps/options.h"
#include "apps/prefs_command.h"
#include "engine/app/app.h"
#include "engine/core/assets.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/scene/content_check.h"
#include "engine/scene/scene_manager.h"
#include "engine/store/store.h"
#include "game/progress/ui_controller.h"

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

// --content, else $LIMO_CONTENT, else the content folder of the source tree it was built from.
std::filesystem::path ContentRoot(const limo::Options& options) {
  if (!options.contentDir.empty()) return options.contentDir;
  if (const char* env = std::getenv("LIMO_CONTENT"); env != nullptr && *env != '\0') return env;
  return LIMO_CONTENT_DIR;
}

int Run(const limo::Options& options, const std::filesystem::path& content, engine::Store& store) {
  if (options.mission > 0) limo::UIController::SelectedMissionMode = options.mission;
  if (options.level > 0) limo::UIController::SelectedLevel = options.level;

  engine::AppOptions app;
  app.headless = options.headless;
  app.frames = options.frames;
  app.seed = options.seed;
  app.screenshotPath = options.screenshotPath;
  app.fullScreen = options.fullScreen;
  if (options.width > 0) {
    app.width = options.width;
    app.height = options.height;
  }
  app.store = &store;
  app.contentRoot = content.string();
  bool started = true;
  app.setup = [&](engine::World& world) {
    auto& scenes = engine::SceneManager::Of(world);
    std::string first = options.scene;
    if (first.empty() && scenes.index().size() > 0) first = scenes.index().At(0)->name;
    if (first.empty()) return;
    std::string error;
    if (!scenes.LoadSceneNow(first, error)) {
      std::fprintf(stderr, "limo: cannot start in scene '%s':\n%s\n", first.c_str(), error.c_str());
      started = false;
      world.Quit();
    }
  };
  int status = engine::RunGame(app);
  return started ? status : 1;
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
    std::printf("%s", limo::kUsage);
    return 0;
  }
  std::filesystem::path content = ContentRoot(options);
  engine::AssetLibrary::Get().SetContentRoot(content);
  if (options.checkContent) return engine::CheckContent(content, std::cout);

  std::unique_ptr<engine::Store> store = OpenStore(options.savePath);
  engine::Prefs::Use(store.get());
  int status = Run(options, content, *store);
  engine::Prefs::Use(nullptr);
  return status;
}
