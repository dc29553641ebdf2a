// Version files: the local one in the download folder, the remote one from the resource server.
#include "sdk/asset/VersionManager.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/platform/net/WebRequest.h"
#include "framework/core/Manager.h"
#include "sdk/asset/DownloadManager.h"
#include "sdk/asset/FilePathTools.h"
#include "sdk/util/DebugUtil.h"

namespace QuenlowSDK::Asset {

namespace {

constexpr const char* kFileError = "Version文件出错";

struct VersionState {
  std::optional<VersionFile> local, remote;
  float remoteFetchedAt = 0;
  bool toldOffline = false;
  std::shared_ptr<engine::http::WebRequest> fetch;
  std::vector<std::function<void(bool)>> waiting;
};

VersionState& State() {
  return *Framework::SingleInstance<VersionState>::Get([] { return new VersionState(); });
}

std::string LocalPath() { return FilePathTools::DownloadFolder() + "/" + VersionManager::kVersionFileName; }

void LoadLocal() {
  auto& s = State();
  std::ifstream in(LocalPath(), std::ios::binary);
  if (!in) {
    // Nothing fetched yet on this device: an empty local file.
    s.local = VersionFile{};
    return;
  }
  std::stringstream text;
  text << in.rdbuf();
  s.local = VersionFile::Parse(text.str(), LocalPath());
  // A damaged local file is kept aside and started afresh, so every bundle is checked again.
  if (!s.local) {
    std::error_code ec;
    std::filesystem::rename(LocalPath(), LocalPath() + ".bad", ec);
    s.local = VersionFile{};
  }
}

void SaveLocal() {
  auto& s = State();
  if (!s.local) return;
  std::error_code ec;
  std::filesystem::create_directories(FilePathTools::DownloadFolder(), ec);
  const std::string temp = LocalPath() + ".temp";
  {
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    out << s.local->Write();
    if (!out) {
      engine::Debug::LogWarning("VersionManager: cannot write " + temp);
      return;
    }
  }
  std::filesystem::rename(temp, LocalPath(), ec);
  if (ec) engine::Debug::LogWarning("VersionManager: cannot replace " + LocalPath() + ": " + ec.message());
}

void Answer(bool ok) {
  auto waiting = std::move(State().waiting);
  State().waiting.clear();
  for (auto& cb : waiting)
    if (cb) cb(ok);
}

bool FileExists(const std::string& path) {
  std::error_code ec;
  return std::filesystem::is_regular_file(FilePathTools::DownloadFolder() + "/" + path, ec);
}

}  // namespace

void VersionManager::StartOfflineMode() { OfflineMode = true; }

void VersionManager::AbortAllDownloadTask() {
  if (DownloadManager::HasInstance()) DownloadManager::Instance()->AbortAllDownloadTask();
}

bool VersionManager::IsLocalLoaded() { return State().local.has_value(); }
bool VersionManager::IsRemoteLoaded() { return State().remote.has_value(); }

std::string VersionManager::GetResDesplayVersion() {
  if (!State().remote) return "v0.0.0";
  std::string version = State().remote->version;
  std::replace(version.begin(), version.end(), '_', '.');
  return version;
}

std::string VersionManager::GetDownloadUrl(const std::string& path) {
  return FilePathTools::AssetDownloadRoot() + "/" + path;
}

void VersionManager::LoadVersionFile(const std::function<void(bool)>& onComplete) {
  auto& s = State();
  if (FilePathTools::ResServerUrl().empty() && !OfflineMode) {
    if (!s.toldOffline) DebugUtil::Log("VersionManager: no resource server address, playing offline");
    s.toldOffline = true;
    StartOfflineMode();
  }
  if (OfflineMode) {
    if (!s.local) LoadLocal();
    if (onComplete) onComplete(true);
    return;
  }
  if (s.local && s.remote && engine::Time::realtimeSinceStartup() - s.remoteFetchedAt < kRemoteFreshSeconds) {
    if (onComplete) onComplete(true);
    return;
  }
  s.waiting.push_back(onComplete);
  if (s.fetch) return;
  LoadLocal();
  s.fetch = engine::http::WebRequest::Get(GetDownloadUrl(kVersionFileName));
  s.fetch->SetTimeout(DownloadManager::DefaultTimeout);
  s.fetch->SetMaxBodySize(4 * 1024 * 1024);
  s.fetch->Send([](engine::http::WebRequest& r) {
    auto& st = State();
    st.fetch.reset();
    bool ok = false;
    if (r.state() == engine::http::RequestState::Finished && r.response().statusCode == 200) {
      ok = ReadRemoteVersionText(r.response().body);
    } else {
      engine::Debug::LogWarning("VersionManager: the remote version file did not load (" +
                                std::string(engine::http::RequestStateName(r.state())) + ", status " +
                                std::to_string(r.response().statusCode) + ")");
    }
    Answer(ok);
  });
}

bool VersionManager::ReadRemoteVersionText(std::string_view text) {
  auto& s = State();
  auto file = VersionFile::Parse(text, "the remote version file");
  if (!file) return false;
  if (!s.local) LoadLocal();
  s.remote = std::move(file);
  s.remoteFetchedAt = engine::Time::realtimeSinceStartup();
  return true;
}

FileSet VersionManager::GetUpdateFilesDict(const std::string& groupName, const std::string& assetbundleName) {
  auto& s = State();
  FileSet out;
  if (!s.local || !s.remote) {
    engine::Debug::LogWarning(kFileError);
    return out;
  }
  auto remote = s.remote->groups.find(groupName);
  auto local = s.local->groups.find(groupName);
  if (remote == s.remote->groups.end()) {
    if (local == s.local->groups.end()) engine::Debug::LogWarning("远端和本地的version文件都不包含:" + groupName);
    return out;
  }
  const FileSet* localFiles = local != s.local->groups.end() ? &local->second.files : nullptr;
  auto needs = [&](const std::string& path, const std::string& md5) {
    if (!FileExists(path)) return true;
    if (!localFiles) return true;
    auto it = localFiles->find(path);
    return it == localFiles->end() || it->second != md5;
  };
  const bool whole = local != s.local->groups.end() ? local->second.updateWhole : remote->second.updateWhole;
  if (whole) {
    for (const auto& [path, md5] : remote->second.files)
      if (needs(path, md5)) out[path] = md5;
  } else if (!assetbundleName.empty()) {
    auto it = remote->second.files.find(assetbundleName);
    if (it != remote->second.files.end() && needs(it->first, it->second)) out[it->first] = it->second;
  }
  return out;
}

void VersionManager::RefreshRemoteToLocal(const std::vector<std::string>& files) {
  auto& s = State();
  if (!s.local || !s.remote) {
    engine::Debug::LogWarning(kFileError);
    return;
  }
  for (const auto& path : files)
    for (const auto& [name, group] : s.remote->groups) {
      auto it = group.files.find(path);
      if (it == group.files.end()) continue;
      auto [local, added] = s.local->groups.try_emplace(name);
      if (added) local.value().updateWhole = group.updateWhole;
      local.value().files[path] = it->second;
    }
  SaveLocal();
}

}  // namespace QuenlowSDK::Asset
