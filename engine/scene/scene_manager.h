// Loading scenes by name or build index, in one go or in the background.
//
//   engine::SceneManager::Of(world).LoadScene("MainMenu");
//
// A load takes effect at the end of the frame in which it is ready: every object of the
// running scene is destroyed (except those marked with World::MarkSurvivesLoad), then
// the new scene's objects are added in file order, so that their components are created,
// enabled and started before their first update. The world's sceneName and sceneIndex
// name the new scene and its clock (time since level load) starts, already while its
// components are created.
//
// A background load reads the file and builds its objects over the next frames
// (objectsPerFrame at a time, at the start of each frame) while the running scene goes
// on; its SceneLoad reports the progress. Only one load is in flight: a new request
// replaces a pending one. A scene that cannot be loaded is logged, problem by problem,
// and the running scene stays.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/world.h"
#include "engine/scene/scene_index.h"
#include "engine/scene/scene_load.h"
#include "engine/scene/template_library.h"

namespace engine {

class SceneBuild;

class SceneManager final : public WorldSystem {
 public:
  explicit SceneManager(World& world);
  ~SceneManager() override;

  /// The world's scene manager, added on first use.
  static SceneManager& Of(World& world);

  /// Reads scenes.json, scenes/ and templates/ under `root` from now on (default: the
  /// asset library's content folder); forgets the index and the cached templates.
  void SetContentRoot(std::filesystem::path root);
  const std::filesystem::path& contentRoot();
  /// The content index, read on first use (its problems are logged once).
  const SceneIndex& index();
  TemplateLibrary& templates() { return templates_; }

  /// Loads the scene of this name or alias at the end of the frame.
  SceneLoadHandle LoadScene(std::string_view name);
  /// Loads the scene at `buildIndex` of the index at the end of the frame.
  SceneLoadHandle LoadScene(int buildIndex);
  /// Loads the running scene again (by its build index) at the end of the frame.
  SceneLoadHandle ReloadScene();
  /// Builds the scene over the next frames, then swaps it in at the end of a frame.
  SceneLoadHandle LoadSceneAsync(std::string_view name);
  SceneLoadHandle LoadSceneAsync(int buildIndex);
  /// Loads a scene given as JSON text at the end of the frame; its build index is -1
  /// (tools and tests).
  SceneLoadHandle LoadSceneFromText(std::string name, std::string json);
  /// Loads a scene at once, outside World::Step (the host at start-up) and never from a
  /// component of a scene being put in place (the debug build asserts it). False, with
  /// every problem in `error` (one per line), when it cannot be loaded.
  bool LoadSceneNow(std::string_view name, std::string& error);

  /// True while a requested load has not ended.
  bool loading() const { return request_ != nullptr; }
  /// Objects (or components' fields) a background load builds per frame.
  int objectsPerFrame = 250;

  void BeginFrame(World& world) override;

 private:
  struct Request {
    std::shared_ptr<SceneLoad> status;
    int buildIndex = -1;
    std::unique_ptr<SceneBuild> build;
    bool background = false;
  };

  SceneLoadHandle Begin(int buildIndex, bool background);
  SceneLoadHandle Begin(std::unique_ptr<Request> request);
  std::unique_ptr<Request> MakeRequest(int buildIndex, bool background, std::string& error);
  int Resolve(std::string_view name);
  void QueueFinish();
  void FinishAtEndOfFrame();
  void Swap(Request& request);
  static SceneLoadHandle Failed(std::string sceneName);
  void Fail(Request& request);

  World& world_;
  std::filesystem::path contentRoot_;
  bool contentRootSet_ = false;
  SceneIndex index_;
  bool indexRead_ = false;
  TemplateLibrary templates_;
  std::unique_ptr<Request> request_;
  bool finishQueued_ = false;
  // While a built scene replaces the running one: the debug build's check that no
  // component waking in it swaps the scene again from under the swap.
  bool swapping_ = false;
};

}  // namespace engine
