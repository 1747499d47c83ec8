/*
 * Keeps the list of sounding voices and drives an audio backend from it. Start works out a voice's
 * mix, hands it to the backend and stores the voice; Render then advances the positions, drops
 * voices that have ended or lost their source, and sends changed mixes. The backend is chosen when
 * Audio is constructed and kept until it is destroyed. Voices are named by ids that count upwards,
 * so an old id does not come to mean a newer voice.
 */
#include "engine/audio/audio.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_listener.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/mixer_audio_backend.h"
#include "engine/audio/silent_audio_backend.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"

namespace engine {

namespace {

// Takes effect when an Audio is next made without a given backend; existing ones keep theirs.
bool g_useMixer = false;

constexpr float kMaxPitch = 4.0f;
// A source straight to the side is not put wholly in one ear: that sounds like a fault
// in the headphones rather than a place.
constexpr float kPanWidth = 0.8f;

std::unique_ptr<AudioBackend> DefaultBackend() {
  if (g_useMixer) {
    std::string error;
    if (auto mixer = MixerAudioBackend::Open(error)) {
      LogInfo("audio: playing through the sound device");
      return mixer;
    }
    LogWarning("No sound device could be opened (" + error + "): the game goes on without sound.");
  }
  return std::make_unique<SilentAudioBackend>();
}

}  // namespace

void Audio::UseMixer(bool enable) { g_useMixer = enable; }
bool Audio::usingMixer() { return g_useMixer; }

Audio::Audio() : Audio(DefaultBackend()) {}

Audio::Audio(std::unique_ptr<AudioBackend> backend) : backend_(std::move(backend)) {}

Audio::~Audio() {
  for (const Voice& v : voices_) backend_->Stop(v.id);
}

Audio& Audio::Of(World& world) { return world.GetOrAddSystem<Audio>(); }

SilentAudioBackend* Audio::silent() const { return dynamic_cast<SilentAudioBackend*>(backend_.get()); }

// MixOf reads the source, oneShot and volumeScale, so these are set before it is called. The
// backend is given the clip before the voice is moved into the list.
VoiceId Audio::Start(AudioSource& source, std::shared_ptr<AudioClip> clip, float volumeScale, bool oneShot) {
  Voice voice;
  voice.id = nextId_++;
  voice.clip = std::move(clip);
  voice.source = &source;
  voice.oneShot = oneShot;
  voice.volumeScale = volumeScale;
  voice.startFrame = source.world() != nullptr ? source.world()->time().frameCount : 0;
  voice.mix = MixOf(voice);
  backend_->Start(voice.id, VoiceStart{.clip = voice.clip,
                                       .mix = voice.mix,
                                       .oneShot = oneShot,
                                       .volumeScale = volumeScale,
                                       .source = source.name()});
  voices_.push_back(std::move(voice));
  return voices_.back().id;
}

void Audio::Stop(VoiceId id) {
  if (Find(id) == nullptr) return;
  backend_->Stop(id);
  Remove(id);
}

void Audio::StopAll(const AudioSource& source) {
  std::erase_if(voices_, [&](const Voice& v) {
    if (v.source.get() != &source) return false;
    backend_->Stop(v.id);
    return true;
  });
}

void Audio::SetPaused(VoiceId id, bool paused) {
  Voice* v = Find(id);
  if (v == nullptr || v->paused == paused) return;
  v->paused = paused;
  backend_->SetPaused(id, paused);
}

const Audio::Voice* Audio::MainVoice(const AudioSource& source) const {
  for (const Voice& v : voices_) {
    if (!v.oneShot && v.source.get() == &source) return &v;
  }
  return nullptr;
}

Audio::Voice* Audio::Find(VoiceId id) {
  for (Voice& v : voices_) {
    if (v.id == id) return &v;
  }
  return nullptr;
}

void Audio::Remove(VoiceId id) {
  std::erase_if(voices_, [&](const Voice& v) { return v.id == id; });
}

// The gain is volume times volumeScale, then the fall-off. With minDistance 1, maxDistance 5 and
// the source 2 away, 1/2 times a fade of 3/4 leaves 0.375 of it. A voice whose source is gone gets
// gain 0; without a listener, or for a source that is not spatial, distance and pan are left out.
VoiceMix Audio::MixOf(const Voice& voice) const {
  const AudioSource* source = voice.source.get();
  VoiceMix mix;
  if (source == nullptr) {
    mix.gain = 0.0f;
    return mix;
  }
  float gain = source->mute ? 0.0f : std::clamp(source->volume, 0.0f, 1.0f) * std::max(voice.volumeScale, 0.0f);
  mix.pitch = std::clamp(source->pitch, 0.0f, kMaxPitch);
  mix.loop = !voice.oneShot && source->loop;
  if (const AudioListener* ears = listener_.get(); ears != nullptr && source->spatial) {
    Vec3 offset = source->transform().position() - ears->transform().position();
    float distance = offset.Length();
    float nearby = std::max(source->minDistance, 0.01f);
    float far = std::max(source->maxDistance, nearby);
    if (distance > nearby) {
      // Inverse-distance fall-off, faded out towards maxDistance so that it reaches
      // silence there instead of stepping down to it.
      float fade = far > nearby ? std::clamp((far - distance) / (far - nearby), 0.0f, 1.0f) : 0.0f;
      gain *= nearby / distance * fade;
    }
    if (distance > 1e-4f) {
      mix.pan = std::clamp(Dot(offset / distance, ears->transform().right()), -1.0f, 1.0f) * kPanWidth;
    }
  }
  // Capped last, so a volumeScale above 1 can still make up for distance: 2 times 0.375 gives
  // 0.75.
  mix.gain = std::min(gain, 1.0f);
  return mix;
}

void Audio::Render(World& world) {
  const double elapsed = world.time().unscaledDeltaTime;
  // The index moves on only past a voice that stays; an erase brings the next one to the same
  // index, and v must not be used after it.
  for (std::size_t i = 0; i < voices_.size();) {
    Voice& v = voices_[i];
    if (!v.source) {
      backend_->Stop(v.id);
      voices_.erase(voices_.begin() + static_cast<std::ptrdiff_t>(i));
      continue;
    }
    // A voice started during this frame has not yet sounded for any of its time.
    if (v.startFrame < world.time().frameCount && !v.paused) {
      // Uses the mix the backend had up to now; a pitch changed this frame counts from the next.
      v.position += elapsed * v.mix.pitch;
      const double length = v.clip ? static_cast<double>(v.clip->frames()) / AudioClip::kFrequency : 0.0;
      if (v.position >= length) {
        // A missing or empty clip has length 0 and ends here even when looping, which also keeps
        // fmod from a zero divisor.
        if (!v.mix.loop || length <= 0.0) {
          voices_.erase(voices_.begin() + static_cast<std::ptrdiff_t>(i));
          continue;
        }
        // Keeps the overshoot: 2.3 seconds into a 2-second loop becomes 0.3.
        v.position = std::fmod(v.position, length);
      }
    }
    VoiceMix mix = MixOf(v);
    if (mix != v.mix) {
      v.mix = mix;
      backend_->Update(v.id, mix);
    }
    ++i;
  }
  backend_->EndFrame();
}

}  // namespace engine
