// Loads assets by resource path ("Configs/Home/globaldata") from files under the asset folder.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "engine/assets/Asset.h"
#include "engine/core/AsyncOperation.h"

namespace engine {

// A load that completes on a later frame; `asset` is set (or stays null) when it is done.
class ResourceRequest : public AsyncOperation {
 public:
  std::string path;
  std::shared_ptr<Asset> asset;
  template <typename T>
  std::shared_ptr<T> Get() const {
    return std::dynamic_pointer_cast<T>(asset);
  }
};

class Resources {
 public:
  // Reads one file into an asset of a type; null when the file is not of that type.
  using Loader = std::function<std::shared_ptr<Asset>(const std::string& file, const std::string& resourcePath)>;

  // Registers how an asset type is read: the file extensions tried after the path, in order.
  static void RegisterLoader(std::type_index type, std::vector<std::string> extensions, Loader loader);
  template <typename T>
  static void RegisterLoader(std::vector<std::string> extensions, Loader loader) {
    RegisterLoader(typeid(T), std::move(extensions), std::move(loader));
  }

  // Loads (or returns the cached) asset; null with an error line for a refused path,
  // null without one for a missing file.
  template <typename T>
  static std::shared_ptr<T> Load(std::string_view path) {
    return std::dynamic_pointer_cast<T>(Load(path, typeid(T)));
  }
  static std::shared_ptr<Asset> Load(std::string_view path, std::type_index type);

  // Loads at the start of the next frame (progress 0 until then, 1 when done). A refused path gives
  // its error line at once and a request that completes with no asset.
  template <typename T>
  static std::shared_ptr<ResourceRequest> LoadAsync(std::string_view path) {
    return LoadAsync(path, typeid(T));
  }
  static std::shared_ptr<ResourceRequest> LoadAsync(std::string_view path, std::type_index type);

  // A resource path is relative, with no "..", ".", backslash or empty segment.
  static bool IsSafePath(std::string_view path);
  // The file a resource path names with one of the extensions, matched without regard
  // to letter case as resource paths are; nothing when absent or refused.
  static std::optional<std::string> Resolve(std::string_view path, const std::vector<std::string>& extensions);

  // The files under a resource folder that end in `extension`, as resource paths without it (lower case, as the
  // index holds them), sorted; none for an unsafe folder.
  static std::vector<std::string> PathsUnder(std::string_view folder, std::string_view extension);

  // Loader helpers: a whole file (nothing when unreadable), and a file's name relative to the root
  // folder for messages.
  static std::optional<std::string> ReadFile(const std::string& file);
  static std::string DisplayName(const std::string& file);

  // The folder resource paths are read from (default: the app's data folder).
  static void SetRoot(std::string folder);
  static const std::string& root();
  // A folder whose files stand in front of the root's of the same path (art made at build time); empty for
  // none. AddOverlay puts a further one behind those set before (still in front of the root).
  static void SetOverlay(std::string folder);
  static void AddOverlay(std::string folder);
  static const std::string& overlay();  // the first; empty for none
  static const std::vector<std::string>& overlays();
  // A set of files put in front of the folders (an opened asset bundle's entries): `files` are paths with
  // their suffixes below `folder`, read through `read` by their index. Loads under the folder forget what they
  // cached, so that the mounted files answer; Unmount puts the folders' files back for what is not cached.
  using MountReader = std::function<std::optional<std::string>(size_t entry)>;
  static uint64_t Mount(const std::string& folder, const std::string& label, const std::vector<std::string>& files,
                        MountReader read);
  static void Unmount(uint64_t id);
  // The file extensions a registered asset type is read under; none for an unknown type.
  static const std::vector<std::string>* Extensions(std::type_index type);

  // Forgets the file index and the loads that failed (after files were added or changed while running).
  static void Refresh();

  // Drops cached assets that nobody outside the cache holds.
  static void UnloadUnusedAssets();
  // Drops every cached asset of one resource path (of any type); false when none was cached.
  static bool Unload(std::string_view path);
  static void ClearCache();
  static void Reset();

  // Changes whenever a load may give another answer than before (the file index was refreshed or
  // cached assets were dropped), so that a caller may remember a miss until then.
  static uint64_t generation();
};

}  // namespace engine
