// A problem found in a scene, template or index file: where it is and what was expected.
//
// Printed as one line a designer can act on:
//   scenes/menu.json:12: Canvas/Timer: Text.color: expected a colour ..., got "red"
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct SceneProblem {
  /// The file, relative to the content folder ("scenes/menu.json", "templates/Car.json").
  std::string file;
  /// 1-based line in the file; 0 when not known.
  int line = 0;
  /// Path of the object in the file ("Canvas/Timer"); empty for the file as a whole.
  std::string object;
  /// The field or key on that object ("Text.color", "position"); empty for the object.
  std::string field;
  /// What is wrong and what was expected.
  std::string message;

  /// The whole problem on one line.
  std::string ToString() const;
  bool operator==(const SceneProblem&) const = default;
};

using SceneProblems = std::vector<SceneProblem>;

/// `text` in double quotes, as messages show names and values.
std::string Quoted(std::string_view text);

/// The candidate closest to `wrong` when it looks like a typo of it (a few letters off, or
/// a difference of case only); empty when none is that close.
std::string ClosestName(std::string_view wrong, const std::vector<std::string>& candidates);

}  // namespace engine
