// The service-provider family every plug-in derives from, and the groups that fan a call out to their members.
#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "sdk/plugins/PluginStructs.h"

namespace Pluvex {

class IServiceProvider {
 public:
  virtual ~IServiceProvider() = default;
  virtual void DisposePlugin(const std::string& pluginName) = 0;
  PluginDefine m_PluginDefine;
};

// A tracking service.
class IDataStatProvider : public IServiceProvider {
 public:
  virtual void Initialize() = 0;
  virtual void TrackEvent(const std::string& eventId, int64_t secondsInUTC, const std::string& info) = 0;
  virtual std::string GetTrackeeID() = 0;
  virtual std::string GetTrackerUrl(const std::string& name) = 0;
};

// A log sink; no plug-in of this build is one.
class ILogProvider : public IServiceProvider {
 public:
  virtual void SendLog(const std::string& logFilePath) = 0;
  virtual void SendErrorReport(const PluginStructs::PARAMErrorReport& report) = 0;
};

class GroupServiceProvider {
 public:
  virtual ~GroupServiceProvider() = default;
  // Appends a provider unless it is null or already a member.
  void AddService(std::shared_ptr<IServiceProvider> provider);
  // Disposes and removes every member, last first, whatever the id.
  virtual void DisposePlugin(const std::string& pluginId);
  virtual std::string ToString() const;
  std::vector<std::shared_ptr<IServiceProvider>> m_AllService;
};

class GroupDataStatProvider : public GroupServiceProvider {
 public:
  void TrackEvent(const std::string& eventId, int64_t secondsInUTC, const std::string& infomation);
  void TrackLogin(const PluginStructs::DataStatLogin& login, int64_t secondsInUTC);
  void TrackPurchase(const PluginStructs::DataStatPurchase& purchase, int64_t secondsInUTC);
  void TrackLaunch(int64_t secondsInUTC);
  // The first non-empty id of the members, else none.
  std::optional<std::string> GetTrackeeID();
};

class GroupLogProvider : public GroupServiceProvider {
 public:
  void SendLog(const std::string& logFilePath);
  void SendErrorReport(const PluginStructs::PARAMErrorReport& report);
};

// Declared plug-in managers; this build has none.
class IPluginManager {
 public:
  virtual ~IPluginManager() = default;
  virtual std::string Initialize() = 0;
  virtual std::vector<std::shared_ptr<IServiceProvider>> GetServiceProviders(int32_t service) = 0;
  virtual void Dispose(const std::string& pluginId) = 0;
  virtual void DisposeAll() = 0;
};
class IConfigurablePluginManager {
 public:
  virtual ~IConfigurablePluginManager() = default;
  virtual void Configure(const std::string& configure) = 0;
};

}  // namespace Pluvex
