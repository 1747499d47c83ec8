// Templates: objects to copy (a traffic car, a star effect), each in its own file
// templates/<Name>.json under the content folder. Each is read once into a detached
// prototype object; scenes place copies of it (GameObject::Clone) and game code
// instantiates it at run time with World::Instantiate(*prototype, ...).
//
// The library owns the prototypes: fields that refer to a template point at them, so the
// library must outlive every scene loaded through it.
#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/scene/scene_problem.h"

namespace engine {

class TemplateLibrary {
 public:
  /// How deep templates may be placed inside templates (the game's go 3 deep): building
  /// a template builds the ones it places first, so this also bounds that recursion.
  static constexpr std::size_t kMaxDepth = 32;
  /// The most objects one scene, or one copy of a template, may be made of (the city of
  /// the game is about 5,000): templates that each place the next several times would
  /// otherwise grow without bound.
  static constexpr std::size_t kMaxObjects = 200000;

  /// Reads templates from `folder` (content/templates); empty reads only added sources.
  explicit TemplateLibrary(std::filesystem::path folder = {});
  TemplateLibrary(const TemplateLibrary&) = delete;
  TemplateLibrary& operator=(const TemplateLibrary&) = delete;

  /// Reads templates from `folder` from now on, forgetting every prototype built so far.
  void SetFolder(std::filesystem::path folder);
  const std::filesystem::path& folder() const { return folder_; }
  /// Uses `json` as the text of template `name` instead of a file (tests and tools).
  void AddSource(std::string name, std::string json);

  /// What looking a template up found.
  struct Lookup {
    /// The prototype; null when the template is missing, broken or being built.
    GameObject* prototype = nullptr;
    /// Why there is no such template, when there is none.
    std::string missing;
    /// The chain of templates that leads back to this one while it is being built.
    std::vector<std::string> cycle;
    /// The template's own problems when it is broken.
    const SceneProblems* problems = nullptr;
    /// "templates nested deeper than N: A -> B -> …" when this template would be one
    /// level too deep.
    std::string tooDeep;
    /// How many objects a copy of the prototype is made of.
    std::size_t objects = 0;
  };
  /// The prototype of template `name`, read and built on first use.
  Lookup Find(std::string_view name);

  /// The names of every template in the folder and every added source, sorted.
  std::vector<std::string> Names() const;
  /// Forgets every prototype (objects that refer to one then see it as missing).
  void Clear();

  /// Template names are file names: letters, digits, spaces, '_', '-' and '.', not
  /// starting with a '.'.
  static bool IsValidName(std::string_view name);
  /// "templates/<name>.json": how messages name a template's file.
  static std::string FileOf(std::string_view name);

 private:
  struct Entry {
    std::unique_ptr<GameObject> prototype;
    std::string missing;
    SceneProblems problems;
    std::size_t objects = 0;
    bool building = false;
  };

  std::filesystem::path folder_;
  std::map<std::string, std::string, std::less<>> sources_;
  std::map<std::string, Entry, std::less<>> entries_;
  std::vector<std::string> building_;
};

}  // namespace engine
