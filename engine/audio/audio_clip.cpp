#include "engine/audio/audio_clip.h"

#include <cassert>

#include "engine/audio/sound_recipe.h"
#include "engine/core/assets.h"

namespace engine {

AudioClip::AudioClip(int channels, std::vector<std::int16_t> samples)
    : channels_(channels), samples_(std::move(samples)) {
  assert((channels == 1 || channels == 2) && "a clip is mono or stereo");
  assert(samples_.size() % static_cast<std::size_t>(channels) == 0 && "a clip holds whole frames");
  frames_ = static_cast<std::int64_t>(samples_.size()) / channels_;
}

AudioClip::AudioClip(int channels, std::int64_t frames, std::function<std::vector<std::int16_t>()> render)
    : channels_(channels), frames_(frames), render_(std::move(render)) {
  assert((channels == 1 || channels == 2) && "a clip is mono or stereo");
  assert(frames >= 0 && render_ && "a clip renders a whole number of frames");
}

const std::vector<std::int16_t>& AudioClip::samples() const {
  std::call_once(rendered_, [this] {
    if (!render_) return;
    samples_ = render_();
    render_ = nullptr;
    // The recipe's frame count is what callers were told; hold to it.
    samples_.resize(static_cast<std::size_t>(frames_ * channels_), 0);
  });
  return samples_;
}

std::shared_ptr<AudioClip> AudioClip::LoadFromContent(std::string_view name, std::string& error) {
  std::string refused;
  std::filesystem::path file = ResolveContentFile(AssetLibrary::Get().contentRoot(), "sounds", name, ".json", refused);
  if (file.empty()) {
    error = "sound '" + std::string(name) + "': " + refused;
    return nullptr;
  }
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
