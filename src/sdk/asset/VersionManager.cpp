// Version files: the built-in copy, the local one in the download folder, the remote one on the resource server;
// and the start-up checks run on them.
#include "sdk/asset/VersionManager.h"

#include <charconv>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "engine/assets/Asset.h"
#include "engine/assets/JsonText.h"
#include "engine/assets/Resources.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/platform/Prefs.h"
#include "engine/platform/net/Reachability.h"
#include "engine/platform/net/WebRequest.h"
#include "engine/routines/Tween.h"
#include "engine/routines/Wait.h"
#include "network/APIManager.h"
#include "network/proto/others.pb.h"
#include "sdk/asset/AssetConfigController.h"
#include "sdk/asset/AssetUtils.h"
#include "sdk/asset/DownloadManager.h"
#include "sdk/asset/FilePathTools.h"
#include "sdk/core/EventManager.h"
#include "sdk/core/SDKEvents.h"
#include "sdk/platform/QuenlowNativeBridge.h"
#include "sdk/util/DebugUtil.h"
#include "sdk/util/Utils.h"

namespace fs = std::filesystem;

namespace QuenlowSDK::Asset {

namespace {

// Holds a local and a remote version file in one shared state and works out from them which
// bundles need downloading. LoadVersionFile reads the local file, then the remote one, with the
// built-in copy as the fallback for both. GetUpdateFiles and GetUpdateFilesDict compare the two,
// and RefreshRemoteToLocal copies remote records into the local file and saves it. The start-up
// checks bring the download folder in line with the installed build, copy the initial packet and
// ask the server for the app version. OfflineMode puts the built-in file in the remote one's place
// and skips the app version request.
constexpr const char* kFileError = "Version文件出错";

// Both times are seconds of realtimeSinceStartup, and a negative one means never. `waiting` is
// non-empty exactly while a load started by LoadVersionFile is running, which is how later callers
// know to join it.
struct VersionState {
  std::shared_ptr<VersionInfo> local, remote;
  float lastDownloadRemoteVersionTime = -1;
  float lastCheckAppVersionTime = -1;
  AppUpdateResult versionStatus = AppUpdateResult::Newest;
  bool toldOffline = false;
  std::shared_ptr<engine::http::WebRequest> fetch;
  std::vector<std::function<void(bool)>> waiting;
};

VersionState& State() {
  return *Framework::SingleInstance<VersionState>::Get([] {
    auto* s = new VersionState();
    // Gives look-ups a local file before any load has run, while `remote` stays null until one
    // does. ReadBuiltIn must not call State, since it runs while the state is still being made.
    s->local = VersionManager::ReadBuiltIn();
    return s;
  });
}

std::string LocalPath() { return FilePathTools::persistentDataPath_Platform() + "/" + VersionManager::versionFileName; }

std::string RemoteUrl() { return FilePathTools::AssetBundleDownloadPath() + "/" + VersionManager::RemoteVersionFileName(); }

void Answer(bool ok) {
  // The list is taken out before a callback runs, so a callback that asks for another load appends
  // to a fresh list and not to the one being walked. The clear makes the moved-from vector certain
  // to be empty.
  auto waiting = std::move(State().waiting);
  State().waiting.clear();
  for (auto& cb : waiting)
    if (cb) cb(ok);
}

bool Current(const std::string& name, const std::string& localHash, const std::string& remoteHash, bool trim) {
  // Equal hashes are not enough: a bundle whose file is gone has to be listed for download again.
  // GetUpdateFiles compares the hashes as they are, GetUpdateFilesDict after trimming them.
  if (!FilePathTools::IsFileExists(name)) return false;
  return trim ? AssetUtils::Trim(localHash) == AssetUtils::Trim(remoteHash) : localHash == remoteHash;
}

bool Reachable() {
  // A NetworkCheck that is set replaces the platform's own answer entirely.
  if (VersionManager::NetworkCheck) return VersionManager::NetworkCheck();
  return engine::Reachability::internetReachability() != engine::NetworkReachability::NotReachable;
}

// The protected state belongs to one run.
[[maybe_unused]] const bool kProtectReset =
    (Framework::detail::RegisterSingletonReset([] { VersionManager::ProtectMode = false; }), true);

}  // namespace

std::shared_ptr<VersionInfo> VersionManager::ReadBuiltIn() {
  // The text is parsed anew on each call, so each caller gets its own groups and can change them
  // without touching another's. The result is never null: text that does not read becomes an empty
  // file.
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

// Building the state reads the built-in file now instead of at the first look-up.
void VersionManager::InitImmediately() { State(); }

void VersionManager::Update() {
  if (watchers_.empty()) return;
  const float dt = engine::Time::unscaledDeltaTime();
  bool due = false;
  for (float& w : watchers_) {
    // A timer going from 11.9 to 12.1 is due, because the whole seconds past 10 change from 1 to
    // 2; from 12.1 to 12.3 both are 2 and it is not. Passing 10 itself also counts, as from 9.9 to
    // 10.1.
    float before = w;
    w += dt;
    // After 10 s, once a second.
    if (w >= 10.0f && (before < 10.0f || static_cast<int>(w - 10.0f) != static_cast<int>(before - 10.0f))) due = true;
  }
  // Reachability is asked only when a timer is due, not each frame. One success ends offline mode
  // for all watchers together.
  if (due && Reachable()) {
    OfflineMode = false;
    watchers_.clear();
  }
}

void VersionManager::StartOfflineMode() {
  OfflineMode = true;
  // Each call adds a timer of its own and leaves earlier ones running. Update can end offline mode
  // only while a timer exists; OfflineMode set on its own, as LoadVersionFile does without a
  // server address, stays on.
  Instance()->watchers_.push_back(0.0f);
}

void VersionManager::AbortAllDownloadTask() {
  // The test keeps an abort from creating a manager that has nothing to stop.
  if (DownloadManager::HasInstance()) DownloadManager::Instance()->AbortAllDownloadTask();
}

bool VersionManager::IsVersionInfoValid() {
  auto& s = State();
  // Negative: never loaded. 0 is a real time: an answer handed over in the first frame, before its time moves.
  float last = s.lastDownloadRemoteVersionTime;
  // The time moves only when a remote file has been read. A failed or an offline load therefore
  // starts no cooldown of its own, and the next LoadVersionFile may load again.
  return s.local && s.remote && last >= 0 && engine::Time::realtimeSinceStartup() - last < downloadRemoteVersionCD;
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
  // A null callback is queued too, since the list's size is what marks a load as running; Answer
  // skips it later.
  s.waiting.push_back(onComplete);
  if (s.waiting.size() > 1) return;  // joins the load running
  // The local file comes first, so by the time Answer runs both files are in place, whatever their
  // source. All queued callers get the same result.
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
  // The shared pointer is replaced and the old object is not changed, so code still holding the
  // earlier local file keeps reading that one.
  s.local = file ? std::make_shared<VersionInfo>(std::move(*file)) : ReadBuiltIn();
  if (onComplete) onComplete();
}

void VersionManager::LoadRemoteVersionFile(const std::function<void(bool)>& onComplete) {
  auto& s = State();
  if (OfflineMode) {
    // Offline the built-in copy stands in for the remote file and the load counts as a success.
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
    // Only a finished request with a status from 200 to 299 is parsed. Parse logs its own refusal,
    // so a bad body needs no further line here; a finished 404 goes to the last branch, a request
    // that did not finish to the middle one.
    if (r.state() == engine::http::RequestState::Finished && status >= 200 && status <= 299) {
      file = VersionInfo::Parse(r.response().body, url);
    } else if (r.state() != engine::http::RequestState::Finished) {
      DebugUtil::LogError("Response null. Server unreachable? Try again later. {0}", url);
    } else {
      DebugUtil::LogError("Unexpected response from server: {0}, StatusCode = {1}", url, status);
    }
    if (file) {
      st.remote = std::make_shared<VersionInfo>(std::move(*file));
      // Set only for a file that was read, which starts the cooldown tested by IsVersionInfoValid.
      // The listener runs after `remote` is in place and can already use it.
      st.lastDownloadRemoteVersionTime = engine::Time::realtimeSinceStartup();
      if (OnRemoteVersionLoaded) OnRemoteVersionLoaded(st.remote->Version.value_or(""));
    } else {
      // Unreachable, an error status, or a body that is not a version file: the built-in copy, reported.
      st.remote = ReadBuiltIn();
    }
    // On false `remote` is still usable, because the built-in copy has taken its place.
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
  // The local group's flag decides, even if the remote one differs. For a whole group
  // `assetbundleName` is ignored, and each remote bundle is listed that is unknown locally, has
  // another hash or has no file on disk. Bundles only the local group knows are not listed.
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
    // For a single bundle the names come from the records and not from the keys. With remote hash
    // "b2", a local "b2" and the file on disk nothing is listed; a local "a1" or a missing file
    // lists the remote name.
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
    // With no local group there is nothing to compare: the remote flag chooses between all its
    // bundles and the named one, without looking at hashes or the disk.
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

// Makes the same choice between whole group, single bundle and remote-only group as
// GetUpdateFiles, but pairs each name with the md5 the remote file gives for it, so that a
// download can be checked against it.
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
    // A local bundle without a hash is kept here with an empty one. It then differs from any
    // remote hash that has text and is listed.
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
    // Returning early for an empty name avoids the error lines that the hash and md5 look-ups
    // would write for it.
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
      // A name that occurs in several remote groups is recorded in each of them, and a listed name
      // the remote file does not have is passed over without a message.
      if (std::find(files.begin(), files.end(), name) == files.end()) continue;
      if (auto local = s.local->GetVersionItemInfo(groupName)) {
        local->Refresh(name, info);
      } else {
        // The local file gets a group of its own holding just this record. Sharing the remote
        // group object would also enter bundles that are not in `files` and make them look up to
        // date.
        auto added = std::make_shared<VersionItemInfo>();
        added->Version = group->Version;
        added->UpdateWholeGroup = group->UpdateWholeGroup;
        added->Refresh(name, info);
        s.local->Add(groupName, added);
      }
    }
  // Saved once after the walk, not per bundle, and also when no name matched.
  SaveVersionFile();
}

void VersionManager::RefreshRemoteToLocal(const std::string& groupName, const std::string& assetbundleName) {
  auto& s = State();
  if (!s.local || !s.remote) {
    DebugUtil::LogError(kFileError);
    return;
  }
  auto local = GetGroupVersion(groupName);
  // A group the local file does not have is left alone here, without a message; only the overload
  // taking a list of files adds groups.
  if (!local) return;
  auto remote = s.remote->GetVersionItemInfo(groupName);
  if (remote && local->UpdateWholeGroup) {
    // The local records are replaced as a set, so bundles the remote group no longer has disappear
    // from the local one. `assetbundleName` plays no part in this branch.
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

// Returns a copy, which later changes to the local file do not reach. An unknown bundle gives a
// default record with State NotExist and no name, not an error.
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
    // Both names are optional texts, and two unset ones compare equal. The first matching library
    // gives the address; with no match there is none, and the ordinary download path is not tried.
    for (const auto& commit : s.remote->ResPublicLibraryCommits)
      if (commit.CustomName == found->AssetBundleNameOutside)
        return commit.GetResServerURL(false) + "/" + found->AssetBundlePathOutside.value_or("");
    return std::nullopt;
  }
  // With base "B", remote version "v1_2" and bundle "ui/a.ab" the address is "B/v1_2/ui/a.ab". The
  // name asked for is used, not the one in the record.
  return FilePathTools::AssetBundleDownloadPath() + "/" + s.remote->Version.value_or("") + "/" + assetbundleName;
}

std::string VersionManager::RemoteVersionFileName() {
  auto* config = AssetConfigController::Instance();
  // A VersionCode of "7" gives "Version.7.txt"; without a configuration the name is
  // "Version.1.txt".
  return "Version." + (config ? config->VersionCode : std::string("1")) + ".txt";
}

std::shared_ptr<VersionInfo> VersionManager::GetLocalVersion() { return State().local; }
std::shared_ptr<VersionInfo> VersionManager::GetRemoteVersion() { return State().remote; }
// Replacing the file does not make it count as fresh: IsVersionInfoValid also needs the time given
// to SetLastDownloadRemoteVersionTime.
void VersionManager::SetRemoteVersion(std::shared_ptr<VersionInfo> file) { State().remote = std::move(file); }
float VersionManager::GetLastDownloadRemoteVersionTime() { return State().lastDownloadRemoteVersionTime; }
void VersionManager::SetLastDownloadRemoteVersionTime(float seconds) { State().lastDownloadRemoteVersionTime = seconds; }

std::string VersionManager::GetResRootVersion() {
  auto& s = State();
  return s.remote ? s.remote->Version.value_or("") : std::string();
}

std::string VersionManager::GetResDesplayVersion() {
  auto& s = State();
  // Only a missing remote file gives "v0.0.0"; one without a Version gives an empty text. "v1_0_3"
  // is shown as "v1.0.3".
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
    // stoll stops at the first character that does not fit, so for "12a" it returns 12 with `used`
    // at 2 against a size of 3, and the next test refuses it. Empty and too large texts make stoll
    // throw, and each failure ends as 0 with a warning.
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
  // The result is not tested here, since a folder that could not be made shows up as a failed
  // write below.
  fs::create_directories(folder, ec);
  DebugUtil::Log("write version:" + path);
  {
    // The inner block closes the stream before the rename. A write that fails, on a full disk for
    // instance, is noticed at the flush, while the old file is still untouched.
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

// ---- Start-up checks.

namespace {

constexpr int32_t kCheckUpdateStart = 5, kCheckUpdateSuccess = 6, kCheckUpdateFailure = 7;

const char* ResultName(AppUpdateResult r) {
  switch (r) {
    case AppUpdateResult::Newest: return "Newest";
    case AppUpdateResult::Suggested: return "Suggested";
    case AppUpdateResult::Force: return "Force";
  }
  return "Newest";
}

// One decimal whole number; none for anything else.
std::optional<int64_t> WholeNumber(std::string_view text) {
  int64_t value = 0;
  // from_chars accepts neither leading white space nor a "+", and reports a value beyond 64 bits
  // as an error. The test of `end` refuses trailing characters, so "34" reads and "34f" does not.
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || end != text.data() + text.size() || text.empty()) return std::nullopt;
  return value;
}

// A member's text: a string as it is, any other value as JSON.
std::string MemberText(const nlohmann::json& value) { return value.is_string() ? value.get<std::string>() : value.dump(); }

int32_t PartOrZero(const std::string& part) {
  auto v = WholeNumber(part);
  // A part that is no number or does not fit 32 bits counts as 0, so the narrowing below cannot
  // change a value.
  if (!v || *v < INT32_MIN || *v > INT32_MAX) return 0;
  return static_cast<int32_t>(*v);
}

std::string BuiltInText() {
  auto asset = engine::Resources::Load<engine::TextAsset>(VersionManager::BuiltInVersionPath);
  return asset ? asset->text : std::string();
}

// Files directly in the folder (sub-folders not counted).
std::vector<fs::path> TopFiles(const std::string& folder) {
  std::vector<fs::path> out;
  std::error_code ec;
  // With `ec` passed in, a folder that is missing or cannot be opened gives an empty list instead
  // of an exception.
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
    if (it->is_regular_file(ec)) out.push_back(it->path());
  return out;
}

}  // namespace

bool VersionManager::IsFirstInstall() {
  std::error_code ec;
  // The version file alone decides: a folder full of bundles but without it still counts as a
  // first install.
  return !fs::is_regular_file(LocalPath(), ec);
}

std::shared_ptr<VersionInfo> VersionManager::LoadVersionFileInDownloadPath() {
  DebugUtil::Log("LoadVersionFileInDownloadPath: " + LocalPath());
  // Null stands for a missing file as well as for one that does not read; callers that need the
  // difference ask IsFirstInstall. The shared state is not touched, so the file on disk can be
  // examined without replacing `local`.
  if (IsFirstInstall()) return nullptr;
  std::ifstream in(LocalPath(), std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  if (!in) {
    DebugUtil::LogError("{0}: the local version file cannot be read", LocalPath());
    return nullptr;
  }
  auto file = VersionInfo::Parse(text.str(), LocalPath());
  return file ? std::make_shared<VersionInfo>(std::move(*file)) : nullptr;
}

bool VersionManager::IsNeedPatchVersionAfterOverLayInstall() {
  if (IsFirstInstall()) return true;
  auto local = LoadVersionFileInDownloadPath();
  // A copy that does not read counts as one without a UniqueID.
  const std::string previous = local ? local->UniqueID.value_or("") : std::string();
  // Builds are told apart by UniqueID here, whereas IsNeedCopyFilesToDownloadPath compares
  // Version. The two checks can therefore differ for the same folder.
  return previous != ReadBuiltIn()->UniqueID.value_or("");
}

bool VersionManager::IsNeedCopyFilesToDownloadPath() {
  DebugUtil::Log("Start IsNeedCopyFilesToDownloadPath");
  if (IsFirstInstall()) return true;
  auto asset = engine::Resources::Load<engine::TextAsset>(BuiltInVersionPath);
  if (!asset) return true;
  auto local = LoadVersionFileInDownloadPath();
  auto builtIn = VersionInfo::Parse(asset->text, BuiltInVersionPath);
  const std::string localVersion = local ? local->Version.value_or("") : std::string();
  // A built-in file that is missing or does not read answers true, as does a local one that does
  // not read while the built-in one has a Version.
  return !builtIn || builtIn->Version.value_or("") != localVersion;
}

void VersionManager::SaveInitialVersionFileToDownloadPath() {
  // Writes the built-in text itself and not a parsed copy, so members that VersionInfo does not
  // know are kept.
  CreateFile(FilePathTools::persistentDataPath_Platform(), versionFileName, BuiltInText());
}

void VersionManager::GetHostVersion(const std::string& text, int32_t& major, int32_t& minor, int32_t& patch) {
  if (text.empty()) return;
  std::vector<std::string> parts(1);
  // "2020.3.34f1" splits into 2020, 3, 34 and 1, and the first three are used. A part that is
  // empty or missing leaves the caller's number as it was, so callers set all three to 0
  // beforehand.
  for (char c : text) {
    if (c == '.' || c == 'f')
      parts.emplace_back();
    else
      parts.back() += c;
  }
  int32_t* outputs[] = {&major, &minor, &patch};
  for (size_t i = 0; i < 3 && i < parts.size(); ++i)
    if (!parts[i].empty()) *outputs[i] = PartOrZero(parts[i]);
}

// Brings the download folder in line with the installed build. Without a version file it writes
// the built-in one; otherwise it either empties the folder or, for another UniqueID, keeps the
// bundles that still fit and deletes those that changed. It then writes a short report and forces
// the export of the initial packet.
engine::Routine VersionManager::PatchVersionAfterOverLayInstall() {
  DebugUtil::Log("PatchVersionAfterOverLayInstall begin");
  std::vector<std::string> report;
  auto note = [&report](const std::string& line) {
    report.push_back(line);
    DebugUtil::Log(line);
  };
  const std::string folder = FilePathTools::persistentDataPath_Platform();
  std::error_code ec;
  if (!IsFirstInstall()) {
    auto previous = LoadVersionFileInDownloadPath();
    auto builtIn = ReadBuiltIn();
    int32_t dMajor = 0, dMinor = 0, dPatch = 0, lMajor = 0, lMinor = 0, lPatch = 0;
    GetHostVersion(previous ? previous->HostVersion.value_or("") : std::string(), dMajor, dMinor, dPatch);
    GetHostVersion(builtIn->HostVersion.value_or(""), lMajor, lMinor, lPatch);
    note(fmt::format("PatchVersionAfterOverLayInstall downloadHostBigVersion : {0}, downloadHostMiddleVersion : {1}, "
                     "downloadHostMinVersion : {2}", dMajor, dMinor, dPatch));
    note(fmt::format("PatchVersionAfterOverLayInstall localHostBigVersion : {0}, localHostMiddleVersion : {1}, "
                     "localHostMinVersion : {2}", lMajor, lMinor, lPatch));
    // The two tests meet at 2020.3.34 without a gap: old is anything below it, new is that version
    // or later. Going from 2020.3.20 to 2020.3.40 empties the folder, from 2020.3.34 to 2020.3.40
    // does not.
    const bool oldEngine = dMajor < 2020 || (dMajor == 2020 && dMinor < 3) || (dMajor == 2020 && dMinor == 3 && dPatch < 34);
    const bool newEngine = lMajor > 2020 || (lMajor == 2020 && lMinor > 3) || (lMajor == 2020 && lMinor == 3 && lPatch > 33);
    const std::string previousId = previous ? previous->UniqueID.value_or("") : std::string();
    // The empty id also covers a local file that did not read, so `previous` is certain to be set
    // in the branch below, which uses it without a test.
    if (previousId.empty() || (oldEngine && newEngine) || dMajor != lMajor) {
      if (fs::is_directory(folder, ec)) {
        try {
          // A failure is logged and the routine goes on, so the new version file is written even
          // if some old files remain.
          AssetUtils::Empty(folder);
        } catch (const std::exception& e) {
          DebugUtil::LogError("PatchVersionAfterOverLayInstall: cannot empty {0}: {1}", folder, e.what());
        }
      }
      note("PatchVersionAfterOverLayInstall clear persistentDataPath_Platform because overlayinstall in old version.");
    } else if (previousId != builtIn->UniqueID.value_or("")) {
      // Keep each bundle the new build still lists with the same hash (or md5, when the old file lacks it).
      tsl::ordered_map<std::string, std::vector<AssetBundleInfo>> kept;
      for (const auto& [groupName, group] : builtIn->ResGroups)
        for (const auto& [name, info] : group->AssetBundles) {
          // The try covers a single bundle: an error from the disk is logged and the walk goes on
          // with the next one.
          try {
            const std::string path = folder + "/" + name;
            // A bundle that is not on disk keeps the built-in record unchanged, and only a file
            // that is there can be kept or deleted. The name is checked first because it becomes
            // part of a path that may be removed.
            if (!AssetUtils::IsSafeRelativePath(name) || !fs::is_regular_file(path)) continue;
            // The hash comes from the old version file and is compared with the new build's. Old
            // "a1" and new "a1" keep the file, new "b2" deletes it; with no old hash the md5 of
            // the file itself is worked out and compared.
            const std::string hash = previous->GetAssetBundleHash(groupName, name);
            const bool fits = hash.empty() ? AssetUtils::BuildFileMd5(path).value_or("") == info.Md5.value_or("")
                                           : hash == info.HashString.value_or("");
            if (fits) {
              AssetBundleInfo record = info;
              record.State = AssetState::ExistInDownLoad;
              kept[groupName].push_back(std::move(record));
            } else {
              fs::remove(path);
              DebugUtil::Log("PatchVersionAfterOverLayInstall delete : {0} group : {1} ,because with different md5", name,
                             groupName);
            }
          } catch (const std::exception& e) {
            engine::Debug::LogError(e.what());
          }
        }
      // Applied after the walk, because Refresh may insert into the maps the walk goes through: it
      // stores under the record's own name, which need not be the key.
      for (const auto& [groupName, records] : kept)
        for (const auto& record : records) {
          const std::string name = record.AssetBundleName.value_or("");
          if (auto group = builtIn->GetVersionItemInfo(groupName)) group->Refresh(name, record);
          DebugUtil::Log("PatchVersionAfterOverLayInstall sync : {0} group : {1}", name, groupName);
        }
    }
    // Written once the bundles are dealt with. If the ids differ, an interruption before this
    // point leaves the old id or no file, and IsNeedPatchVersionAfterOverLayInstall still answers
    // true at the next start.
    CreateFile(folder, versionFileName, builtIn->ToJson());
  } else {
    DebugUtil::Log("PatchVersionAfterOverLayInstall SaveInitialVersionFileToDownloadPath");
    SaveInitialVersionFileToDownloadPath();
  }
  // Counted before this run's report is written, so an emptied folder shows the version file
  // alone.
  auto files = TopFiles(folder);
  if (files.size() == 1 && files[0].string().ends_with(versionFileName))
    note(std::string("PatchVersionAfterOverLayInstall only ") + versionFileName + " exist.");
  std::string text;
  for (size_t i = 0; i < report.size(); ++i) text += (i ? "\n" : "") + report[i];
  CreateFile(folder, PatchLogFileName, text);
  // Forced, because the folder may just have been emptied while Prefs still holds this build's id
  // from an earlier export.
  co_await CheckInInitialPacketExport(true);
  DebugUtil::Log("PatchVersionAfterOverLayInstall end");
}

engine::Routine VersionManager::CheckInInitialPacketExport(bool forceExport) {
  DebugUtil::Log("CheckInInitialPacketExport enter");
  const std::string id = ReadBuiltIn()->UniqueID.value_or("");
  // The stored id is that of the build whose packet was last copied whole, so an equal one means
  // there is nothing to do.
  if (!forceExport && engine::Prefs::GetString(InInitialPacketExportedKey) == id) co_return;
  DebugUtil::Log("CheckInInitialPacketExport start");
  std::vector<std::string> names;
  if (auto* config = AssetConfigController::Instance())
    for (const auto& group : config->Groups) {
      for (auto& p : group.GetInInitialPacketPaths(true)) names.push_back(p);
      for (auto& p : group.GetInInitialPacketPaths(false)) names.push_back(p);
    }
  struct Export {
    bool done = false, failed = false, diskFull = false;
  };
  // Held by the callbacks as well as by the routine, so a callback that arrives after the routine
  // has ended still writes to a live object.
  auto state = std::make_shared<Export>();
  auto onDone = [state] { state->done = true; };
  // The copy stops at its first failed file; that ends the export too.
  auto onError = [state](const std::exception& e) {
    state->failed = true;
    state->done = true;
    // The diskFull flag limits the window to one, even if the error is reported more than once.
    if (Utils::IsDiskFull(&e) && !state->diskFull) {
      state->diskFull = true;
      auto data = std::make_shared<SDKEvents::ConfirmWindowEvent::UIData>();
      data->DescString = DiskFullText;
      EventManager::Instance()->Trigger<SDKEvents::ConfirmWindowEvent>()->Data(data).Trigger();
    }
  };
  const std::string source = FilePathTools::streamingAssetsPath_Platform_ForWWWLoad();
  const std::string target = FilePathTools::persistentDataPath_Platform();
  if (InitialPacketCopier)
    InitialPacketCopier(source, target, names, onDone, onError);
  else
    DownloadManager::Instance()->CopyBundleToDownloadFolder(source, target, names, onDone, onError, false);
  while (!state->done) co_await engine::NextFrame{};
  DebugUtil::Log("Copy InitialPacket to download end");
  // The player has been told by the window already, so no warning follows. The id is not stored on
  // this path either, and the next start tries again.
  if (state->diskFull) co_return;
  if (state->failed) {
    // Marked only after a full copy, so the next start copies again.
    DebugUtil::LogWarning("CheckInInitialPacketExport: the initial packet was not copied whole");
    co_return;
  }
  engine::Prefs::SetString(InInitialPacketExportedKey, id);
  engine::Prefs::Save();
  DebugUtil::Log("CheckInInitialPacketExport finish");
}

std::optional<VersionManager::AppVersionConfig> VersionManager::ReadAppVersionConfig(std::string_view json,
                                                                                     const std::string& where) {
  auto refuse = [&where](const std::string& what) -> std::optional<AppVersionConfig> {
    DebugUtil::LogError("{0}: the app version answer does not read: {1}", where, what);
    return std::nullopt;
  };
  auto object = [](std::string_view text) -> std::optional<nlohmann::json> {
    // Nesting depth is tested on the raw text, before the parser builds a value from it.
    if (engine::JsonTooDeepAt(text)) return std::nullopt;
    auto value = nlohmann::json::parse(text, nullptr, false);
    if (value.is_discarded() || !value.is_object()) return std::nullopt;
    return value;
  };
  auto config = object(json);
  if (!config) return refuse("not a JSON object");
  AppVersionConfig out;
  // MemberText lets the number 12 and the text "12" both read as 12. A value that is no whole
  // number gives 0, which no positive local code is below, so it asks for no update.
  if (auto it = config->find("google"); it != config->end()) out.remoteVersionCode = WholeNumber(MemberText(*it)).value_or(0);
  if (auto it = config->find("force"); it != config->end()) {
    // "force" may be an object or a text that holds one: both become text first and are parsed
    // from there. Anything else refuses the whole answer.
    auto force = object(MemberText(*it));
    if (!force) return refuse("\"force\" is not a JSON object");
    if (auto g = force->find("google"); g != force->end()) {
      std::string flag = MemberText(*g);
      // Lower case makes true, "True" and "TRUE" count alike. The cast to unsigned char is needed
      // because tolower is undefined for negative values.
      for (char& c : flag) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
      out.compulsory = flag == "true";
    }
  }
  return out;
}

AppUpdateResult VersionManager::GetVersionStatus() { return State().versionStatus; }
float VersionManager::GetLastCheckAppVersionTime() { return State().lastCheckAppVersionTime; }

namespace {

void CheckAppVersionWith(std::function<void(AppUpdateResult)> callback, std::optional<float> nextWaitTimeWhenForce) {
  auto& s = State();
  const float last = s.lastCheckAppVersionTime;
  // Offline or within the cooldown the last known status is handed out at once; before a first
  // reply that is Newest.
  if (VersionManager::OfflineMode ||
      (last >= 0 && engine::Time::realtimeSinceStartup() - last < VersionManager::checkAppVersionCD)) {
    if (callback) callback(s.versionStatus);
    return;
  }
  DebugUtil::Log("Start CheckAppVersion");
  // Set when the request starts, not when it is answered, so a second call in the meantime gets
  // the status so far and sends no second request.
  s.lastCheckAppVersionTime = engine::Time::realtimeSinceStartup();
  DownloadManager::Track(kCheckUpdateStart, {});
  const int64_t localCode = QuenlowNativeBridge::GetVersionCode();
  // The first of the reply and the delayed call answers; the other finds the callback gone.
  auto pending = std::make_shared<std::function<void(AppUpdateResult)>>(std::move(callback));
  auto answer = [pending](AppUpdateResult r) {
    // Copies of `answer` share one `pending`. It is emptied before the callback runs, so a
    // callback that leads back here cannot be called twice.
    auto cb = std::move(*pending);
    *pending = nullptr;
    if (cb) cb(r);
  };
  Network::API::Protocol::CGetConfig request;
  request.set_route("minSupportAppVer");
  Network::API::APIManager::Instance()->Send<Network::API::Protocol::CGetConfig, Network::API::Protocol::SGetConfig>(
      request,
      [answer, localCode, nextWaitTimeWhenForce](const Network::API::Protocol::SGetConfig& reply) {
        auto& st = State();
        if (reply.config().json().empty()) {
          // The server holds no such configuration: nothing asks for an update.
          DebugUtil::LogWarning("minSupportAppVer: the server has no app version configuration");
          st.versionStatus = AppUpdateResult::Newest;
          answer(AppUpdateResult::Newest);
          return;
        }
        auto config = VersionManager::ReadAppVersionConfig(reply.config().json(), "minSupportAppVer");
        if (!config) {
          st.versionStatus = AppUpdateResult::Newest;
          DownloadManager::Track(kCheckUpdateFailure, {"MalformedReply", "minSupportAppVer"});
          answer(AppUpdateResult::Newest);
          return;
        }
        DebugUtil::Log("localVersionCode : " + std::to_string(localCode) +
                       "   remoteVersionCode : " + std::to_string(config->remoteVersionCode));
        // With remote code 120, a local 120 or higher is Newest; a local 119 is Force when the
        // configuration is compulsory and Suggested otherwise.
        AppUpdateResult result = localCode >= config->remoteVersionCode ? AppUpdateResult::Newest
                                 : config->compulsory                   ? AppUpdateResult::Force
                                                                        : AppUpdateResult::Suggested;
        st.versionStatus = result;
        const float wait = result == AppUpdateResult::Force && nextWaitTimeWhenForce ? *nextWaitTimeWhenForce : 0.0f;
        // A reply that comes after the delayed call still updates the status and sends this event,
        // though the callback has had its answer. Listeners of the event thus learn the real
        // result.
        EventManager::Instance()
            ->Trigger<SDKEvents::CheckUpdateEvent>()
            ->Data(SDKEvents::CheckUpdateEvent::CheckUpdateEventType::CHECK_UPDATE_EVENT_TYPE_FINISH, result, "")
            .Trigger();
        DownloadManager::Track(kCheckUpdateSuccess, {ResultName(result)});
        if (nextWaitTimeWhenForce) {
          // Meant for a later check: a Force result makes that one wait up to this long for its
          // reply, and any other result sets the wait back to 0. A failed or malformed reply
          // leaves the stored time alone.
          engine::Prefs::SetFloat(VersionManager::CheckAppVersionWaitTimeKey, wait);
          engine::Prefs::Save();
        }
        answer(result);
      },
      [answer](Network::API::ErrorCode code, const std::string& message, const Network::API::Protocol::SGetConfig*) {
        const std::string name = Network::API::ErrorCodeName(code);
        // A failed check is harmless (it counts as the newest): a warning, not an error.
        DebugUtil::LogWarning("check version get config failed with errno = {0} errmsg = {1}", name, message);
        State().versionStatus = AppUpdateResult::Newest;
        DownloadManager::Track(kCheckUpdateFailure, {name, message});
        answer(AppUpdateResult::Newest);
      });
  if (nextWaitTimeWhenForce) {
    const float delay = engine::Prefs::GetFloat(VersionManager::CheckAppVersionWaitTimeKey, 0.0f);
    // The status is read when the delay ends, not now. Without a reply by then the callback gets
    // the result of the previous check, or Newest if there was none.
    engine::Tween::DelayedCall(delay, [answer] { answer(State().versionStatus); }, true);
  }
}

}  // namespace

void VersionManager::CheckAppVersion(std::function<void(AppUpdateResult)> callback, float nextWaitTimeWhenForce) {
  CheckAppVersionWith(std::move(callback), nextWaitTimeWhenForce);
}

void VersionManager::CheckAppVersionSync(std::function<void(AppUpdateResult)> callback) {
  // With no wait time there is no delayed call and nothing is stored in Prefs: once a request is
  // sent, the callback waits for its reply or error.
  CheckAppVersionWith(std::move(callback), std::nullopt);
}

void VersionManager::StartProtect() { StartProtectAndMergeDownloadedVersions(nullptr); }

void VersionManager::StartProtectAndMergeDownloadedVersions(const std::shared_ptr<VersionInfo>& downloadedVersionFile) {
  auto& s = State();
  // Puts both times at 900 s of run time, so the cooldowns hold from the start: at 20 s the
  // difference is -880, below any positive cooldown. Until the clock has passed 900 plus the
  // cooldown, neither a load nor an app version check goes to the server.
  s.lastCheckAppVersionTime = s.lastDownloadRemoteVersionTime = 900;
  // Two separate reads, so that the built-in groups of `local` and `remote` are different objects
  // and a refresh of one does not alter the other.
  s.local = ReadBuiltIn();
  s.remote = ReadBuiltIn();
  if (downloadedVersionFile) {
    for (const auto& [groupName, group] : downloadedVersionFile->ResGroups) {
      auto local = s.local->GetVersionItemInfo(groupName);
      if (!local) {
        // A group the build lacks goes into both files as one object shared with the downloaded
        // file. Its hashes are then equal on both sides, and only a missing file can make a bundle
        // of it due for download.
        s.local->Add(groupName, group);
        s.remote->Add(groupName, group);
        DebugUtil::Log("StartProtectAndMergeDownloadedVersions ResGroups " + groupName);
        continue;
      }
      auto remote = s.remote->GetVersionItemInfo(groupName);
      for (const auto& [name, info] : group->AssetBundles) {
        // The build's own record wins over a downloaded one of the same name; only bundles the
        // build does not list are added.
        if (local->AssetBundles.count(name)) continue;
        local->Add(name, info);
        if (remote) remote->Add(name, info);
        DebugUtil::Log("StartProtectAndMergeDownloadedVersions AssetBundles " + name);
      }
    }
  }
  SaveVersionFile();
  ProtectMode = true;
}

void VersionManager::EndProtect() {
  auto& s = State();
  // Negative times count as never, so the next load and the next app version check go ahead
  // without waiting for a cooldown. The files set by the protected state stay in use until that
  // load replaces them.
  s.lastCheckAppVersionTime = s.lastDownloadRemoteVersionTime = -86400;
  OfflineMode = false;
  ProtectMode = false;
}

}  // namespace QuenlowSDK::Asset
