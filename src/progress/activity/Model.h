// The activity registry: one model per activity type, the server's activity list fetched and kept for the
// scheduler's cool-down, test entries screened out, each due entry handed to its model and then to the
// resource download of its base.
#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "framework/core/IActivityEntity.h"
#include "progress/activity/CheckData.h"
#include "progress/activity/ProxyBase.h"
#include "progress/activity/ResHotUpdate.h"

namespace Activity {

using SGetResActivities = QuenlowSDK::Network::API::Protocol::SGetResActivities;

class Model : public ResHotUpdate {
 public:
  // The registry, made on first use on a kept scene object of its own.
  static Model* Instance();
  static bool HasInstance();

  void Init(std::shared_ptr<ProxyBase> customProxy);
  void Release();
  bool IsInited() const { return isInit; }
  // Uses the cached list while it is fresh, else asks the server; with no server, the packaged list, in which
  // the server's last runs that are still running take the place of the packaged runs of their types.
  void RequestActivityInfosFromServer();
  static constexpr const char* kPackagedListPath = "ActivityConfig/offlineactivities";
  // The settings key of the server's last list, kept for offline play.
  static constexpr const char* kServerRunsKey = "activity_server_runs";
  bool IsRegistered(const std::string& activityType) const { return activities.count(activityType) > 0; }
  IActivityEntity* GetActivityEntity(const std::string& activityType) const;
  bool CheckHasTestActivity(const std::string& activityType) const { return testActivityDic.count(activityType) > 0; }
  bool CheckActivityIsTest(const std::string& activityType, const std::string& guid) const;
  // Why an entry of the server's list cannot be used, or nothing when it can; `index` names its place.
  static std::optional<std::string> RefuseEntry(const ResActivity& entry, int index);

  void Update() override;

  // The text of every registered model, in the registry's order, without separators.
  std::string DebugPrintAll() const;
  // Shows a debug text to the tester (a confirm window) and closes the debug window; set by the window layer.
  // Shows the debug entry's text (debug/ActivityDebugCfg.h).
  static inline std::function<void(const std::string&)> ShowDebugText;

  // The client-defined scheduler given to Init; empty before it and after Release.
  std::shared_ptr<ProxyBase> CustomProxy;

  // Test seams: the parse of a list as if it had arrived, and the values last applied per type.
  void ParseForTest(const SGetResActivities& data) { ParseActivityServerData(data); }
  const std::map<std::string, CheckData>& CheckDatas() const { return checkDatas; }

 private:
  void RegisterActivity();
  void Register(IActivityEntity* entity);
  void Unregister(IActivityEntity* entity);
  void ParseActivityServerData(const SGetResActivities& data);
  void ParsePackagedList();
  // The packaged list; empty, with one line unless `quiet`, when it is missing or does not read.
  static SGetResActivities ReadPackagedList(bool quiet);
  static SGetResActivities LastServerRuns();
  void ScreeningTestActivity(ResActivity& entry);
  bool TransferActivityData(const ResActivity& entry, uint64_t serverTime);
  void InitActivityDownInfo(const ResActivity& entry, uint64_t serverTime);
  void OnReply(const SGetResActivities& reply);

  std::map<std::string, IActivityEntity*> activities;
  std::map<std::string, CheckData> checkDatas;
  std::map<std::string, ResActivity> testActivityDic;
  std::string m_ActivityData;
  int64_t m_ActivityDataFetchedTime = 0;
  bool initialed = false;
  bool isInit = false;
  // Bumped by Release, so a reply to a request of an earlier run is dropped.
  uint32_t generation_ = 0;
};

}  // namespace Activity
