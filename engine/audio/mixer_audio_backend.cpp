#include "engine/audio/mixer_audio_backend.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <atomic>

#include "engine/audio/audio_clip.h"
#include "engine/audio/voice_renderer.h"
#include "engine/core/log.h"

namespace engine {

namespace {

// Frames the device asks for at a time: about 23 ms, short enough that a one-shot
// starts on the frame it was asked for.
constexpr int kDeviceBlock = 1024;

/// What the audio thread plays for one voice. The game's thread writes the mix and the
/// audio thread reads it, so those are atomics; the renderer belongs to the audio
/// thread from the moment the channel starts until the channel is halted.
struct SoundingVoice {
  explicit SoundingVoice(const VoiceStart& start) : renderer(start.clip) { Set(start.mix); }
  void Set(const VoiceMix& mix) {
    gain.store(mix.gain, std::memory_order_relaxed);
    pitch.store(mix.pitch, std::memory_order_relaxed);
    pan.store(mix.pan, std::memory_order_relaxed);
    loop.store(mix.loop, std::memory_order_relaxed);
  }
  VoiceMix Get() const {
    return VoiceMix{gain.load(std::memory_order_relaxed), pitch.load(std::memory_order_relaxed),
                    pan.load(std::memory_order_relaxed), loop.load(std::memory_order_relaxed)};
  }

  VoiceRenderer renderer;
  std::atomic<float> gain, pitch, pan;
  std::atomic<bool> loop;
  std::atomic<bool> ended{false};
};

// Runs on the audio thread with the device locked: replaces the carrier's silence with
// the voice.
void RenderVoiceEffect(int, void* stream, int bytes, void* user) {
  auto* voice = static_cast<SoundingVoice*>(user);
  std::span<std::int16_t> out(static_cast<std::int16_t*>(stream), static_cast<std::size_t>(bytes) / sizeof(std::int16_t));
  if (!voice->renderer.Render(out, voice->Get())) voice->ended.store(true, std::memory_order_release);
}

}  // namespace

struct MixerAudioBackend::Channel {
  VoiceId id = 0;  // 0 while free
  std::unique_ptr<SoundingVoice> voice;
};

std::unique_ptr<MixerAudioBackend> MixerAudioBackend::Open(std::string& error) {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    error = std::string("SDL audio: ") + SDL_GetError();
    return nullptr;
  }
  // No changes allowed: SDL converts to the device itself, so every channel's data is
  // exactly 44.1 kHz 16-bit stereo, the format the voices are rendered in.
  if (Mix_OpenAudioDevice(AudioClip::kFrequency, AUDIO_S16SYS, 2, kDeviceBlock, nullptr, 0) != 0) {
    error = std::string("SDL_mixer: ") + Mix_GetError();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return nullptr;
  }
  return std::unique_ptr<MixerAudioBackend>(new MixerAudioBackend());
}

MixerAudioBackend::MixerAudioBackend() : silence_(2 * kDeviceBlock, 0), channels_(kChannels) {
  Mix_AllocateChannels(kChannels);
  Mix_Volume(-1, MIX_MAX_VOLUME);
  carrier_ = Mix_QuickLoad_RAW(reinterpret_cast<Uint8*>(silence_.data()),
                               static_cast<Uint32>(silence_.size() * sizeof(std::int16_t)));
}

MixerAudioBackend::~MixerAudioBackend() {
  Mix_HaltChannel(-1);
  channels_.clear();
  Mix_FreeChunk(static_cast<Mix_Chunk*>(carrier_));
  Mix_CloseAudio();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

MixerAudioBackend::Channel* MixerAudioBackend::Find(VoiceId id) {
  for (Channel& c : channels_) {
    if (c.id == id) return &c;
  }
  return nullptr;
}

void MixerAudioBackend::Release(Channel& channel) {
  // Halting takes the device lock and drops the channel's effects, so the audio thread
  // is done with the voice once it returns.
  Mix_HaltChannel(static_cast<int>(&channel - channels_.data()));
  channel.voice.reset();
  channel.id = 0;
}

void MixerAudioBackend::Start(VoiceId id, const VoiceStart& start) {
  if (!start.clip || id == 0) return;
  Channel* free = Find(0);
  if (free == nullptr) {
    if (!warnedFull_) LogDebug("audio: every mixer channel is busy; some sounds are not heard");
    warnedFull_ = true;
    return;
  }
  int index = static_cast<int>(free - channels_.data());
  // Synthesise the clip here, on the game's thread, not in the device's callback.
  start.clip->samples();
  free->voice = std::make_unique<SoundingVoice>(start);
  if (Mix_RegisterEffect(index, RenderVoiceEffect, nullptr, free->voice.get()) == 0 ||
      Mix_PlayChannel(index, static_cast<Mix_Chunk*>(carrier_), -1) < 0) {
    LogWarning(std::string("audio: cannot play '") + start.clip->name + "': " + Mix_GetError());
    Release(*free);
    return;
  }
  free->id = id;
}

void MixerAudioBackend::Update(VoiceId id, const VoiceMix& mix) {
  if (Channel* c = Find(id); c != nullptr && id != 0) c->voice->Set(mix);
}

void MixerAudioBackend::SetPaused(VoiceId id, bool paused) {
  Channel* c = id != 0 ? Find(id) : nullptr;
  if (c == nullptr) return;
  int index = static_cast<int>(c - channels_.data());
  if (paused) {
    Mix_Pause(index);
  } else {
    Mix_Resume(index);
  }
}

void MixerAudioBackend::Stop(VoiceId id) {
  if (Channel* c = id != 0 ? Find(id) : nullptr) Release(*c);
}

void MixerAudioBackend::EndFrame() {
  for (Channel& c : channels_) {
    if (c.id != 0 && c.voice->ended.load(std::memory_order_acquire)) Release(c);
  }
}

int MixerAudioBackend::channelsInUse() const {
  int n = 0;
  for (const Channel& c : channels_) n += c.id != 0 ? 1 : 0;
  return n;
}

}  // namespace engine
