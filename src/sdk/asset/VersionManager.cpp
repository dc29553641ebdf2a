// Version files: the built-in copy, the local one in the download folder, the remote one on the resource server.
#include "sdk/asset/VersionManager.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/assets/Asset.h"
#include "engine/assets/Resources.h"
#include "engine/core/Time.h"
#include "engine/platform/net/Reachability.h"
#include "engine/platform/net/WebRequest.h"
#include "sdk/asset/AssetConfigController.h"
#include "sdk/asset/AssetUtils.h"
#include "sdk/asset/DownloadManager.h"
#include "sdk/asset/FilePathTools.h"
#include "sdk/util/DebugUtil.h"

namespace fs = std::filesystem;

namespace QuenlowSDK::Asset {

namespace {

constexpr const char* kFileError = "Version文件出错";

struct VersionState {
  std::shared_ptr<VersionInfo> local, remote;
  float lastDownloadRemoteVersionTime = -1;
  bool toldOffline = false;
  std::shared_ptr<engine::http::WebRequest> fetch;
  std::vector<std::function<void(bool)>> waiting;
};

VersionState& State() {
  return *Framework::SingleInstance<VersionState>::Get([] {
    auto* s = new VersionState();
    s->local = VersionManager::ReadBuiltIn();
    return s;
  });
}

std::string LocalPath() { return FilePathTools::persistentDataPath_Platform() + "/" + VersionManager::versionFileName; }

std::string RemoteUrl() { return FilePathTools::AssetBundleDownloadPath() + "/" + VersionManager::RemoteVersionFileName(); }

void Answer(bool ok) {
  auto waiting = std::move(State().waiting);
  State().waiting.clear();
  for (auto& cb : waiting)
    if (cb) cb(ok);
}

bool Current(const std::string& name, const std::string& localHash, const std::string& remoteHash, bool trim) {
  if (!FilePathTools::IsFileExists(name)) return false;
  return trim ? AssetUtils::Trim(localHash) == AssetUtils::Trim(remoteHash) : localHash == remoteHash;
}

bool Reachable() {
  if (VersionManager::NetworkCheck) return VersionManager::NetworkCheck();
  return engine::Reachability::internetReachability() != engine::NetworkReachability::NotReachable;
}

}  // namespace

std::shared_ptr<VersionInfo> VersionManager::ReadBuiltIn() {
  auto asset = engine::Resources::Load<engine::TextAsset>(BuiltInVersionPath);
  std::optional<VersionInfo> file;
  if (asset) file = VersionInfo::Parse(asset->text, BuiltInVersionPath);
  if (!file) {
    static bool told = false;
    if (!told) DebugUtil::LogError("{0}: the built-in version file does not read; an empty one is used", BuiltInVersionPath);
    told = true;
    file = VersionInfo{};
  }
  return std::make_shared<VersionInfo>(std::move(*file));
}

void VersionManager::InitImmediately() { State(); }

void VersionManager::Update() {
  if (watchers_.empty()) return;
  const float dt = engine::Time::unscaledDeltaTime();
  bool due = false;
  for (float& w : watchers_) {
    float before = w;
    w += dt;
    // After 10 s, once a second.
    if (w >= 10.0f && (before < 10.0f || static_cast<int>(w - 10.0f) != static_cast<int>(before - 10.0f))) due = true;
  }
  if (due && Reachable()) {
    OfflineMode = false;
    watchers_.clear();
  }
}

void VersionManager::StartOfflineMode() {
  OfflineMode = true;
  Instance()->watchers_.push_back(0.0f);
}

void VersionManager::AbortAllDownloadTask() {
  if (DownloadManager::HasInstance()) DownloadManager::Instance()->AbortAllDownloadTask();
}

bool VersionManager::IsVersionInfoValid() {
  auto& s = State();
  float last = s.lastDownloadRemoteVersionTime;
  return s.local && s.remote && last > 0 && engine::Time::realtimeSinceStartup() - last < downloadRemoteVersionCD;
}

void VersionManager::LoadVersionFile(const std::function<void(bool)>& onComplete) {
  auto& s = State();
  if (FilePathTools::ResServerURL().empty() && !OfflineMode) {
    if (!s.toldOffline) DebugUtil::Log("VersionManager: no resource server address, playing offline");
    s.toldOffline = true;
    OfflineMode = true;
  }
  if (IsVersionInfoValid()) {
    if (onComplete) onComplete(true);
    return;
  }
  s.waiting.push_back(onComplete);
  if (s.waiting.size() > 1) return;  // joins the load running
  LoadLocalVersionFile([] { LoadRemoteVersionFile(Answer); });
}

void VersionManager::LoadLocalVersionFile(const std::function<void()>& onComplete) {
  auto& s = State();
  std::optional<VersionInfo> file;
  std::error_code ec;
  if (fs::is_regular_file(LocalPath(), ec)) {
    std::ifstream in(LocalPath(), std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    // A local copy that does not read falls back to the built-in copy, as a failed read does.
    if (in) file = VersionInfo::Parse(text.str(), LocalPath());
  }
  s.local = file ? std::make_shared<VersionInfo>(std::move(*file)) : ReadBuiltIn();
  if (onComplete) onComplete();
}

void VersionManager::LoadRemoteVersionFile(const std::function<void(bool)>& onComplete) {
  auto& s = State();
  if (OfflineMode) {
    s.remote = ReadBuiltIn();
    if (onComplete) onComplete(true);
    return;
  }
  const std::string url = RemoteUrl();
  s.fetch = engine::http::WebRequest::Get(url);
  s.fetch->SetConnectTimeout(RemoteConnectTimeout);
  s.fetch->SetTimeout(RemoteTimeout);
  s.fetch->SetMaxBodySize(16 * 1024 * 1024);
  s.fetch->Send([url, onComplete](engine::http::WebRequest& r) {
    auto& st = State();
    st.fetch.reset();
    const int32_t status = r.response().statusCode;
    std::optional<VersionInfo> file;
    if (r.state() == engine::http::RequestState::Finished && status >= 200 && status <= 299) {
      file = VersionInfo::Parse(r.response().body, url);
    } else if (r.state() != engine::http::RequestState::Finished) {
      DebugUtil::LogError("Response null. Server unreachable? Try again later. {0}", url);
    } else {
      DebugUtil::LogError("Unexpected response from server: {0}, StatusCode = {1}", url, status);
    }
    if (file) {
      st.remote = std::make_shared<VersionInfo>(std::move(*file));
      st.lastDownloadRemoteVersionTime = engine::Time::realtimeSinceStartup();
      if (OnRemoteVersionLoaded) OnRemoteVersionLoaded(st.remote->Version.value_or(""));
    } else {
      // Unreachable, an error status, or a body that is not a version file: the built-in copy, reported.
      st.remote = ReadBuiltIn();
    }
    if (onComplete) onComplete(file.has_value());
  });
}

std::vector<std::string> VersionManager::GetUpdateFiles(const std::string& groupName,
                                                        const std::string& assetbundleName) {
  auto& s = State();
  std::vector<std::string> out;
  if (!s.local || !s.remote) {
    DebugUtil::LogError("remoteVersion文件出错");
    return out;
  }
  auto local = s.local->GetVersionItemInfo(groupName);
  auto remote = s.remote->GetVersionItemInfo(groupName);
  if (local && local->UpdateWholeGroup) {
    if (remote)
      for (const auto& [name, info] : remote->AssetBundles) {
        std::string remoteHash = s.remote->GetAssetBundleHash(groupName, name);
        auto l = local->AssetBundles.find(name);
        if (l == local->AssetBundles.end() || !Current(name, l->second.HashString.value_or(""), remoteHash, false))
          out.push_back(name);
      }
    return out;
  }
  if (local) {
    std::string remoteName = s.remote->GetAssetBundleByKeyAndName(groupName, assetbundleName);
    std::string localName = s.local->GetAssetBundleByKeyAndName(groupName, assetbundleName);
    std::string remoteHash = s.remote->GetAssetBundleHash(groupName, remoteName);
    s.remote->GetAssetBundleMd5(groupName, remoteName);
    if (remoteName.empty()) return out;
    if (!localName.empty() && Current(localName, s.local->GetAssetBundleHash(groupName, localName), remoteHash, false))
      return out;
    out.push_back(remoteName);
    return out;
  }
  if (remote) {
    if (remote->UpdateWholeGroup) {
      for (const auto& [name, info] : remote->AssetBundles) out.push_back(name);
    } else {
      std::string remoteName = s.remote->GetAssetBundleByKeyAndName(groupName, assetbundleName);
      if (!remoteName.empty()) out.push_back(remoteName);
    }
    return out;
  }
  DebugUtil::LogError("远端和本地的version文件都不包含:" + groupName);
  return out;
}

FileSet VersionManager::GetUpdateFilesDict(const std::string& groupName, const std::string& assetbundleName) {
  auto& s = State();
  FileSet out;
  if (!s.local || !s.remote) {
    DebugUtil::LogError(kFileError);
    return out;
  }
  auto local = s.local->GetVersionItemInfo(groupName);
  auto remote = s.remote->GetVersionItemInfo(groupName);
  if (local && local->UpdateWholeGroup) {
    FileSet localHashes;
    for (const auto& [name, info] : local->AssetBundles) localHashes[name] = s.local->GetAssetBundleHash(groupName, name);
    if (remote)
      for (const auto& [name, info] : remote->AssetBundles) {
        std::string remoteHash = s.remote->GetAssetBundleHash(groupName, name);
        std::string remoteMd5 = s.remote->GetAssetBundleMd5(groupName, name);
        auto l = localHashes.find(name);
        if (l == localHashes.end() || !Current(name, l->second, remoteHash, true)) out[name] = remoteMd5;
      }
    return out;
  }
  if (local) {
    if (assetbundleName.empty()) return out;
    std::string remoteName = s.remote->GetAssetBundleByKeyAndName(groupName, assetbundleName);
    std::string localName = s.local->GetAssetBundleByKeyAndName(groupName, assetbundleName);
    std::string remoteHash = s.remote->GetAssetBundleHash(groupName, remoteName);
    std::string remoteMd5 = s.remote->GetAssetBundleMd5(groupName, remoteName);
    if (remoteName.empty()) return out;
    if (!localName.empty() && Current(localName, s.local->GetAssetBundleHash(groupName, localName), remoteHash, true))
      return out;
    out[remoteName] = remoteMd5;
    return out;
  }
  if (remote) {
    if (remote->UpdateWholeGroup) {
      for (const auto& [name, info] : remote->AssetBundles) out[name] = s.remote->GetAssetBundleMd5(groupName, name);
    } else {
      std::string remoteName = s.remote->GetAssetBundleByKeyAndName(groupName, assetbundleName);
      std::string remoteMd5 = s.remote->GetAssetBundleMd5(groupName, remoteName);
      if (!remoteName.empty()) out[remoteName] = remoteMd5;
    }
    return out;
  }
  DebugUtil::LogError("远端和本地的version文件都不包含:" + groupName);
  return out;
}

void VersionManager::RefreshRemoteToLocal(const std::vector<std::string>& files) {
  auto& s = State();
  if (!s.local || !s.remote) {
    DebugUtil::LogError(kFileError);
    return;
  }
  for (const auto& [groupName, group] : s.remote->ResGroups)
    for (const auto& [name, info] : group->AssetBundles) {
      if (std::find(files.begin(), files.end(), name) == files.end()) continue;
      if (auto local = s.local->GetVersionItemInfo(groupName)) {
        local->Refresh(name, info);
      } else {
        auto added = std::make_shared<VersionItemInfo>();
        added->Version = group->Version;
        added->UpdateWholeGroup = group->UpdateWholeGroup;
        added->Refresh(name, info);
        s.local->Add(groupName, added);
      }
    }
  SaveVersionFile();
}

void VersionManager::RefreshRemoteToLocal(const std::string& groupName, const std::string& assetbundleName) {
  auto& s = State();
  if (!s.local || !s.remote) {
    DebugUtil::LogError(kFileError);
    return;
  }
  auto local = GetGroupVersion(groupName);
  if (!local) return;
  auto remote = s.remote->GetVersionItemInfo(groupName);
  if (remote && local->UpdateWholeGroup) {
    local->Refresh(remote->AssetBundles);
    SaveVersionFile();
    return;
  }
  if (remote && !assetbundleName.empty()) {
    auto it = remote->AssetBundles.find(assetbundleName);
    if (it != remote->AssetBundles.end()) {
      local->Refresh(assetbundleName, it->second);
      SaveVersionFile();
      return;
    }
  }
  // Also a remote file without the group: nothing is recorded.
  DebugUtil::LogError("远端没有资源:" + assetbundleName);
}

std::vector<std::string> VersionManager::GetFilesInGroup(const std::string& groupName) {
  auto& s = State();
  if (!s.local) s.local = ReadBuiltIn();
  if (!s.local->GetVersionItemInfo(groupName)) {
    DebugUtil::LogError("grounName " + groupName + ", Not Exsits!");
    return {};
  }
  return s.local->GetAssetBundlesByKey(groupName);
}

std::shared_ptr<VersionItemInfo> VersionManager::GetGroupVersion(const std::string& groupName) {
  auto& s = State();
  if (groupName.empty() || !s.local) return nullptr;
  return s.local->GetVersionItemInfo(groupName);
}

AssetBundleInfo VersionManager::GetAssetBundleInfo(const std::string& assetbundleName) {
  auto& s = State();
  const AssetBundleInfo* found = s.local ? s.local->FindBundle(assetbundleName) : nullptr;
  return found ? *found : AssetBundleInfo{};
}

std::optional<std::string> VersionManager::GetRemoteAssetBundleUrl(const std::string& assetbundleName) {
  auto& s = State();
  if (!s.remote) return std::nullopt;
  const AssetBundleInfo* found = s.remote->FindBundle(assetbundleName);
  if (!found) return std::nullopt;
  if (found->FromOutside) {
    for (const auto& commit : s.remote->ResPublicLibraryCommits)
      if (commit.CustomName == found->AssetBundleNameOutside)
        return commit.GetResServerURL(false) + "/" + found->AssetBundlePathOutside.value_or("");
    return std::nullopt;
  }
  return FilePathTools::AssetBundleDownloadPath() + "/" + s.remote->Version.value_or("") + "/" + assetbundleName;
}

std::string VersionManager::RemoteVersionFileName() {
  auto* config = AssetConfigController::Instance();
  return "Version." + (config ? config->VersionCode : std::string("1")) + ".txt";
}

std::shared_ptr<VersionInfo> VersionManager::GetLocalVersion() { return State().local; }
std::shared_ptr<VersionInfo> VersionManager::GetRemoteVersion() { return State().remote; }
void VersionManager::SetRemoteVersion(std::shared_ptr<VersionInfo> file) { State().remote = std::move(file); }
float VersionManager::GetLastDownloadRemoteVersionTime() { return State().lastDownloadRemoteVersionTime; }
void VersionManager::SetLastDownloadRemoteVersionTime(float seconds) { State().lastDownloadRemoteVersionTime = seconds; }

std::string VersionManager::GetResRootVersion() {
  auto& s = State();
  return s.remote ? s.remote->Version.value_or("") : std::string();
}

std::string VersionManager::GetResDesplayVersion() {
  auto& s = State();
  if (!s.remote) return "v0.0.0";
  std::string v = s.remote->Version.value_or("");
  for (char& c : v)
    if (c == '_') c = '.';
  return v;
}

int64_t VersionManager::GetVersionCode() {
  auto* config = AssetConfigController::Instance();
  try {
    if (!config) throw std::invalid_argument("no asset configuration");
    size_t used = 0;
    int64_t code = std::stoll(config->VersionCode, &used);
    if (used != config->VersionCode.size()) throw std::invalid_argument("not a whole number: " + config->VersionCode);
    return code;
  } catch (const std::exception& e) {
    DebugUtil::LogWarning("version is not in proper format. err = {0}", e.what());
    return 0;
  }
}

void VersionManager::SaveVersionFile() {
  auto& s = State();
  if (s.local) CreateFile(FilePathTools::persistentDataPath_Platform(), versionFileName, s.local->ToJson());
}

bool VersionManager::CreateFile(const std::string& folder, const std::string& name, const std::string& text) {
  const std::string path = folder + "/" + name;
  const std::string temp = path + ".temp";
  std::error_code ec;
  fs::create_directories(folder, ec);
  DebugUtil::Log("write version:" + path);
  {
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    out << text << '\n';
    if (!out.flush()) {
      DebugUtil::LogError("VersionManager: cannot write " + temp);
      fs::remove(temp, ec);
      return false;
    }
  }
  // One rename: a crash leaves either the old file or the new one, never half of one.
  fs::rename(temp, path, ec);
  if (ec) {
    DebugUtil::LogError("VersionManager: cannot replace " + path + ": " + ec.message());
    fs::remove(temp, ec);
    return false;
  }
  return true;
}

}  // namespace QuenlowSDK::Asset
