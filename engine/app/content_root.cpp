/*
 * Picks the content folder from an ordered list of candidates, where the first that qualifies wins
 * and only the installed copy is checked on disk.
 */
#include "engine/app/content_root.h"

#include <system_error>

namespace engine {

namespace fs = std::filesystem;

fs::path FindContentRoot(const ContentSearch& search) {
  if (!search.option.empty()) return search.option;
  if (search.environment != nullptr && *search.environment != '\0') return search.environment;
  if (!search.program.empty() && !search.installedRelative.empty()) {
    // A program in /opt/bin with "../share/limo" gives /opt/share/limo. The error code keeps a
    // failed lookup from throwing, so the search falls through to builtIn.
    const fs::path installed = (search.program.parent_path() / search.installedRelative).lexically_normal();
    std::error_code ec;
    if (fs::is_regular_file(installed / "scenes.json", ec)) return installed;
  }
  return search.builtIn;
}

fs::path RunningProgram() {
  std::error_code ec;
  fs::path self = fs::read_symlink("/proc/self/exe", ec);
  return ec ? fs::path() : self;
}

}  // namespace engine
