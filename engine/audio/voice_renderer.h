// One clip played into a stereo 16-bit stream at 44.1 kHz, with pitch (by resampling),
// gain, pan and looping: the heart of the sound-device back end, kept apart from the
// device so that it can be tested without one.
#pragma once

#include <cstdint>
#include <memory>
#include <span>

#include "engine/audio/audio_backend.h"

namespace engine {

class VoiceRenderer {
 public:
  explicit VoiceRenderer(std::shared_ptr<const AudioClip> clip);

  /// Overwrites `stereo` (interleaved left/right, 2 samples a frame) with the next
  /// frames of the clip as `mix` says. The gain moves from the previous block's to
  /// `mix`'s across the block, so volume changes do not click. Returns false once a
  /// non-looping clip has ended; the rest of the block is then silent.
  bool Render(std::span<std::int16_t> stereo, const VoiceMix& mix);

  /// Frames into the clip (fractional while the pitch is not 1).
  double position() const { return position_; }
  bool finished() const { return finished_; }

 private:
  std::shared_ptr<const AudioClip> clip_;
  double position_ = 0.0;
  float left_ = 0.0f, right_ = 0.0f;  // per-ear gains reached at the end of the last block
  bool started_ = false;
  bool finished_ = false;
};

}  // namespace engine
