#include "engine/audio/audio_clip.h"

#include <cassert>
#include <condition_variable>
#include <deque>
#include <stop_token>
#include <thread>

#include "engine/audio/audio.h"
#include "engine/audio/sound_recipe.h"
#include "engine/core/assets.h"

namespace engine {

namespace {

// The audio worker: one thread that synthesises queued clips in order, for as long as
// the process runs. It holds clips weakly, so a clip nobody wants any more is skipped.
class RenderQueue {
 public:
  static RenderQueue& Get() {
    static RenderQueue queue;
    return queue;
  }
  void Push(std::weak_ptr<const AudioClip> clip) {
    {
      std::lock_guard lock(mutex_);
      if (!worker_.joinable()) worker_ = std::jthread([this](std::stop_token stop) { Run(stop); });
      clips_.push_back(std::move(clip));
    }
    wake_.notify_one();
  }

 private:
  RenderQueue() = default;
  ~RenderQueue() {
    if (worker_.joinable()) {
      worker_.request_stop();
      wake_.notify_one();
    }
  }
  void Run(std::stop_token stop) {
    std::unique_lock lock(mutex_);
    while (!stop.stop_requested()) {
      if (clips_.empty()) {
        wake_.wait(lock, stop, [this] { return !clips_.empty(); });
        continue;
      }
      std::weak_ptr<const AudioClip> next = std::move(clips_.front());
      clips_.pop_front();
      lock.unlock();
      if (std::shared_ptr<const AudioClip> clip = next.lock()) clip->samples();
      lock.lock();
    }
  }

  std::mutex mutex_;
  std::condition_variable_any wake_;
  std::deque<std::weak_ptr<const AudioClip>> clips_;
  // Last: it stops and joins before the queue it reads goes.
  std::jthread worker_;
};

}  // namespace

void AudioClip::RenderAhead(const std::shared_ptr<const AudioClip>& clip) {
  if (clip && !clip->ready()) RenderQueue::Get().Push(clip);
}

AudioClip::AudioClip(int channels, std::vector<std::int16_t> samples)
    : channels_(channels), samples_(std::move(samples)), ready_(true) {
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
    if (render_) {
      samples_ = render_();
      render_ = nullptr;
      // The recipe's frame count is what callers were told; hold to it.
      samples_.resize(static_cast<std::size_t>(frames_ * channels_), 0);
    }
    ready_.store(true, std::memory_order_release);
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
  std::shared_ptr<AudioClip> clip = RenderSoundRecipeFile(file, error);
  // Made before anything plays it, while the scene that wants it loads.
  if (clip && Audio::usingMixer()) RenderAhead(clip);
  return clip;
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
