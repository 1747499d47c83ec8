#include "engine/audio/audio_clip.h"

#include <cassert>

#include "engine/audio/sound_recipe.h"
#include "engine/core/assets.h"

namespace engine {

AudioClip::AudioClip(int channels, std::vector<std::int16_t> samples)
    : channels_(channels), samples_(std::move(samples)) {
  assert((channels == 1 || channels == 2) && "a clip is mono or stereo");
  assert(samples_.size() % static_cast<std::size_t>(channels) == 0 && "a clip holds whole frames");
}

std::shared_ptr<AudioClip> AudioClip::LoadFromContent(std::string_view name, std::string& error) {
  std::filesystem::path file = AssetLibrary::Get().contentRoot() / "sounds" / (std::string(name) + ".json");
  return RenderSoundRecipeFile(file, error);
}

namespace {

[[maybe_unused]] const bool registered = [] {
  AssetLibrary::Get().RegisterKind(std::string(AudioClip::kAssetKind),
                                   [](std::string_view name, std::string& error) -> std::shared_ptr<Asset> {
                                     return AudioClip::LoadFromContent(name, error);
                                   });
  return true;
}();

}  // namespace

}  // namespace engine
