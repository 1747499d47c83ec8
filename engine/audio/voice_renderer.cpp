/*
 * Resamples one clip into interleaved stereo, block by block. Each Render call turns the mix into
 * two target gains; then, frame by frame, it checks for the clip's end, interpolates between two
 * clip frames, scales and rounds. The position and the last gains carry over between calls so that
 * successive blocks join up, and a finished voice stays silent even if a later mix asks for
 * looping.
 */
#include "engine/audio/voice_renderer.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/audio_clip.h"

namespace engine {

VoiceRenderer::VoiceRenderer(std::shared_ptr<const AudioClip> clip) : clip_(std::move(clip)) {}

bool VoiceRenderer::Render(std::span<std::int16_t> stereo, const VoiceMix& mix) {
  const std::size_t frames = stereo.size() / 2;
  const float gain = std::clamp(mix.gain, 0.0f, 1.0f);
  // Pan only lowers the far ear: gain 0.5 with pan 0.5 gives 0.25 left and 0.5 right.
  const float targetLeft = gain * std::min(1.0f, 1.0f - mix.pan);
  const float targetRight = gain * std::min(1.0f, 1.0f + mix.pan);
  if (!started_) {
    left_ = targetLeft;
    right_ = targetRight;
    started_ = true;
  }
  const std::int64_t length = clip_ ? clip_->frames() : 0;
  // Must come before the loop: it keeps fmod from a zero length and sample() from a null pointer.
  if (length == 0) finished_ = true;
  const int channels = clip_ ? clip_->channels() : 1;
  const std::int16_t* samples = clip_ ? clip_->samples().data() : nullptr;
  auto sample = [&](std::int64_t frame, int channel) -> float {
    if (frame < 0) return 0.0f;
    return samples[frame * channels + std::min(channel, channels - 1)];
  };

  for (std::size_t f = 0; f < frames; ++f) {
    if (!finished_ && position_ >= static_cast<double>(length)) {
      if (mix.loop) {
        position_ = std::fmod(position_, static_cast<double>(length));
      } else {
        finished_ = true;
      }
    }
    // A stopped tape makes no sound: pitch 0 holds the place in silence.
    if (finished_ || mix.pitch <= 0.0f) {
      stereo[2 * f] = stereo[2 * f + 1] = 0;
      continue;
    }
    auto here = static_cast<std::int64_t>(position_);
    // Without looping, the last frame blends towards silence, as -1 reads as 0.
    std::int64_t next = here + 1 < length ? here + 1 : (mix.loop ? 0 : -1);
    auto k = static_cast<float>(position_ - static_cast<double>(here));
    float along = static_cast<float>(f + 1) / static_cast<float>(frames);
    float l = sample(here, 0) + (sample(next, 0) - sample(here, 0)) * k;
    float r = sample(here, 1) + (sample(next, 1) - sample(here, 1)) * k;
    l *= left_ + (targetLeft - left_) * along;
    r *= right_ + (targetRight - right_) * along;
    stereo[2 * f] = static_cast<std::int16_t>(std::clamp(std::lround(l), -32768l, 32767l));
    stereo[2 * f + 1] = static_cast<std::int16_t>(std::clamp(std::lround(r), -32768l, 32767l));
    position_ += mix.pitch;
  }
  left_ = targetLeft;
  right_ = targetRight;
  return !finished_;
}

}  // namespace engine
