// Sound clips: 16-bit PCM at 44.1 kHz held in memory, mono or stereo.
//
// Clips are assets of kind "clip". The game makes every one of its sounds itself: the
// clip named NAME is rendered from the sound recipe content/sounds/NAME.json (see
// sound_recipe.h) the first time someone asks for it, and shared while anyone holds it.
// A recipe is read at load; while the game plays through a sound device its samples are
// then made at once on a worker thread, so that the first play of a sound does not stop
// the game's thread to synthesise it. Otherwise they are made only when something first
// reads them: headless runs and the silent back end never pay for the synthesis, and a
// clip's length is known without it.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "engine/script/reflection.h"

namespace engine {

class AudioClip final : public Asset {
 public:
  static constexpr std::string_view kAssetKind = "clip";
  /// Sample frames per second of every clip (and of the sound device).
  static constexpr int kFrequency = 44100;

  /// An empty mono clip.
  AudioClip() = default;
  /// A clip of interleaved samples; `channels` is 1 (mono) or 2 (stereo, left first) and
  /// the sample count must be a multiple of it.
  AudioClip(int channels, std::vector<std::int16_t> samples);
  /// A clip of `frames` sample frames whose samples `render` makes on first use; it must
  /// return exactly frames × channels of them.
  AudioClip(int channels, std::int64_t frames, std::function<std::vector<std::int16_t>()> render);

  std::string_view kind() const override { return kAssetKind; }

  /// 1 (mono) or 2 (stereo).
  int channels() const { return channels_; }
  /// Sample frames: one sample per channel each.
  std::int64_t frames() const { return frames_; }
  /// Length in seconds at 44.1 kHz.
  float length() const { return static_cast<float>(static_cast<double>(frames()) / kFrequency); }
  /// Interleaved samples, frames() × channels() of them; made on the first call from any
  /// thread (the sound device reads them from its own).
  const std::vector<std::int16_t>& samples() const;
  /// The samples are made: samples() returns without synthesising.
  bool ready() const { return ready_.load(std::memory_order_acquire); }
  /// Queues the synthesis of `clip`'s samples on the audio worker thread (one for all
  /// clips, in order of asking). A clip that goes before its turn is skipped.
  static void RenderAhead(const std::shared_ptr<const AudioClip>& clip);

  /// The clip `name`, rendered from content/sounds/NAME.json under the asset library's
  /// content root; null with `error` naming the file and field when it cannot be made.
  /// (The "clip" asset loader; use AssetLibrary::Load to share loaded clips.)
  static std::shared_ptr<AudioClip> LoadFromContent(std::string_view name, std::string& error);

 private:
  int channels_ = 1;
  std::int64_t frames_ = 0;
  mutable std::function<std::vector<std::int16_t>()> render_;
  mutable std::once_flag rendered_;
  mutable std::vector<std::int16_t> samples_;
  mutable std::atomic<bool> ready_{false};
};

}  // namespace engine
