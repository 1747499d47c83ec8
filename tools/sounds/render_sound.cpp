// Renders the game's sound recipes to WAV files, to listen to them outside the game.
//
//   limo_render_sound NAME OUT.wav        content/sounds/NAME.json
//   limo_render_sound RECIPE.json OUT.wav a recipe file anywhere
//   limo_render_sound --all DIR           every recipe in content/sounds, as DIR/NAME.wav
#include <cstdio>
#include <filesystem>
#include <string>

#include "engine/audio/audio_clip.h"
#include "engine/audio/sound_recipe.h"
#include "engine/audio/wav_file.h"

namespace {

constexpr const char* kUsage =
    "usage: limo_render_sound NAME|RECIPE.json OUT.wav\n"
    "       limo_render_sound --all DIR\n";

bool Render(const std::filesystem::path& recipe, const std::filesystem::path& out) {
  std::string error;
  auto clip = engine::RenderSoundRecipeFile(recipe, error);
  if (!clip || !engine::WriteWavFile(*clip, out, error)) {
    std::fprintf(stderr, "limo_render_sound: %s\n", error.c_str());
    return false;
  }
  std::printf("%s: %.2f s, %s\n", out.string().c_str(), clip->length(), clip->channels() == 2 ? "stereo" : "mono");
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fputs(kUsage, stderr);
    return 2;
  }
  const std::filesystem::path sounds = std::filesystem::path(LIMO_CONTENT_DIR) / "sounds";
  const std::string first = argv[1];
  if (first == "--all") {
    std::filesystem::path dir = argv[2];
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    bool ok = true;
    for (const auto& entry : std::filesystem::directory_iterator(sounds)) {
      if (entry.path().extension() != ".json") continue;
      ok = Render(entry.path(), dir / (entry.path().stem().string() + ".wav")) && ok;
    }
    return ok ? 0 : 1;
  }
  std::filesystem::path recipe = first.ends_with(".json") ? std::filesystem::path(first) : sounds / (first + ".json");
  return Render(recipe, argv[2]) ? 0 : 1;
}
