// The content check's look at the names that tie content to code: every object's tag in
// the scene and template files against the tags the code declares, and the object names
// the code finds by name (engine/core/known_names.h).
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "engine/scene/scene_problem.h"

namespace engine {

/// Reports, with file and line, each tag in `files` (scene or template files, relative to
/// `contentRoot`) that no code declares; and, when `everyDeclaredName`, once each
/// declared tag and each declared object name that none of them carries. "Untagged",
/// the default, is always known.
std::vector<SceneProblem> CheckNames(const std::filesystem::path& contentRoot, const std::vector<std::string>& files,
                                     bool everyDeclaredName);

}  // namespace engine
