// The world: the objects of the running scene and the frame loop that drives them.
//
// One frame (World::Step), in order:
//   1. systems begin the frame (input is sampled);
//   2. pending starts, then fixed steps: while the scaled clock is a fixed step ahead of
//      the physics clock, FixedUpdate of every live behaviour, then each system's fixed
//      step (the physics step, then its contact callbacks);
//   3. starts of behaviours that have not started;
//   4. Update; timed sequences waiting for the next frame or for seconds that are due;
//      calls by name that are due; LateUpdate;
//   5. systems render;
//   6. timed sequences waiting for the end of the frame;
//   7. deferred destruction, then end-of-frame work (scene loads), then systems end the frame.
#pragma once

#include <array>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <utility>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/script/invoke.h"
#include "engine/script/sequence.h"

namespace engine {

class Store;
class World;

/// A part of the engine that takes part in the frame: physics, input, rendering, audio.
class WorldSystem {
 public:
  virtual ~WorldSystem() = default;
  virtual void BeginFrame(World&) {}
  /// One physics step of `dt` scaled seconds, contact callbacks included.
  virtual void FixedStep(World&, float /*dt*/) {}
  virtual void Render(World&) {}
  virtual void EndFrame(World&) {}
  /// The scene is being unloaded (its objects are already destroyed).
  virtual void SceneUnloaded(World&) {}
};

struct WorldOptions {
  /// Seed of the world's random numbers.
  std::uint64_t seed = 1;
  /// The saved-settings store; owned by the caller, may be null.
  Store* store = nullptr;
  /// False when no frame of this world is ever drawn (a headless run that takes no
  /// screenshot): work whose only effect is on the screen (the mini-map's drawing,
  /// static draw batches) may then be left undone. Nothing the game decides may depend
  /// on it.
  bool shown = true;
};

class World {
 public:
  explicit World(WorldOptions options = {});
  ~World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  /// The most recently created world that is still alive (for the game's static helpers).
  static World* current();

  Time& time() { return time_; }
  const Time& time() const { return time_; }
  Random& random() { return random_; }
  Store* store() const { return store_; }
  SequenceRunner& sequences() { return sequences_; }
  InvokeScheduler& invokes() { return invokes_; }

  // --- Objects ---
  /// A new empty object, active, as a root or under `parent`.
  GameObject* CreateObject(std::string name, GameObject* parent = nullptr);
  /// Attaches a detached tree as a root or under `parent` (keeping its local placement)
  /// and runs the lifecycle of its active objects in hierarchy order.
  GameObject* Add(std::unique_ptr<GameObject> tree, GameObject* parent = nullptr);
  /// A copy of `original` (attached or a template), added like `Add`.
  GameObject* Instantiate(const GameObject& original, GameObject* parent = nullptr);
  /// A copy placed at a world position and rotation.
  GameObject* Instantiate(const GameObject& original, Vec3 position, Quat rotation, GameObject* parent = nullptr);
  /// Destroys `object` and its subtree at the end of the frame, or `delay` scaled
  /// seconds later.
  void Destroy(GameObject* object, float delay = 0);
  void Destroy(Component* component, float delay = 0);
  /// Destroys now, running OnDisable and OnDestroy. Not for use inside a per-frame call
  /// or start of a behaviour of `object` or its subtree (the debug build asserts it):
  /// `Destroy` waits for the end of the frame instead.
  void DestroyImmediate(GameObject* object);
  /// Keeps the root of `object`'s hierarchy alive across scene loads.
  void MarkSurvivesLoad(GameObject* object);
  const std::vector<std::unique_ptr<GameObject>>& roots() const { return roots_; }

  // --- Look-ups, over objects active in the hierarchy, in load order ---
  template <class T>
  T* FindObjectOfType() const {
    T* found = nullptr;
    VisitActive([&](GameObject& o) {
      found = o.GetComponent<T>();
      return found == nullptr;
    });
    return found;
  }
  template <class T>
  std::vector<T*> FindObjectsOfType() const {
    std::vector<T*> out;
    VisitActive([&](GameObject& o) {
      for (T* t : o.GetComponents<T>()) out.push_back(t);
      return true;
    });
    return out;
  }
  GameObject* FindWithTag(std::string_view tag) const;
  std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag) const;
  /// An active object by name, or by a path of names from a root ("Canvas/Timer").
  GameObject* Find(std::string_view nameOrPath) const;

  // --- Frame ---
  /// Runs one whole frame that took `frameSeconds` of real time.
  void Step(float frameSeconds);
  /// Asks the host to end the run after this frame.
  void Quit() { quitRequested_ = true; }
  /// Withdraws a quit request (the soak mode plays on past the game's quit buttons).
  void CancelQuit() { quitRequested_ = false; }
  bool quitRequested() const { return quitRequested_; }
  /// Whether frames of this world are drawn (WorldOptions::shown).
  bool shown() const { return shown_; }
  /// Runs OnApplicationQuit on every live behaviour (the host calls it once, at exit).
  void DispatchApplicationQuit();

  // --- Scenes ---
  /// Destroys every root object not marked to survive loads (with OnDisable and
  /// OnDestroy), ends their sequences and calls, and tells the systems.
  void UnloadScene();
  /// True while UnloadScene or the world's destruction tears a whole scene down.
  bool unloadingScene() const { return unloadingScene_; }
  /// Runs `work` at the end of this frame, after deferred destruction (scene loads).
  void RunAtEndOfFrame(std::function<void()> work);
  /// Name and build index of the scene that is loaded.
  std::string sceneName;
  int sceneIndex = -1;
  /// Marks the moment the current scene was loaded (time since level load counts from it).
  void ResetSceneClock() { time_.sceneLoadTime = time_.time; }

  // --- Systems ---
  /// The first system that is a `T`. Components ask every frame, so the answer is kept
  /// per type until a system is added (systems are never taken out before the world goes).
  template <class T>
  T* GetSystem() const {
    const std::size_t slot = SystemSlot<T>();
    if (slot >= foundSystems_.size()) foundSystems_.resize(slot + 1);
    FoundSystem& found = foundSystems_[slot];
    if (!found.lookedUp) {
      found = {true, nullptr};
      for (const auto& s : systems_) {
        if (dynamic_cast<T*>(s.get()) != nullptr) {
          found.system = s.get();
          break;
        }
      }
    }
    return static_cast<T*>(found.system);
  }
  /// Adds a system; one whose constructor takes a `World&` first is given this world.
  template <class T, class... Args>
  T& AddSystem(Args&&... args) {
    std::unique_ptr<T> system;
    if constexpr (std::is_constructible_v<T, World&, Args&&...>) {
      system = std::make_unique<T>(*this, std::forward<Args>(args)...);
    } else {
      system = std::make_unique<T>(std::forward<Args>(args)...);
    }
    T& ref = *system;
    systems_.push_back(std::move(system));
    // A type that had no system may have one now.
    foundSystems_.clear();
    return ref;
  }
  template <class T>
  T& GetOrAddSystem() {
    if (T* t = GetSystem<T>()) return *t;
    return AddSystem<T>();
  }

  /// Every behaviour that has been awoken and not destroyed, in the order of awakening
  /// (holes are null until the end of the frame).
  const std::vector<Behaviour*>& behaviours() const { return behaviours_; }

 private:
  friend class GameObject;
  friend class Behaviour;
  friend class Component;

  // Lifecycle dispatch, all in one place.
  void ActivateTree(GameObject& object);
  void DeactivateTree(GameObject& object);
  void AwakeAndEnable(Component& component);
  void Enable(Behaviour& behaviour);
  void Disable(Behaviour& behaviour);
  void RunStarts();
  void DestroyNow(GameObject& object);
  void DestroyNow(Component& component);
  void ProcessDestroys();
  void ForgetComponent(Component& component);
  void CompactBehaviours();

  template <class F>
  void VisitActive(F&& visit) const {
    for (const auto& root : roots_) {
      if (!VisitActiveFrom(*root, visit)) return;
    }
  }
  template <class F>
  static bool VisitActiveFrom(GameObject& o, F& visit) {
    if (!o.activeInHierarchy()) return true;
    if (!visit(o)) return false;
    for (std::size_t i = 0; i < o.childCount(); ++i) {
      if (!VisitActiveFrom(*o.child(i), visit)) return false;
    }
    return true;
  }

  Time time_;
  Random random_;
  Store* store_;
  SequenceRunner sequences_;
  InvokeScheduler invokes_;
  std::vector<std::unique_ptr<GameObject>> roots_;
  std::vector<Behaviour*> behaviours_;
  // The behaviours whose type overrides FixedUpdate, Update and LateUpdate, each in the
  // order of behaviours_: a city's thousands of renderers and colliders cost no call.
  std::array<std::vector<Behaviour*>, kFrameCallCount> frameLists_;
  // One per-frame call on every started, enabled behaviour of its list, in list order.
  template <FrameCall kCall>
  void CallEach();
  std::vector<Behaviour*>& FrameList(FrameCall call) { return frameLists_[static_cast<std::size_t>(call)]; }
  int& FrameIndex(Behaviour& b, FrameCall call) { return b.frameIndex_[static_cast<std::size_t>(call)]; }
  bool behavioursHaveHoles_ = false;
  // The object whose behaviour a per-frame call or a start is running on, else null:
  // the debug build's check that nothing destroys it from under the call.
  GameObject* dispatching_ = nullptr;
  std::vector<Ref<Behaviour>> startQueue_;
  struct PendingDestroy {
    Ref<GameObject> object;
    Ref<Component> component;
    double due;
  };
  std::vector<PendingDestroy> pendingDestroys_;
  std::vector<std::function<void()>> endOfFrame_;
  std::vector<std::unique_ptr<WorldSystem>> systems_;
  // GetSystem's answers by type slot, each good until the next system is added.
  struct FoundSystem {
    bool lookedUp = false;
    WorldSystem* system = nullptr;
  };
  static std::size_t NextSystemSlot() {
    static std::size_t next = 0;
    return next++;
  }
  template <class T>
  static std::size_t SystemSlot() {
    static const std::size_t slot = NextSystemSlot();
    return slot;
  }
  mutable std::vector<FoundSystem> foundSystems_;
  bool quitRequested_ = false;
  bool unloadingScene_ = false;
  bool shown_ = true;
  World* previousCurrent_;
};

}  // namespace engine
