/*
 * Carries a load from request to running scene: the file is read and a build object made at once,
 * then the build is run and swapped in at the end of a frame. Loads that wait share the one slot
 * `request_`; BeginFrame steps a background one until its build is finished and only then queues
 * its swap. The world is changed only in Swap, after a build has succeeded, which is why a failed
 * load leaves the running scene in place. LoadSceneNow passes by both the slot and the queue.
 */
#include "engine/scene/scene_manager.h"

#include <algorithm>
#include <cassert>
#include <fstream>
#include <sstream>

#include "engine/core/assets.h"
#include "engine/core/log.h"
#include "engine/scene/scene_build.h"

namespace engine {
namespace {

// False only when the file cannot be opened. An empty file counts as read: inserting its empty
// buffer merely sets a fail flag on `text`, and `out` becomes empty.
bool ReadFile(const std::filesystem::path& path, std::string& out) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::ostringstream text;
  text << in.rdbuf();
  out = text.str();
  return true;
}

}  // namespace

SceneManager::SceneManager(World& world) : world_(world) {}

// Defined here, where SceneBuild is a complete type: the header only declares it, and destroying a
// Request deletes one.
SceneManager::~SceneManager() = default;

SceneManager& SceneManager::Of(World& world) { return world.GetOrAddSystem<SceneManager>(); }

void SceneManager::SetContentRoot(std::filesystem::path root) {
  contentRoot_ = std::move(root);
  contentRootSet_ = true;
  index_ = {};
  indexRead_ = false;
  templates_.SetFolder(contentRoot_ / "templates");
}

const std::filesystem::path& SceneManager::contentRoot() {
  // The asset library is asked only when no root was set before the first use, so an earlier
  // SetContentRoot wins.
  if (!contentRootSet_) SetContentRoot(AssetLibrary::Get().contentRoot());
  return contentRoot_;
}

const SceneIndex& SceneManager::index() {
  if (!indexRead_) {
    SceneProblems problems;
    index_ = SceneIndex::Read(contentRoot(), problems);
    for (const SceneProblem& p : problems) LogError(p.ToString());
    // Set after the read, because contentRoot() may run SetContentRoot, which clears this flag. It
    // is set even when there were problems, so a broken index is not read again until the root
    // changes.
    indexRead_ = true;
  }
  return index_;
}

int SceneManager::Resolve(std::string_view name) {
  int i = index().IndexOf(name);
  if (i < 0) {
    std::string known;
    for (const SceneEntry& e : index_.scenes()) {
      // Builds a list such as "Splash, MainMenu / Mainmenu": commas between scenes, slashes before
      // aliases.
      known += (known.empty() ? "" : ", ") + e.name;
      for (const std::string& a : e.aliases) known += " / " + a;
    }
    LogError("no scene " + Quoted(name) + " in " + SceneIndex::kFile + " (the scenes are: " + known +
             "); the running scene stays");
  }
  return i;
}

SceneLoadHandle SceneManager::LoadScene(std::string_view name) {
  int i = Resolve(name);
  // An unknown name gets a handle that has already failed; a load pending in `request_` is not
  // disturbed by it.
  return i >= 0 ? Begin(i, false) : Failed(std::string(name));
}

SceneLoadHandle SceneManager::LoadScene(int buildIndex) { return Begin(buildIndex, false); }

SceneLoadHandle SceneManager::ReloadScene() {
  // A scene loaded from text has build index -1, so there is no file to read again.
  if (world_.sceneIndex < 0) {
    LogError("cannot reload: the running scene " + Quoted(world_.sceneName) + " is not one of " + SceneIndex::kFile);
    return Failed(world_.sceneName);
  }
  return Begin(world_.sceneIndex, false);
}

SceneLoadHandle SceneManager::LoadSceneAsync(std::string_view name) {
  int i = Resolve(name);
  return i >= 0 ? Begin(i, true) : Failed(std::string(name));
}

SceneLoadHandle SceneManager::LoadSceneAsync(int buildIndex) { return Begin(buildIndex, true); }

SceneLoadHandle SceneManager::LoadSceneFromText(std::string name, std::string json) {
  auto request = std::make_unique<Request>();
  // `name` is copied into the status before the next line moves it away; the two lines cannot
  // trade places. The build index keeps its default of -1.
  request->status = std::make_shared<SceneLoad>(name);
  request->build = std::make_unique<SceneBuild>(templates_, std::move(name), std::move(json));
  return Begin(std::move(request));
}

bool SceneManager::LoadSceneNow(std::string_view name, std::string& error) {
  assert(!swapping_ && "LoadSceneNow while a scene is being put in place: use LoadScene, which waits for the frame's end");
  int i = index().IndexOf(name);
  if (i < 0) {
    error = "no scene " + Quoted(name) + " in " + (contentRoot() / SceneIndex::kFile).string();
    return false;
  }
  // This request is never put into `request_`, so a load already pending there stays pending and
  // still takes its turn at the end of a frame.
  std::unique_ptr<Request> request = MakeRequest(i, false, error);
  if (!request) return false;
  if (!request->build->Run()) {
    error.clear();
    for (const SceneProblem& p : request->build->problems()) error += p.ToString() + "\n";
    return false;
  }
  Swap(*request);
  return true;
}

// Returns null with the reason in `error` when the index has no such entry or its file is refused
// or unreadable. The whole file is read here, for background loads too; only the building is
// spread over frames.
std::unique_ptr<SceneManager::Request> SceneManager::MakeRequest(int buildIndex, bool background, std::string& error) {
  const SceneEntry* entry = index().At(buildIndex);
  if (entry == nullptr) {
    error = "no scene at build index " + std::to_string(buildIndex) + " (" + SceneIndex::kFile + " lists " +
            std::to_string(index_.size()) + ")";
    return nullptr;
  }
  std::string text;
  std::string refused;
  // `contentRoot_` can be used directly because index() above has gone through contentRoot(),
  // which fills it in. An empty result means the path was refused, with the reason in `refused`.
  const std::filesystem::path file = ResolveContentFile(contentRoot_, "", entry->file, "", refused);
  if (file.empty()) {
    error = entry->file + ": the file of scene " + Quoted(entry->name) + " is refused: " + refused;
    return nullptr;
  }
  if (!ReadFile(file, text)) {
    error = entry->file + ": cannot read the file of scene " + Quoted(entry->name) + " (" +
            (contentRoot_ / entry->file).string() + ")";
    return nullptr;
  }
  auto request = std::make_unique<Request>();
  request->status = std::make_shared<SceneLoad>(entry->name);
  request->buildIndex = buildIndex;
  request->background = background;
  request->build = std::make_unique<SceneBuild>(templates_, entry->file, std::move(text));
  return request;
}

SceneLoadHandle SceneManager::Begin(int buildIndex, bool background) {
  std::string error;
  std::unique_ptr<Request> request = MakeRequest(buildIndex, background, error);
  if (!request) {
    LogError(error + "; the running scene stays");
    // The entry exists when only its file was at fault, and then names the failed handle; for an
    // index out of range the name is empty.
    const SceneEntry* entry = index_.At(buildIndex);
    return Failed(entry != nullptr ? entry->name : std::string());
  }
  return Begin(std::move(request));
}

SceneLoadHandle SceneManager::Begin(std::unique_ptr<Request> request) {
  // Whoever holds the handle of the replaced load must see it end, or code waiting on isDone()
  // would wait forever.
  if (request_) {
    LogInfo("the load of scene " + Quoted(request_->status->sceneName()) + " gives way to " +
            Quoted(request->status->sceneName()));
    request_->status->failed_ = true;
    request_->status->done_ = true;
  }
  request_ = std::move(request);
  SceneLoadHandle handle = request_->status;
  // A background request is queued later, by BeginFrame, once its build is finished.
  if (!request_->background) QueueFinish();
  return handle;
}

void SceneManager::BeginFrame(World&) {
  // Foreground builds are not stepped: they run whole at the end of the frame. A finished
  // background build is only waiting for its swap.
  if (!request_ || !request_->background || request_->build->finished()) return;
  // At least one object per frame, so a zero or negative setting cannot stall the load.
  request_->build->Step(std::max(1, objectsPerFrame));
  // The last share is the swap itself, at the end of this or a later frame.
  request_->status->progress_ = 0.9f * request_->build->progress();
  if (request_->build->finished()) QueueFinish();
}

void SceneManager::QueueFinish() {
  // One callback is enough for several requests in a frame, since it acts on whatever `request_`
  // holds when it runs.
  if (finishQueued_) return;
  finishQueued_ = true;
  world_.RunAtEndOfFrame([this] {
    // Cleared first, so that a load requested while the new scene wakes can queue a callback of
    // its own.
    finishQueued_ = false;
    FinishAtEndOfFrame();
  });
}

void SceneManager::FinishAtEndOfFrame() {
  // The slot may have changed since the callback was queued. If a background load replaced a
  // foreground one, its build may be unfinished; it stays in the slot and BeginFrame queues it
  // again later.
  if (!request_ || (request_->background && !request_->build->finished())) return;
  // Taken out first: the new scene's components may ask for another load as they wake.
  std::unique_ptr<Request> request = std::move(request_);
  if (request->build->Run()) {
    Swap(*request);
  } else {
    Fail(*request);
  }
}

void SceneManager::Swap(Request& request) {
  assert(!swapping_ && "a scene swap inside a scene swap");
  swapping_ = true;
  std::vector<std::unique_ptr<GameObject>> roots = request.build->TakeRoots();
  world_.UnloadScene();
  // Name, index, clock and handle are all set before the first Add, so code that runs as objects
  // are added sees the new scene and a finished load. The name comes from the index, even when the
  // load was asked for by an alias.
  world_.sceneName = request.status->sceneName();
  world_.sceneIndex = request.buildIndex;
  world_.ResetSceneClock();
  request.status->progress_ = 1.0f;
  request.status->done_ = true;
  for (auto& root : roots) world_.Add(std::move(root));
  swapping_ = false;
  LogInfo("loaded scene " + Quoted(world_.sceneName));
}

void SceneManager::Fail(Request& request) {
  const SceneProblems& problems = request.build->problems();
  for (const SceneProblem& p : problems) LogError(p.ToString());
  LogError("scene " + Quoted(request.status->sceneName()) + " was not loaded (" + std::to_string(problems.size()) +
           (problems.size() == 1 ? " problem" : " problems") + "); the running scene stays");
  request.status->failed_ = true;
  request.status->done_ = true;
}

// Makes a handle that has ended before the caller sees it. It never enters `request_`, so
// loading() is unaffected.
SceneLoadHandle SceneManager::Failed(std::string sceneName) {
  auto status = std::make_shared<SceneLoad>(std::move(sceneName));
  status->failed_ = true;
  status->done_ = true;
  return status;
}

}  // namespace engine
