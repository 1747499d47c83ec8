// Assets by name: sound clips, sprites, materials, fonts. Each module that defines an
// asset kind registers a loader for it; scene files and code ask for an asset by kind and
// name, and get the same shared object for the same name while anyone holds it.
#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/script/reflection.h"

namespace engine {

/// The file of the asset `name` of `folder` in the content folder `root`:
/// root/folder/name + extension. Every kind of asset (materials, meshes, sounds, sprites,
/// fonts, templates, scenes) is found through here, so that no name in a content file can
/// open a file elsewhere: an empty or absolute name, one with a ".." part or a NUL, or
/// one whose file lies outside the content folder once links are followed, is refused
/// with an empty path and `error` set to one message for all of them.
std::filesystem::path ResolveContentFile(const std::filesystem::path& root, std::string_view folder,
                                         std::string_view name, std::string_view extension, std::string& error);

class AssetLibrary {
 public:
  /// Makes the asset of `name`; returns null and sets `error` when there is none.
  using Loader = std::function<std::shared_ptr<Asset>(std::string_view name, std::string& error)>;

  static AssetLibrary& Get();

  /// Registers the loader of `kind` ("clip", "sprite", "material", "font", ...).
  void RegisterKind(std::string kind, Loader loader);
  bool HasKind(std::string_view kind) const;
  /// The asset of `kind` and `name`, loaded once and shared; null with `error` set when
  /// the kind is unknown or its loader fails.
  std::shared_ptr<Asset> Load(std::string_view kind, std::string_view name, std::string& error);
  template <class T>
  std::shared_ptr<T> Load(std::string_view name, std::string& error) {
    return std::dynamic_pointer_cast<T>(Load(T::kAssetKind, name, error));
  }

  /// The content folder (scenes, templates, sounds, images). Set once at start-up.
  void SetContentRoot(std::filesystem::path root) { contentRoot_ = std::move(root); }
  const std::filesystem::path& contentRoot() const { return contentRoot_; }
  /// Forgets every cached asset (between tests, or when content changes on disk).
  void ClearCache() { cache_.clear(); }
  /// Drops the entries of assets nobody holds any more (their memory went with the last
  /// holder); returns how many. Assets in use stay cached and shared.
  int ReleaseUnused();

 private:
  std::map<std::string, Loader, std::less<>> loaders_;
  std::map<std::string, std::weak_ptr<Asset>, std::less<>> cache_;
  std::filesystem::path contentRoot_;
};

}  // namespace engine
