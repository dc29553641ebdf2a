// The route table: one row per request type, keyed by its exact short type name ("CLogin").
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <unordered_map>

namespace QuenlowSDK::Network::API {

struct APIEntry {
  std::string uri = "/";
  std::string method = "POST";
  std::string scheme = "https";
  int32_t timeout = 9;
  bool gzip = false;
  bool ignoreAuth = false;
};

// The base rows; each sub-configuration below adds the rows of its schema file, once, whichever way it
// is first reached.
class APIConfig {
 public:
  // Built completely on first access: the base rows, then the configured sub-configuration (all of them
  // when the configured name is empty). Rows are added once and never replaced; the table is rebuilt only
  // for a new run of the engine (tests).
  static const std::unordered_map<std::string, APIEntry>& APIEntries();
  static void Load();
  // The configured sub-configuration's class name (`ConfigurationController.APIConfigClassName`), given
  // by the start-up; empty until then.
  static void SetConfigClassNameSource(std::function<std::string()> source);
  // A message of the schema file `file` is in use: the rows of that file's sub-configuration are added,
  // once, when the table holds them not yet (a configured name may have left them out).
  static void DescriptorUsed(const std::string& file);

 protected:
  static void Add(const std::string& request, APIEntry entry);
};

class AbtestAPIConfig : public APIConfig {
 public:
  static void Load();
};
class LeaderboardAPIConfig : public APIConfig {
 public:
  static void Load();
};
class NotificationAPIConfig : public APIConfig {
 public:
  static void Load();
};
class PersonasAPIConfig : public APIConfig {
 public:
  static void Load();
};
// Its schema file registers analytics tracking settings, not routes.
class HalvoryAPIConfig : public APIConfig {
 public:
  static void Load() {}
};

}  // namespace QuenlowSDK::Network::API
