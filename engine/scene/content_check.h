// The content check behind `limo --check-content`: every scene of the index and every
// template file is loaded headlessly, and every problem found is reported.
#pragma once

#include <filesystem>
#include <ostream>

namespace engine {

/// Loads each scene of `contentRoot`/scenes.json into a scratch world (one frame is run,
/// so that the components' set-up runs too; errors they log count as problems) and
/// builds every template in templates/, and checks the tags and object names that tie
/// the content to the code (name_check.h). Writes one line per problem and a summary to
/// `out`; returns 0 when there is no problem and 1 otherwise. While it runs, a scratch
/// in-memory store is attached to Prefs (saved settings are never touched); no store is
/// attached afterwards.
struct ContentCheckOptions {
  /// Whether every tag and object name the code declares must be carried by some scene
  /// or template: true for the game's whole content, false for a folder that holds only
  /// part of it.
  bool everyDeclaredName = true;
};
int CheckContent(const std::filesystem::path& contentRoot, std::ostream& out, const ContentCheckOptions& options = {});

}  // namespace engine
