// The back end of the windowed game: plays voices through the sound device with
// SDL_mixer, 44.1 kHz 16-bit stereo, one mixer channel per voice.
//
// Each voice's channel plays a silent looping carrier; an effect on the channel writes
// the voice's clip into it through a VoiceRenderer, so that pitch, volume and pan can
// change smoothly while it plays. When every channel is taken a new voice is not heard
// (the game's state of it goes on regardless).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio_backend.h"

namespace engine {

class MixerAudioBackend final : public AudioBackend {
 public:
  /// Channels of the mixer: voices that can sound at once.
  static constexpr int kChannels = 32;

  /// Opens the sound device (SDL's choice, or $SDL_AUDIODRIVER); null with `error` set
  /// when none opens.
  static std::unique_ptr<MixerAudioBackend> Open(std::string& error);
  ~MixerAudioBackend() override;
  MixerAudioBackend(const MixerAudioBackend&) = delete;
  MixerAudioBackend& operator=(const MixerAudioBackend&) = delete;

  std::string_view name() const override { return "mixer"; }
  void Start(VoiceId id, const VoiceStart& start) override;
  void Update(VoiceId id, const VoiceMix& mix) override;
  void SetPaused(VoiceId id, bool paused) override;
  void Stop(VoiceId id) override;
  /// Frees the channels of voices that have run out.
  void EndFrame() override;

  /// Channels holding a voice now (sounding, paused, or run out since the last EndFrame).
  int channelsInUse() const;

 private:
  struct Channel;
  MixerAudioBackend();
  Channel* Find(VoiceId id);
  void Release(Channel& channel);

  std::vector<std::int16_t> silence_;
  void* carrier_ = nullptr;  // the Mix_Chunk every channel loops
  std::vector<Channel> channels_;
  bool warnedFull_ = false;
};

}  // namespace engine
