// The content index, scenes.json: every scene of the game in build order, with the
// names it may be loaded by.
//
//   {"scenes": [
//     {"name": "Splash", "file": "scenes/splash.json"},
//     {"name": "MainMenu", "aliases": ["Mainmenu"], "file": "scenes/main_menu.json"}
//   ]}
//
// A scene's build index is its place in the list, from 0. "file" is relative to the
// content folder and defaults to "scenes/<name>.json".
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/scene_problem.h"

namespace engine {

struct SceneEntry {
  std::string name;
  std::vector<std::string> aliases;
  /// Relative to the content folder.
  std::string file;
};

class SceneIndex {
 public:
  static constexpr const char* kFile = "scenes.json";

  /// Reads `contentRoot`/scenes.json; every problem found is added to `problems`.
  static SceneIndex Read(const std::filesystem::path& contentRoot, SceneProblems& problems);
  /// Reads the index from its text.
  static SceneIndex Parse(std::string_view json, SceneProblems& problems);

  /// The build index of the scene called `name` (its name or an alias), or -1.
  int IndexOf(std::string_view name) const;
  /// The scene at `buildIndex`, or null when there is none.
  const SceneEntry* At(int buildIndex) const;
  const std::vector<SceneEntry>& scenes() const { return scenes_; }
  int size() const { return static_cast<int>(scenes_.size()); }

 private:
  std::vector<SceneEntry> scenes_;
};

}  // namespace engine
