// Stand-in for the app-version check: no store is asked, the installed build counts as the newest (unless a
// test sets another answer) and no stored version file belongs to another build.
#pragma once
#include <cstdint>
#include <functional>

#include "framework/core/StandInCalls.h"
#include "sdk/asset/AppUpdateResult.h"

namespace QuenlowSDK::Asset {

class AppVersionCheck {
 public:
  static inline AppUpdateResult Answer = AppUpdateResult::Newest;
  static bool IsNeedPatchVersionAfterOverLayInstall() { return true; }
  static void CheckAppVersionSync(const std::function<void(AppUpdateResult)>& callback) {
    Framework::StandInCalls::Note("VersionManager.CheckAppVersionSync");
    if (callback) callback(Answer);
  }
};

}  // namespace QuenlowSDK::Asset
