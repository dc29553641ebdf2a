// The local and the remote version file: loading both with the built-in copy as the fallback, which bundles
// of a group need fetching, recording fetched bundles in the local file, bundle addresses and the offline
// flag with its watcher; and the start-up checks: the repair after an install over an older one, the initial
// packet's export, the app-version check against the game server and the protected state. Without a resource
// server address the game plays offline.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/routines/Routine.h"
#include "framework/core/Manager.h"
#include "sdk/asset/AppUpdateResult.h"
#include "sdk/asset/VersionInfo.h"

namespace QuenlowSDK::Asset {

class VersionManager : public Framework::Manager<VersionManager> {
 public:
  static constexpr const char* versionFileName = "Version.txt";
  static constexpr const char* BuiltInVersionPath = "versionfile/Version";
  static constexpr float checkAppVersionCD = 86400.0f;
  static constexpr float downloadRemoteVersionCD = 86400.0f;
  // The remote file's time-outs (connection, whole exchange).
  static inline float RemoteConnectTimeout = 5.0f, RemoteTimeout = 10.0f;
  // Whether the device reaches the network (the API client's view; set by the wiring).
  static inline std::function<bool()> NetworkCheck;
  // Told the remote file's version after each successful download (the save's resource version).
  static inline std::function<void(const std::string&)> OnRemoteVersionLoaded;

  void InitImmediately() override;
  void Update() override;

  static void StartOfflineMode();
  static inline bool OfflineMode = false;
  static inline bool ProtectMode = false;
  static void AbortAllDownloadTask();

  // Start-up checks. Stored settings: the build whose initial packet was copied, and how long the app check
  // waits for the server before it answers with the stored status.
  static constexpr const char* InInitialPacketExportedKey = "InInitialPacketExported";
  static constexpr const char* CheckAppVersionWaitTimeKey = "CheckAppVersionWaitTime";
  static constexpr const char* PatchLogFileName = "PatchLog.txt";
  static constexpr const char* DiskFullText = "Oops, your phone storage is full, please clean up and try again.";
  static bool IsFirstInstall();
  // No local copy, or its UniqueID differs from the built-in copy's (a copy that does not read has none).
  static bool IsNeedPatchVersionAfterOverLayInstall();
  static engine::Routine PatchVersionAfterOverLayInstall();
  // Ends when every file has been copied or one has failed; only a full copy marks the build as exported.
  static engine::Routine CheckInInitialPacketExport(bool forceExport);
  // Copies the initial packet (source folder, target folder, names, done, failed); the download queue's
  // copy unless a test sets another.
  using InitialPacketCopy = std::function<void(const std::string&, const std::string&, const std::vector<std::string>&,
                                               std::function<void()>, std::function<void(const std::exception&)>)>;
  static inline InitialPacketCopy InitialPacketCopier;
  // Each callback hears exactly once; a malformed or failed answer counts as Newest.
  static void CheckAppVersion(std::function<void(AppUpdateResult)> callback, float nextWaitTimeWhenForce);
  static void CheckAppVersionSync(std::function<void(AppUpdateResult)> callback);
  static AppUpdateResult GetVersionStatus();
  static float GetLastCheckAppVersionTime();
  // The server's answer (`config.json` of "minSupportAppVer"): the lowest supported version code and whether
  // updating is compulsory; none, with one line naming `where`, for one that does not read.
  struct AppVersionConfig {
    int64_t remoteVersionCode = 0;
    bool compulsory = false;
  };
  static std::optional<AppVersionConfig> ReadAppVersionConfig(std::string_view json, const std::string& where);
  static void StartProtect();
  static void StartProtectAndMergeDownloadedVersions(const std::shared_ptr<VersionInfo>& downloadedVersionFile);
  static void EndProtect();
  // Splits an engine version such as "2020.3.34f1" at "." and "f"; outputs of missing parts stay as they are.
  static void GetHostVersion(const std::string& text, int32_t& major, int32_t& minor, int32_t& patch);
  static bool IsNeedCopyFilesToDownloadPath();
  static void SaveInitialVersionFileToDownloadPath();
  // The parsed local copy; none when there is none or it does not read.
  static std::shared_ptr<VersionInfo> LoadVersionFileInDownloadPath();

  // True at once while both files are valid; else the local file, then the remote one, whose result the
  // callback gets. Calls made while a load runs are answered by it, each once.
  static void LoadVersionFile(const std::function<void(bool)>& onComplete);
  static void LoadLocalVersionFile(const std::function<void()>& onComplete);
  static void LoadRemoteVersionFile(const std::function<void(bool)>& onComplete);
  static bool IsVersionInfoValid();

  static std::vector<std::string> GetUpdateFiles(const std::string& groupName, const std::string& assetbundleName = "");
  static FileSet GetUpdateFilesDict(const std::string& groupName, const std::string& assetbundleName = "");
  static void RefreshRemoteToLocal(const std::vector<std::string>& files);
  static void RefreshRemoteToLocal(const std::string& groupName, const std::string& assetbundleName);
  static std::vector<std::string> GetFilesInGroup(const std::string& groupName);
  static std::shared_ptr<VersionItemInfo> GetGroupVersion(const std::string& groupName);
  static AssetBundleInfo GetAssetBundleInfo(const std::string& assetbundleName);
  // The bundle's address on the resource server; none when the remote file lacks it.
  static std::optional<std::string> GetRemoteAssetBundleUrl(const std::string& assetbundleName);
  static std::string RemoteVersionFileName();
  static std::shared_ptr<VersionInfo> GetLocalVersion();
  static std::shared_ptr<VersionInfo> GetRemoteVersion();
  static void SetRemoteVersion(std::shared_ptr<VersionInfo> file);
  static float GetLastDownloadRemoteVersionTime();
  static void SetLastDownloadRemoteVersionTime(float seconds);
  static std::string GetResRootVersion();
  static std::string GetResDesplayVersion();
  static int64_t GetVersionCode();
  static bool IsAppInReview() { return false; }
  static int32_t GetIOSVersionCodeOnline() { return -1; }
  static void SaveVersionFile();
  // Writes text and a line break to folder/name through a temporary file renamed over it.
  static bool CreateFile(const std::string& folder, const std::string& name, const std::string& text);
  // A new record of the built-in copy (an empty one, said once, when it does not read).
  static std::shared_ptr<VersionInfo> ReadBuiltIn();

 private:
  std::vector<float> watchers_;  // seconds waited by each offline watcher
  float sinceCheck_ = 0;
};

}  // namespace QuenlowSDK::Asset
