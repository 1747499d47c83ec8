// The back end of headless runs and tests: nothing is heard, every request is recorded,
// so a test can see what would have been heard and how loud.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/audio_backend.h"

namespace engine {

/// One voice that was started.
struct PlayRequest {
  /// The clip's asset name ("" for a clip made in code).
  std::string clip;
  /// The name of the source's object.
  std::string source;
  /// The volume scale asked for (PlayOneShot's argument; 1 for Play).
  float volume = 1.0f;
  /// The linear gain the voice started with (source volume × scale × distance; 0 muted).
  float gain = 1.0f;
  float pitch = 1.0f;
  bool loop = false;
  bool oneShot = false;
};

class SilentAudioBackend final : public AudioBackend {
 public:
  std::string_view name() const override { return "silent"; }
  void Start(VoiceId id, const VoiceStart& start) override;
  void Update(VoiceId, const VoiceMix&) override {}
  void SetPaused(VoiceId, bool) override {}
  void Stop(VoiceId) override {}

  /// Every voice started so far, oldest first.
  const std::vector<PlayRequest>& requests() const { return requests_; }
  /// The one-shots among them, oldest first.
  std::vector<PlayRequest> oneShots() const;
  /// Forgets the requests recorded so far.
  void ClearRequests() { requests_.clear(); }

 private:
  std::vector<PlayRequest> requests_;
};

}  // namespace engine
