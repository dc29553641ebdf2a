// Shared pieces of the configuration hub: the delivered metadata, the build kind, logs and small helpers.
#pragma once
#include <cstdint>
#include <string>
#include <unordered_map>

// Versions and group of one delivered configuration.
struct MetaData {
  int32_t VersionIOS = 0;
  int32_t VersionAndroid = 0;
  int32_t GroupId = 0;
  std::string ToString() const;
};

// Whether this client is a debug build (debug minimum versions, fetches without cache): a Debug build
// configuration starts with it set; tests may change it.
struct ClientBuild {
#ifdef HALVORY_DEBUG_CLIENT
  static constexpr bool debugBuild = true;
#else
  static constexpr bool debugBuild = false;
#endif
  static inline bool isDebug = debugBuild;
};

class ConfigHubUtil {
 public:
  static constexpr int32_t DefaultGroupId = 0;
  // The version of the running platform: this is the Android client.
  static int32_t GetCurrentVersion(int32_t versionIOS, int32_t versionAndroid) {
    (void)versionIOS;
    return versionAndroid;
  }
  static void L(const std::string& text);
  static void E(const std::string& text);
  static std::string GetCacheModuleKey(const std::string& guid) { return "ConfigHub_" + guid; }
  // At most 200 characters, then "...".
  static std::string DebugString(const std::string& s);
  template <typename M>
  static void AddAllKVPFrom(M& dest, const M& source) {
    for (auto& [k, v] : source) dest[k] = v;
  }
};
