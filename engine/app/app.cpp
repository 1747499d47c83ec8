/*
 * Points the asset library at the given content folder, if any, before the chosen runner starts.
 */
#include "engine/app/app.h"

#include "engine/core/assets.h"

namespace engine {

int RunGame(const AppOptions& options) {
  if (!options.contentRoot.empty()) AssetLibrary::Get().SetContentRoot(options.contentRoot);
  return options.headless ? RunHeadless(options) : RunWindowed(options);
}

}  // namespace engine
