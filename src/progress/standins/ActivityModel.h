// Stand-in for the activity registry: it holds the client-defined scheduler, asks the server for nothing and
// holds no test activity; an activity's resources count as fetched once they are asked for.
#pragma once
#include <memory>
#include <string>
#include <unordered_set>

#include "framework/core/Manager.h"
#include "framework/core/StandInCalls.h"
#include "progress/activity/ProxyBase.h"

namespace Activity {

class Model : public Framework::Singleton<Model> {
 public:
  void Init(std::shared_ptr<ProxyBase> customProxy) {
    CustomProxy = std::move(customProxy);
    if (CustomProxy) CustomProxy->Init();
  }
  void Release() {
    if (CustomProxy) CustomProxy->Dispose();
    CustomProxy.reset();
    downloaded_.clear();
  }
  bool IsInited() const { return static_cast<bool>(CustomProxy); }
  // Asks the server for the activity list.
  void RequestActivityInfosFromServer() { Framework::StandInCalls::Note("Activity.Model.RequestActivityInfosFromServer"); }
  bool HasTestActivity(const std::string& /*activityType*/) const { return false; }
  void DownloadActivityResources(const std::string& activityId) {
    Framework::StandInCalls::Note("Activity.Model.DownloadActivityResources");
    downloaded_.insert(activityId);
  }
  bool IsAllResourcesDownloaded(const std::string& activityId) const { return downloaded_.count(activityId) > 0; }

  // The client-defined scheduler given to Init; empty before it and after Release.
  std::shared_ptr<ProxyBase> CustomProxy;

 private:
  std::unordered_set<std::string> downloaded_;
};
}  // namespace Activity
