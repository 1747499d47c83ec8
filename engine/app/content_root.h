// Where the game's content is: the folder given on the command line, else the one in
// $LIMO_CONTENT, else the installed copy beside the program (share/limo next to bin/),
// else the source tree's, for a program run from its build folder.
#pragma once

#include <filesystem>
#include <string>

namespace engine {

struct ContentSearch {
  /// --content; empty when not given.
  std::string option;
  /// $LIMO_CONTENT; null or empty when not set.
  const char* environment = nullptr;
  /// The running program's file.
  std::filesystem::path program;
  /// The installed content relative to the program's folder ("../share/limo").
  std::filesystem::path installedRelative;
  /// The source tree's content folder the program was built from.
  std::filesystem::path builtIn;
};

/// The content folder to use, by the order above. An installed copy counts only when
/// its scene index (scenes.json) is there.
std::filesystem::path FindContentRoot(const ContentSearch& search);

/// The running program's file (/proc/self/exe), or empty when it cannot be read.
std::filesystem::path RunningProgram();

}  // namespace engine
