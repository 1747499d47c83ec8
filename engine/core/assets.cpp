/*
 * Turns asset names into content paths and shared objects. ResolveContentFile judges the text of a
 * name first, then the place it leads to on disk. AssetLibrary holds loaders by kind and weak
 * references by kind and name, so the cache itself keeps no asset alive. Load tries the cache
 * before the loader, whose kind must have been registered by then.
 */
#include "engine/core/assets.h"

#include <algorithm>

namespace engine {

std::filesystem::path ResolveContentFile(const std::filesystem::path& root, std::string_view folder,
                                         std::string_view name, std::string_view extension, std::string& error) {
  namespace fs = std::filesystem;
  const auto refuse = [&] {
    error = "'" + std::string(name) +
            "' is not a name inside the content folder (names are relative, have no \"..\" and no link that "
            "leads outside)";
    return fs::path();
  };
  if (name.empty() || name.find('\0') != std::string_view::npos) return refuse();
  const fs::path relative(name);
  // Appending a rooted path with `/` can replace the folders before it instead of extending them.
  if (relative.is_absolute() || relative.has_root_name() || relative.has_root_directory()) return refuse();
  for (const fs::path& part : relative) {
    if (part == "..") return refuse();
  }
  fs::path file = root / folder / (std::string(name) + std::string(extension));
  // Links are followed as far as the path exists; a file that does not exist yet is
  // judged by the folders above it.
  std::error_code fileError, rootError;
  const fs::path real = fs::weakly_canonical(file, fileError);
  fs::path realRoot = fs::weakly_canonical(root, rootError);
  if (fileError || rootError) return file;  // unreadable: the loader reports the file as missing
  // The trailing '/' leaves an empty last element, which would match nothing in the file's path
  // and refuse valid names.
  if (!realRoot.has_filename()) realRoot = realRoot.parent_path();  // a trailing '/'

  // Compares whole path elements, not characters: with root /game/content, a file under
  // /game/content2 is refused.
  const auto [rootEnd, realEnd] = std::mismatch(realRoot.begin(), realRoot.end(), real.begin(), real.end());
  if (rootEnd != realRoot.end()) return refuse();
  return file;
}

AssetLibrary& AssetLibrary::Get() {
  static AssetLibrary library;
  return library;
}

void AssetLibrary::RegisterKind(std::string kind, Loader loader) { loaders_[std::move(kind)] = std::move(loader); }

bool AssetLibrary::HasKind(std::string_view kind) const { return loaders_.find(kind) != loaders_.end(); }

std::shared_ptr<Asset> AssetLibrary::Load(std::string_view kind, std::string_view name, std::string& error) {
  std::string key = std::string(kind) + ":" + std::string(name);
  if (auto it = cache_.find(key); it != cache_.end()) {
    // An expired entry falls through to a new load, which overwrites it under the same key.
    if (auto live = it->second.lock()) return live;
  }
  auto loader = loaders_.find(kind);
  if (loader == loaders_.end()) {
    error = "unknown asset kind '" + std::string(kind) + "'";
    return nullptr;
  }
  std::shared_ptr<Asset> asset = loader->second(name, error);
  // A failure is not cached, so the next Load of that name runs the loader again.
  if (asset) {
    asset->name = std::string(name);
    cache_[key] = asset;
  }
  return asset;
}

int AssetLibrary::ReleaseUnused() {
  return static_cast<int>(std::erase_if(cache_, [](const auto& entry) { return entry.second.expired(); }));
}

}  // namespace engine
