// App links from the deep-linking source: the SDK's deep-link event, a stored copy of the query and an analytics
// event.
#pragma once
#include <mutex>
#include <string>

#include "sdk/plugins/OutsideServices.h"

namespace Pluvex {

class DeepLinkPlugin {
 public:
  static constexpr const char* kRawQueryKey = "DeepLinkRawQueryString";
  // Made on first use under the lock; links may come early.
  static DeepLinkPlugin* Instance();
  // Subscribes to the source's link notices.
  void Init();
  // An absent or empty query is logged and otherwise ignored.
  void Instance_LinkActivated(const LinkActivation& activation);

 private:
  DeepLinkPlugin() = default;
  friend struct DeepLinkPluginAccess;
};

}  // namespace Pluvex
