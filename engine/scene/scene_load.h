// The state of one requested scene load, for loading screens and for code that waits.
#pragma once

#include <memory>
#include <string>

namespace engine {

class SceneLoad {
 public:
  explicit SceneLoad(std::string scene) : sceneName_(std::move(scene)) {}

  /// The scene being loaded, as the index names it.
  const std::string& sceneName() const { return sceneName_; }
  /// Share of the loading done, 0 to 1; 1 once the scene is in place.
  float progress() const { return progress_; }
  /// The load has ended: the scene is in place, or it failed.
  bool isDone() const { return done_; }
  /// The scene could not be loaded (its problems were logged) or a later request
  /// replaced this one; the scene that was running is still there.
  bool failed() const { return failed_; }

 private:
  friend class SceneManager;
  std::string sceneName_;
  float progress_ = 0;
  bool done_ = false;
  bool failed_ = false;
};

using SceneLoadHandle = std::shared_ptr<const SceneLoad>;

}  // namespace engine
