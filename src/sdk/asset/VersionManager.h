// The local and the remote version file: which bundle files of a group need fetching, and recording a fetched
// file as local. Without a resource server address the game plays offline on the local file alone.
#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "sdk/asset/VersionFile.h"
#include "sdk/standins/AppVersionCheck.h"

namespace QuenlowSDK::Asset {

class VersionManager {
 public:
  // Local version files only from now on.
  static void StartOfflineMode();
  static inline bool OfflineMode = false;
  // Every queued and running download ends as aborted.
  static void AbortAllDownloadTask();

  static bool IsNeedPatchVersionAfterOverLayInstall() { return AppVersionCheck::IsNeedPatchVersionAfterOverLayInstall(); }
  static void CheckAppVersionSync(const std::function<void(AppUpdateResult)>& callback) {
    AppVersionCheck::CheckAppVersionSync(callback);
  }
  static inline AppUpdateResult& AppVersionAnswer = AppVersionCheck::Answer;

  // True at once while both files are loaded and the remote one is less than a day old; otherwise loads the
  // local file, then the remote one, and answers on the main thread. Offline, the local file alone answers true.
  // Calls made while a load runs are answered by it.
  static void LoadVersionFile(const std::function<void(bool)>& onComplete);
  // Takes the resource server's version file from its text; a malformed one is refused with a line and keeps
  // the file held before. The local file is loaded first when it is not yet.
  static bool ReadRemoteVersionText(std::string_view text);
  static FileSet GetUpdateFilesDict(const std::string& groupName, const std::string& assetbundleName = "");
  static void RefreshRemoteToLocal(const std::vector<std::string>& files);

  // The URL of a bundle path below the asset download root.
  static std::string GetDownloadUrl(const std::string& path);
  static bool IsLocalLoaded();
  static bool IsRemoteLoaded();
  // The remote file's version with every "_" as "." ("v1_0_0" shows as "v1.0.0"); "v0.0.0" without one.
  static std::string GetResDesplayVersion();
  static constexpr const char* kVersionFileName = "version.json";
  static constexpr float kRemoteFreshSeconds = 86400.0f;
};

}  // namespace QuenlowSDK::Asset
