// limo: the game's one executable, windowed or headless.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "apps/options.h"
#include "engine/core/log.h"
#include "engine/core/world.h"

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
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
  engine::World world({.seed = options.seed});
  for (int frame = 0; options.frames < 0 || frame < options.frames; ++frame) {
    world.Step(1.0f / 60.0f);
    if (world.quitRequested()) break;
  }
  world.DispatchApplicationQuit();
  return 0;
}
