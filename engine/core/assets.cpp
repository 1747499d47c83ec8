#include "engine/core/assets.h"

namespace engine {

AssetLibrary& AssetLibrary::Get() {
  static AssetLibrary library;
  return library;
}

void AssetLibrary::RegisterKind(std::string kind, Loader loader) { loaders_[std::move(kind)] = std::move(loader); }

bool AssetLibrary::HasKind(std::string_view kind) const { return loaders_.find(kind) != loaders_.end(); }

std::shared_ptr<Asset> AssetLibrary::Load(std::string_view kind, std::string_view name, std::string& error) {
  std::string key = std::string(kind) + ":" + std::string(name);
  if (auto it = cache_.find(key); it != cache_.end()) {
    if (auto live = it->second.lock()) return live;
  }
  auto loader = loaders_.find(kind);
  if (loader == loaders_.end()) {
    error = "unknown asset kind '" + std::string(kind) + "'";
    return nullptr;
  }
  std::shared_ptr<Asset> asset = loader->second(name, error);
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
