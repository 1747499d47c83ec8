// limo: the game's one executable, windowed or headless.
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "apps/options.h"
#include "apps/prefs_command.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/store/store.h"

namespace {

std::unique_ptr<engine::Store> OpenStore(const std::string& savePath) {
  if (savePath == ":memory:") return engine::MakeMemoryStore();
  std::string error;
  auto store = engine::OpenSqliteStore(savePath.empty() ? engine::DefaultStorePath() : std::filesystem::path(savePath), &error);
  if (!store) {
    std::fprintf(stderr, "limo: cannot open the saved settings (%s); playing without saving\n", error.c_str());
    return engine::MakeMemoryStore();
  }
  return store;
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
  std::unique_ptr<engine::Store> store = OpenStore(options.savePath);
  engine::Prefs::Use(store.get());
  {
    engine::World world({.seed = options.seed, .store = store.get()});
    for (int frame = 0; options.frames < 0 || frame < options.frames; ++frame) {
      world.Step(1.0f / 60.0f);
      if (world.quitRequested()) break;
    }
    world.DispatchApplicationQuit();
  }
  engine::Prefs::Use(nullptr);
  return 0;
}
