// The analytics and crash-reporting plug-in: events, the ad-revenue milestones mirrored to attribution, the
// service's readiness, and the component that resolves the service, sets the user id and uploads the push token.
#pragma once
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Behaviour.h"
#include "engine/routines/Routine.h"
#include "framework/core/Manager.h"
#include "sdk/plugins/ServiceProviders.h"

namespace Pluvex {

// Event parameters by name, in order: texts, whole numbers (64-bit) and doubles are sent, other kinds left out.
using TrackParams = nlohmann::ordered_json;

// Whether the outside analytics and remote-configuration service is ready. Set once the dependency check
// succeeds (on the main thread); read from any thread.
class FirebaseState : public Framework::Singleton<FirebaseState> {
 public:
  std::atomic<bool> Initialized{false};
};

class FirebasePlugin : public IDataStatProvider {
 public:
  static inline const std::string TAICHI_AC_25_AD_REVENUE_KEY = "taichi_ac_25_ad_revenue_per_day";
  static inline const std::string TAICHI_AC_25_DATE_KEY = "taichi_ac_25_ad_revenue_date";
  static inline const std::vector<std::string> TAICHI_AC_25_AD_REVENUE_EVENTS = {
      "AdLTV_OneDay_Top10Percent", "AdLTV_OneDay_Top20Percent", "AdLTV_OneDay_Top30Percent",
      "AdLTV_OneDay_Top40Percent", "AdLTV_OneDay_Top50Percent"};
  static inline const std::string TAICHI_AC_30_AD_REVENUE_KEY = "taichi_ac_30_ad_revenue";
  static inline const std::string TAICHI_AC_30_AD_REVENUE_EVENT = "Total_Ads_Revenue_001";
  static constexpr float TAICHI_AC_30_AD_REVENUE_THRESHOLD = 0.01f;

  // Not ready again, and the component that makes the service ready on its own kept object.
  void Initialize() override;
  // One text parameter "param" = info, while the service is ready.
  void TrackEvent(const std::string& eventId, int64_t secondsInUTC, const std::string& info) override;
  void TrackEvent(const std::string& eventName, const TrackParams& param);
  // Crash reporting of an exception the analytics sender saw, while the service is ready.
  void LogException(const std::string& typeName, const std::string& message);
  // The all-time milestone, the daily milestones and the ad-impression event, in this order.
  void TrackAdRevenue(double revenue, const std::string& network, const std::string& adUnit,
                      const std::string& placement, const std::string& adFormat);
  std::string GetTrackeeID() override { return "firebase"; }
  std::string GetTrackerUrl(const std::string&) override { return ""; }
  void DisposePlugin(const std::string&) override { m_MyDefine.reset(); }

  float m_LastTimeScale = 1.0f;
  std::optional<PluginDefine> m_MyDefine = PluginDefine();

 private:
  void trackTaichiAC30AdRevenue(double revenue);
  void trackTaichiAC25AdRevenue(double revenue);
  void trackTaichiAC40AdRevenue(double revenue, const std::string& network, const std::string& adUnit,
                                const std::string& placement, const std::string& adFormat);
  void OnGameHidden(bool hidden);
};

struct CrashlyticsInbox;

// Resolves the service's dependencies, makes it ready, sets the user id once and uploads each new push token.
class CrashlyticsInit : public engine::Behaviour {
 public:
  static constexpr float kRetrySeconds = 10.0f;
  void Start() override;
  void Update() override;
  void OnTokenReceived(const std::string& token);
  void OnMessageReceived(const std::string& messageJson);
  void OnDynamicLinkReceived(const std::string& url);
  // Waits `seconds` of game time, then calls `cb` when set.
  engine::Routine waitAndRun(int32_t seconds, std::function<void()> cb);

  bool userIdSet = false;
  bool tokenUpdated = false;

 private:
  void OnDependenciesResolved(const std::string& status);
  void SendToken();
  // What the client libraries hand over from their threads, taken by the next Update.
  std::shared_ptr<CrashlyticsInbox> inbox_;
};

}  // namespace Pluvex
