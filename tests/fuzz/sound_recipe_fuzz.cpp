// Feeds arbitrary bytes to the sound-recipe reader: a bad recipe is an error naming what
// is wrong, never a crash, and a recipe it accepts renders within its limits.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/audio/audio_clip.h"
#include "engine/audio/sound_recipe.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  std::string error;
  if (auto clip = engine::RenderSoundRecipe(text, "fuzz.json", error)) clip->samples();
  return 0;
}
