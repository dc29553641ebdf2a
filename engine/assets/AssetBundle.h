// The engine's asset bundle: one file of many assets, opened from a file or from memory, read by one index.
//
// Layout: "HVB1", a 32-bit flag word (bit 0: enciphered), a 16-byte nonce, a 32-bit index length, the index
// (UTF-8 JSON {"name", "dependencies": [...], "entries": [{"name", "offset", "size"}]}) and the entries' bytes,
// offsets counted from the end of the index; numbers little-endian. An enciphered bundle has everything after
// the nonce under AES-128-CTR, keyed by the global key (SetDecryptionKey). An entry is named by its path inside
// the bundle's folder (the bundle's name less ".ab") with the engine's file suffix, and decodes exactly as the
// same file under the asset folder would.
#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "engine/assets/Asset.h"
#include "engine/assets/Resources.h"
#include "engine/core/AsyncOperation.h"

namespace engine {

class AssetBundle;

// An open that completes on a later frame; `assetBundle` stays null when it failed.
class AssetBundleCreateRequest : public AsyncOperation {
 public:
  std::string path;
  std::shared_ptr<AssetBundle> assetBundle;
};

class AssetBundle : public std::enable_shared_from_this<AssetBundle> {
 public:
  struct Entry {
    std::string name;
    uint64_t offset = 0;
    uint64_t size = 0;
  };

  // Opens a bundle; null with one error line naming the file when it is missing or does not read.
  static std::shared_ptr<AssetBundle> LoadFromFile(const std::string& path);
  static std::shared_ptr<AssetBundleCreateRequest> LoadFromFileAsync(const std::string& path);
  // `where` names the bytes in the error line.
  static std::shared_ptr<AssetBundle> LoadFromMemory(std::string bytes, const std::string& where = "memory");

  // The global key enciphered bundles are read with (its text); empty: enciphered bundles are refused.
  static void SetDecryptionKey(const std::string& secret);

  // The bytes of a bundle file; `nonce` (16 bytes) is drawn at random when empty.
  static std::string Pack(const std::string& name, const std::vector<std::string>& dependencies,
                          const std::vector<std::pair<std::string, std::string>>& entries, bool encipher,
                          std::string nonce = {});

  ~AssetBundle();
  AssetBundle(const AssetBundle&) = delete;
  AssetBundle& operator=(const AssetBundle&) = delete;

  const std::string& name() const { return name_; }
  const std::vector<std::string>& dependencies() const { return dependencies_; }
  const std::vector<Entry>& entries() const { return entries_; }
  // The entries' names, in index order.
  std::vector<std::string> GetAllAssetNames() const;
  bool unloaded() const { return unloaded_; }

  // An asset by its path inside the bundle or by its file name, without suffix, in any letter case; null when
  // the bundle holds none of that type (or is unloaded).
  template <typename T>
  std::shared_ptr<T> LoadAsset(std::string_view assetName) {
    return std::dynamic_pointer_cast<T>(LoadAsset(assetName, typeid(T)));
  }
  std::shared_ptr<Asset> LoadAsset(std::string_view assetName, std::type_index type);
  // Completes at the start of the next frame.
  template <typename T>
  std::shared_ptr<ResourceRequest> LoadAssetAsync(std::string_view assetName) {
    return LoadAssetAsync(assetName, typeid(T));
  }
  std::shared_ptr<ResourceRequest> LoadAssetAsync(std::string_view assetName, std::type_index type);
  // Every asset of a type, in index order.
  template <typename T>
  std::vector<std::shared_ptr<T>> LoadAllAssets() {
    std::vector<std::shared_ptr<T>> out;
    for (auto& asset : LoadAllAssets(typeid(T)))
      if (auto typed = std::dynamic_pointer_cast<T>(asset)) out.push_back(std::move(typed));
    return out;
  }
  std::vector<std::shared_ptr<Asset>> LoadAllAssets(std::type_index type);

  // Closes the bundle; objects already loaded from it stay alive with their holders.
  void Unload(bool unloadAllLoadedObjects);

  // The bytes of one entry; none when unreadable or unloaded.
  std::optional<std::string> ReadEntry(size_t index) const;

 private:
  AssetBundle() = default;
  struct Source;
  static std::shared_ptr<AssetBundle> Open(std::unique_ptr<Source> source, const std::string& where);
  // The entry and the resource path (without suffix) of an asset of a type; false when there is none.
  bool Find(std::string_view assetName, std::type_index type, std::string& resourcePath) const;

  std::string name_;
  std::string folder_;
  std::string where_;
  std::vector<std::string> dependencies_;
  std::vector<Entry> entries_;
  std::vector<std::string> lowerNames_;  // the entries' names in lower case, as lookups compare them
  std::unique_ptr<Source> source_;
  uint64_t mount_ = 0;
  bool unloaded_ = false;
};

}  // namespace engine
