// Stand-in for the activity model with its client-side proxy: there is no activity list to ask for.
#pragma once
#include <memory>

#include "framework/core/Manager.h"
#include "framework/core/StandInCalls.h"

namespace Activity {
// The client-side activity proxy: answers for activities defined by the client.
class ProxyCustom {};

class Model : public Framework::Singleton<Model> {
 public:
  void Init(std::shared_ptr<ProxyCustom> proxy) { proxy_ = std::move(proxy); }
  void Release() { proxy_.reset(); }
  bool IsInited() const { return static_cast<bool>(proxy_); }
  // Asks the server for the activity list.
  void RequestActivityInfosFromServer() { Framework::StandInCalls::Note("Activity.Model.RequestActivityInfosFromServer"); }

 private:
  std::shared_ptr<ProxyCustom> proxy_;
};
}  // namespace Activity
