// The room resource updater over the version files and the download manager. Every completion reads the
// result the same way: ForceAbort is ignored, Success counts, anything else is a failure. The room queue
// alone pauses on an abort too, so that the next start resumes it instead of finding it running for ever.
#include "home/resources/ResourceUpdateSubSystem.h"

#include <algorithm>
#include <utility>
#include <cctype>

#include "config/tables/MainDataConfigManager.h"
#include "engine/assets/AssetBundle.h"
#include "engine/assets/Resources.h"
#include "engine/platform/net/Reachability.h"
#include "framework/core/EventDispatcher.h"
#include "framework/core/Events.h"
#include "framework/scene/AtlasConfig.h"
#include "framework/utils/CommonUtilsLog.h"
#include "framework/utils/TextFormat.h"
#include "home/RoomManager.h"
#include "home/model/HomeDataConfigManager.h"
#include "match3/level/InGameLevelSubSystem.h"
#include "sdk/asset/AssetUtils.h"
#include "sdk/asset/DownloadManager.h"
#include "sdk/asset/FilePathTools.h"
#include "sdk/asset/HeldBundle.h"
#include "sdk/asset/ResourcesManager.h"
#include "sdk/asset/VersionManager.h"

using QuenlowSDK::Asset::AssetUtils;
using QuenlowSDK::Asset::DownloadInfo;
using QuenlowSDK::Asset::DownloadManager;
using QuenlowSDK::Asset::DownloadResult;
using QuenlowSDK::Asset::FilePathTools;
using QuenlowSDK::Asset::MergeFileSet;
using QuenlowSDK::Asset::ResourcesManager;
using QuenlowSDK::Asset::VersionManager;
using FileSet = ResourceUpdateSubSystem::FileSet;

namespace {

// Offline the local files are all there is: nothing is fetched and the version files are not asked.
bool Offline() { return VersionManager::OfflineMode; }

// Without a ResourcesManager instance the answer is false, so the HD atlases are chosen.
bool UseSdAtlas() { return ResourcesManager::HasInstance() && ResourcesManager::Instance()->useSdAtlas; }

// A room's view-file bundle that arrived replaces what was read of that room's view files before.
void ForgetViewOf(const std::string& path) {
  // Matched in lower case and from the first character, so the path must already be in its
  // normalised form.
  static const std::string prefix = "roomres/configs/room/room", suffix = ".ab";
  // The path must be longer than both ends together. That leaves at least one character for the id
  // and keeps the length passed to substr below from wrapping round.
  if (path.size() <= prefix.size() + suffix.size() || path.compare(0, prefix.size(), prefix) != 0 ||
      path.compare(path.size() - suffix.size(), suffix.size(), suffix) != 0)
    return;
  // For "roomres/configs/room/room101.ab" this leaves "101".
  const std::string digits = path.substr(prefix.size(), path.size() - prefix.size() - suffix.size());
  // At most nine digits, since 999999999 still fits an int while ten digits could make std::stoi
  // throw. A path with anything but digits here is no room's view file and is passed over.
  if (digits.empty() || digits.size() > 9 || digits.find_first_not_of("0123456789") != std::string::npos) return;
  HomeDataConfigManager::Instance()->ForgetRoomView(std::stoi(digits));
}

// The downloads of this subsystem go through here, so a new view-file bundle drops the old view
// data before the caller's completion runs and perhaps reads it again.
void Queue(const std::string& path, const std::string& md5, std::function<void(const DownloadInfo&)> done) {
  // The path and the callback are held by value because the completion can run long after the
  // caller's strings are gone.
  DownloadManager::Instance()->DownloadInSeconds(path, md5, [path, done = std::move(done)](const DownloadInfo& info) {
    if (info.result == DownloadResult::Success) ForgetViewOf(path);
    if (done) done(info);
  });
}

// Completions look the subsystem up again through this instead of capturing this, as they may run
// after it is gone. Callers must test the result for null.
ResourceUpdateSubSystem* Live() {
  return ResourceUpdateSubSystem::HasInstance() ? ResourceUpdateSubSystem::Instance() : nullptr;
}

// The server answered, and what it has will not do: the file is not there, or its bytes never match.
bool FailedForGood(DownloadResult result) { return result == DownloadResult::Md5Error || result == DownloadResult::Failed; }

// A trial load: the bundle is released again at once, so nothing stays open under its name for the
// real load later.
bool Opens(const std::string& bundleName) {
  auto bundle = engine::AssetBundle::LoadFromFile(FilePathTools::GetBundleLoadPath(bundleName));
  if (!bundle) return false;
  bundle->Unload(false);
  return true;
}

// The package holds a copy of the bundle's folder, which stands for it while the device has no good download.
bool PackageHolds(const std::string& bundleName) {
  // The packaged copy is a folder named like the bundle without its ending:
  // "roomres/materials/room101.ab" is held when some path lies under "roomres/materials/room101".
  const std::string name = ResourcesManager::NormalisePath(bundleName);
  // The size test comes first, or size() - 3 would wrap on a short name. It also turns away a bare
  // ".ab", which names no folder.
  if (name.size() <= 3 || name.compare(name.size() - 3, 3, ".ab") != 0) return false;
  return !engine::Resources::PathsUnder(name.substr(0, name.size() - 3), "").empty();
}

// A room bundle that arrived with its md5 is kept when it also opens. One that does not is moved aside (the
// package's copy stands for it) and handed to the updater, which fetches it again once and then tells the room.
bool KeepIfItOpens(const std::string& bundleName) {
  // The bundle is recorded as local only after it has opened. Recorded earlier, a copy that cannot
  // be read would count as up to date and would not be listed again.
  if (Opens(bundleName)) {
    VersionManager::RefreshRemoteToLocal({bundleName});
    return true;
  }
  QuenlowSDK::Asset::HeldBundle::SetAside(bundleName, false);
  // The refetch reports through its own completion, not to this caller, so false is returned even
  // when a new copy is on its way.
  if (auto* self = Live()) self->RefetchSetAside(bundleName);
  return false;
}

}  // namespace

// ---- basic resources -------------------------------------------------------------------------------------

FileSet ResourceUpdateSubSystem::OptimizeUpdateFiles(const FileSet& srcDict) {
  // Compares what is really on disk with the wanted md5. A file that arrived but was never
  // recorded as local, such as after a broken-off run, is caught up here instead of being fetched
  // twice.
  FileSet out;
  const std::string folder = FilePathTools::persistentDataPath_Platform();
  for (const auto& [path, md5] : srcDict) {
    auto have = AssetUtils::BuildFileMd5(folder + "/" + path);
    const std::string want = AssetUtils::Trim(md5);
    // Both sides are trimmed, so stray white space in the version file does not force a download.
    // A file without a wanted md5 can't be confirmed and stays in the set.
    if (have && !want.empty() && AssetUtils::Trim(*have) == want) {
      VersionManager::RefreshRemoteToLocal({path});
      continue;
    }
    // The md5 goes on as it was given, untrimmed; the trimmed form serves the comparison alone.
    out[path] = md5;
  }
  return out;
}

// Only one resolution is fetched. A path counts as SD when "sd" stands anywhere in it, and it is
// kept when that agrees with the setting: with SD off, paths containing "sd" are dropped and the
// rest stay.
FileSet ResourceUpdateSubSystem::GetUpdateLocalSpriteAtlasFiles() {
  FileSet out;
  const bool sd = UseSdAtlas();
  for (const auto& [path, md5] : VersionManager::GetUpdateFilesDict("LocalSpriteAtlas"))
    if ((path.find("sd") != std::string::npos) == sd) out[path] = md5;
  return out;
}

// Fills m_BasicUpdateFiles, which DownLoadBasicUpdateFiles and BasicDownloadProgress then read, so
// this has to run before them. Offline the set is left empty, and a download asked for afterwards
// succeeds at once.
bool ResourceUpdateSubSystem::IsBasicResourceNeedUpdate() {
  m_BasicUpdateFiles.clear();
  if (Offline()) return false;
  for (const char* group : {"CommonRes", "UI", "ConfigRes", "RoomRes", "InGameCommon"})
    MergeFileSet(m_BasicUpdateFiles, VersionManager::GetUpdateFilesDict(group));
  MergeFileSet(m_BasicUpdateFiles, GetUpdateLocalSpriteAtlasFiles());
  // Done once over the merged set, so a file listed by several groups is hashed a single time.
  m_BasicUpdateFiles = OptimizeUpdateFiles(m_BasicUpdateFiles);
  return !m_BasicUpdateFiles.empty();
}

void ResourceUpdateSubSystem::DownLoadBasicUpdateFiles(std::function<void()> suc_cb, std::function<void()> fail_cb) {
  if (m_BasicUpdateFiles.empty()) {
    m_BasicTotal = 0;
    if (suc_cb) suc_cb();
    return;
  }
  // Both counts are set before the first file is queued, so even a completion that comes at once
  // counts down from the right number.
  m_BasicTotal = static_cast<int32_t>(m_BasicUpdateFiles.size());
  m_DownloadingCount = m_BasicTotal;
  for (const auto& [path, md5] : m_BasicUpdateFiles)
    Queue(path, md5, [suc_cb, fail_cb](const DownloadInfo& info) {
      auto* self = Live();
      if (!self || info.result == DownloadResult::ForceAbort) return;
      if (info.result != DownloadResult::Success) {
        // Once for every failed file; the count stays, so suc_cb does not come in this run.
        if (fail_cb) fail_cb();
        return;
      }
      // Recorded file by file, so what has arrived is not asked for again after a run that failed
      // elsewhere.
      VersionManager::RefreshRemoteToLocal({info.fileName});
      if (--self->m_DownloadingCount <= 0 && suc_cb) suc_cb();
    });
}

// Counts files, not bytes: with 10 files and 4 outstanding it gives 1 - 4/10 = 0.6. Failed files
// stay outstanding, so after a failure it stops short of 1. With nothing to fetch it reads 0, not
// 1.
float ResourceUpdateSubSystem::BasicDownloadProgress() const {
  if (m_BasicUpdateFiles.empty() || m_BasicTotal == 0) return 0.0f;
  return 1.0f - static_cast<float>(m_DownloadingCount) / static_cast<float>(m_BasicTotal);
}

// ---- a room's files --------------------------------------------------------------------------------------

std::string ResourceUpdateSubSystem::AbName(const std::string& path) {
  // Cuts the last path segment, because an atlas bundle is named after its folder:
  // "SpriteAtlas/Remote/Room/Icon101/Hd/Icon101" becomes "SpriteAtlas/Remote/Room/Icon101/Hd". A
  // path without a separator comes back whole.
  const auto cut = path.rfind(sep);
  return cut == std::string::npos ? path : path.substr(0, cut);
}

// Collects up to four kinds of bundle for one room resource: prefab, view files, icon atlas and
// materials. It takes the resource id, not the room id; GetNeededUpdateFiles4Room translates
// between them.
FileSet ResourceUpdateSubSystem::GetNeededUpdateFiles4RoomRes(int32_t res_id) {
  using Framework::AtlasConfigController;
  using Framework::AtlasPathNode;
  const std::string r = std::to_string(res_id);
  const std::string atlasName = "Icon" + r;
  auto* atlases = AtlasConfigController::Instance();
  // Paths from the atlas table win; the ones built below from the naming pattern serve only when
  // the table has no entry.
  const AtlasPathNode* node = atlases ? atlases->GetAtlasPath(atlasName) : nullptr;
  AtlasPathNode made{atlasName, "SpriteAtlas/Remote/Room/Icon" + r + "/Hd/Icon" + r,
                     "SpriteAtlas/Remote/Room/Icon" + r + "/Sd/Icon" + r};
  if (!node) {
    if (atlases) {
      if (!atlases->AtlasPathNodeList) atlases->AtlasPathNodeList = std::make_unique<std::vector<AtlasPathNode>>();
      // The entry is added to the controller's own list as well, so the atlas is registered there.
      // This happens before the offline return below and therefore takes effect offline too.
      atlases->AtlasPathNodeList->push_back(made);
    }
    // Points at the local copy rather than the element in the vector, which a later push_back
    // could move.
    node = &made;
  }
  const std::string atlasPath = AbName(UseSdAtlas() ? node->SdPath : node->HdPath);
  FileSet files;
  // An empty set offline means that every room with a resource id counts as ready.
  if (Offline()) return files;
  const std::pair<std::string, const char*> wanted[] = {
      {"RoomRes/Prefabs/Room/Room" + r, "Scene"},
      {"RoomRes/Configs/Room/Room" + r, "Data"},
      {atlasPath, "RemoteSpriteAtlas"},
      {"RoomRes/Materials/Room" + r, "RoomMat"},
  };
  for (const auto& [path, group] : wanted)
    MergeFileSet(files, VersionManager::GetUpdateFilesDict(group, ResourcesManager::NormalisePath(path) + ".ab"));
  // Hashes the files already in the download folder, so this and the checks built on it are not
  // free to call every frame.
  return OptimizeUpdateFiles(files);
}

// Two kinds of nothing are told apart: nullopt means the room has no resource id, an empty set
// means the room lacks no file.
std::optional<FileSet> ResourceUpdateSubSystem::GetNeededUpdateFiles4Room(int32_t room_id) {
  const int32_t res = RoomManager::Instance()->GetRoomResID(room_id);
  if (res == 0) {
    CommonUtils::LogWarning(TextFormat::Format("Can't find room {0}'s res", room_id));
    return std::nullopt;
  }
  return GetNeededUpdateFiles4RoomRes(res);
}

// A room whose resource id can't be found is not ready, although there is nothing to fetch for it.
bool ResourceUpdateSubSystem::IsResReady4Room(int32_t room_id) {
  auto files = GetNeededUpdateFiles4Room(room_id);
  return files && files->empty();
}

// ---- the room queue --------------------------------------------------------------------------------------

void ResourceUpdateSubSystem::CheckAllRoomRes() {
  // State 1 is downloading, 2 paused and 0 idle. While downloading, the queue is left alone, since
  // the running room and the progress counts depend on its entries.
  if (m_RoomDownloadState == 1) return;
  // A paused room outlives this: m_CurDownloadingRoom holds its own reference. The loop below may
  // then queue a second entry for the same room, which OnRoomDownloadFinished removes by id.
  m_DownloadingRoom.clear();
  const int32_t c = RoomManager::Instance()->GetCurrentUnlockedRoomId();
  for (const auto& row : HomeDataConfigManager::Instance()->GetAllRoomData()) {
    // The window is the current room and the two after it: with c = 5, rooms 5, 6 and 7 pass,
    // while 8 - 5 = 3 is too far. Rows with unlock_Type -1 are never queued.
    if (row.unlock_Type == -1 || row.roomID < c || row.roomID - c > 2) continue;
    auto files = GetNeededUpdateFiles4Room(row.roomID);
    if (!files || files->empty()) continue;
    auto entry = std::make_shared<DownloadingRoom>(row.roomID, std::move(*files));
    // The current room goes to the front wherever its row stands in the table; the others keep the
    // table's order.
    if (row.roomID == c)
      m_DownloadingRoom.insert(m_DownloadingRoom.begin(), entry);
    else
      m_DownloadingRoom.push_back(entry);
  }
}

void ResourceUpdateSubSystem::DownloadRoomRes() {
  if (m_DownloadingRoom.empty() || m_RoomDownloadState == 1) return;
  // The count of finished files starts anew with each start or resume, so the progress covers this
  // run alone.
  m_DownloadedRoomResCount = 0;
  // A resume works out the missing files again. Those that arrived before the pause are recorded
  // as local by now, so if 3 of 8 came, only the other 5 are asked for and the count restarts at
  // 0.
  if (m_RoomDownloadState == 2 && m_CurDownloadingRoom) {
    m_CurDownloadingRoom->downloaded_count = 0;
    // Without a resource id the set becomes empty, and the room then passes through as finished
    // instead of blocking the rooms behind it.
    m_CurDownloadingRoom->downloadRes = GetNeededUpdateFiles4Room(m_CurDownloadingRoom->room_id).value_or(FileSet{});
  } else {
    m_CurDownloadingRoom = m_DownloadingRoom.front();
  }
  // Downloading before the room starts, so that a room with nothing left finishes as a room done.
  m_RoomDownloadState = 1;
  StartRoom();
}

void ResourceUpdateSubSystem::StartRoom() {
  auto finished = [] {
    if (auto* self = Live()) self->OnRoomDownloadFinished();
  };
  auto paused = [] {
    if (auto* self = Live()) self->OnRoomDownloadPause();
  };
  // With an empty set, finished runs inside this call and may start the next room. After it
  // returns, m_CurDownloadingRoom can be another room or null, so nothing may rely on it here.
  m_CurDownloadingRoom->Download(finished, paused);
}

// Downloads already queued are not cancelled. Until a resume begins a new run, those that still
// arrive are kept and counted.
void ResourceUpdateSubSystem::OnRoomDownloadPause() { m_RoomDownloadState = 2; }

void ResourceUpdateSubSystem::OnRoomDownloadFinished() {
  // A finish that comes while paused must not move the queue on, or the next room would start
  // although the pause had stopped it.
  if (m_RoomDownloadState == 2) {
    CommonUtils::LogWarning("OnRoomDownloadFinished called when m_RoomDownloadState is 2");
    return;
  }
  // A reference of its own keeps the room alive through the erase and the reset below, after which
  // this may be the last one.
  auto room = m_CurDownloadingRoom;
  if (!room) return;
  // Sent while the room is still queued and still the current one; the bookkeeping below follows
  // after it.
  Framework::EventDispatcher::Instance()->DispatchEvent(std::make_shared<Framework::RoomResDownloadFinishEvent>(room->room_id));
  CheckFinishRoom(room->room_id);
  // The room's files move from the queue's share to the finished share, so the total holds still.
  // With rooms of 4 and 6 files it is 0 + 10 before and 4 + 6 after.
  m_DownloadedRoomResCount += room->downloaded_count;
  // Matched by id as well as by pointer, because a queue rebuilt during a pause holds a different
  // entry for the same room, which would otherwise be gone through again.
  std::erase_if(m_DownloadingRoom, [&](const auto& e) { return e == room || e->room_id == room->room_id; });
  m_CurDownloadingRoom.reset();
  if (!m_DownloadingRoom.empty()) {
    // The next room fetches the set computed when it was queued.
    m_CurDownloadingRoom = m_DownloadingRoom.front();
    // The state stays 1 from one room to the next; it returns to 0 only when the queue has run
    // empty.
    StartRoom();
  } else {
    m_RoomDownloadState = 0;
  }
}

void ResourceUpdateSubSystem::CheckFinishRoom(int32_t room_id) {
  Room* max = RoomManager::Instance()->MaxUnlockedRoom();
  // Rooms fetched ahead of the player finish without a notice; only the newest unlocked one is
  // announced.
  if (!max || max->Id() != room_id) return;
  if (FinishRoomNotice) FinishRoomNotice(room_id);
}

void ResourceUpdateSubSystem::DownloadingRoom::Download(std::function<void()> suc_cb, std::function<void()> fail_cb) {
  // Each run gets its own number, and completions carry the one they were queued under. After a
  // pause and a resume run_ is 2, so a late completion from run 1 is dropped and can't push the
  // new count up to its size early.
  const int32_t run = ++run_;
  if (downloadRes.empty()) {
    if (suc_cb) suc_cb();
    return;
  }
  downloaded_count = 0;
  // Taken by value into the completions, since a resume replaces downloadRes with a smaller set.
  const int32_t size = static_cast<int32_t>(downloadRes.size());
  // A completion after the entry left the queue finds nothing to count.
  std::weak_ptr<DownloadingRoom> self = weak_from_this();
  for (const auto& [path, md5] : downloadRes)
    Queue(path, md5, [self, run, size, suc_cb, fail_cb](const DownloadInfo& info) {
      auto room = self.lock();
      if (!room || room->run_ != run) return;
      // ForceAbort lands here too and pauses the room, unlike in the other downloads.
      if (info.result != DownloadResult::Success) {
        // The room is told only when the server's answer is final. After an abort or no answer the
        // pause is enough, as a resume can still succeed.
        if (FailedForGood(info.result))
          if (auto* updater = Live()) updater->TellRoomUpdateFailed(RoomManager::Instance()->GetRoomResID(room->room_id));
        if (fail_cb) fail_cb();
        return;
      }
      // A bundle that arrived but does not open stops the room just like a failed download.
      if (!KeepIfItOpens(info.fileName)) {
        if (fail_cb) fail_cb();
        return;
      }
      // A failed file is never counted, so size is reached only when all have arrived, and the
      // equality makes suc_cb fire once.
      if (++room->downloaded_count == size && suc_cb) suc_cb();
    });
}

// Automatic downloads need a local network connection, not mobile data, and enough passed levels.
// Without a global configuration the needed level is 0, so the connection alone decides.
bool ResourceUpdateSubSystem::CanAutoDownload() const {
  if (engine::Reachability::internetReachability() != engine::NetworkReachability::ReachableViaLocalAreaNetwork)
    return false;
  const auto* global = Quenlow::MainDataConfigManager::Instance()->GlobalConfig();
  const int32_t needed = global ? global->Download_Room_Level : 0;
  return InGameLevelSubSystem::Instance()->GetPassedLevelCount() >= needed;
}

std::pair<int32_t, int32_t> ResourceUpdateSubSystem::DownloadCounts() const {
  int32_t total = m_DownloadedRoomResCount;
  for (const auto& e : m_DownloadingRoom) total += static_cast<int32_t>(e->downloadRes.size());
  // The current room's arrived files are added separately, because they join
  // m_DownloadedRoomResCount only when the whole room is finished.
  const int32_t done = m_DownloadedRoomResCount + (m_CurDownloadingRoom ? m_CurDownloadingRoom->downloaded_count : 0);
  return {done, total};
}

float ResourceUpdateSubSystem::GetDownloadProcess() const {
  const auto [done, total] = DownloadCounts();
  return total == 0 ? 0.0f : static_cast<float>(done) / static_cast<float>(total);
}

// The percentage is cut, not rounded: 2 of 3 files gives "(2/3)66%". An empty total shows 0
// instead of dividing by zero.
std::string ResourceUpdateSubSystem::GetDownloadProcessString() const {
  const auto [done, total] = DownloadCounts();
  const int32_t percent =
      total == 0 ? 0 : static_cast<int32_t>(static_cast<float>(done) / static_cast<float>(total) * 100.0f);
  return TextFormat::Format("({0}/{1}){2}%", done, total, percent);
}

// Also true for a room that is only waiting in the queue and has not started.
bool ResourceUpdateSubSystem::IsRoomInDownloading(int32_t room_id) const {
  return std::any_of(m_DownloadingRoom.begin(), m_DownloadingRoom.end(),
                     [&](const auto& e) { return e->room_id == room_id; });
}

// A room outside the queue reads as complete, so callers who need to tell finished from never
// queued must ask IsRoomInDownloading. The text form below gives "0/0" for such a room.
float ResourceUpdateSubSystem::GetRoomDownloadProgress(int32_t room_id) const {
  for (const auto& e : m_DownloadingRoom)
    if (e->room_id == room_id)
      return e->downloadRes.empty() ? 1.0f
                                    : static_cast<float>(e->downloaded_count) / static_cast<float>(e->downloadRes.size());
  return 1.0f;
}

std::string ResourceUpdateSubSystem::GetRoomDownloadProgressString(int32_t room_id) const {
  for (const auto& e : m_DownloadingRoom)
    if (e->room_id == room_id) return TextFormat::Format("{0}/{1}", e->downloaded_count, e->downloadRes.size());
  return "0/0";
}

// ---- tasks -----------------------------------------------------------------------------------------------

ResourceUpdateSubSystem::DownloadTask::DownloadTask(FileSet files, std::function<void(bool)> cb, int32_t room_id)
    : m_Files2Download(std::move(files)),
      m_FinishCB(std::move(cb)),
      m_TotalDownloadCount(static_cast<int32_t>(m_Files2Download.size())),
      roomResID_(room_id) {}

void ResourceUpdateSubSystem::DownloadTask::RefreshCB(std::function<void(bool)> cb) { m_FinishCB = std::move(cb); }

void ResourceUpdateSubSystem::DownloadTask::Start() {
  if (m_Files2Download.empty()) {
    Finish(true);
    return;
  }
  // The completions hold the task weakly. The task must therefore be owned by a shared_ptr before
  // Start, as Check4RoomRes does; otherwise self is empty and no completion would count.
  std::weak_ptr<DownloadTask> self = weak_from_this();
  for (const auto& [path, md5] : m_Files2Download)
    Queue(path, md5, [self, path = path](const DownloadInfo& info) {
      auto task = self.lock();
      if (!task || info.result == DownloadResult::ForceAbort) return;
      // KeepIfItOpens is reached only after Success. Inside this block a Success therefore means
      // that the file arrived but did not open.
      if (info.result != DownloadResult::Success || !KeepIfItOpens(info.fileName)) {
        // What the server has will not do (missing, never matching or not opening): the room plays from the
        // package's copy where one exists, rather than being refused for good behind a no-internet hint that
        // no connection can clear. Anything else (no answer) fails the task.
        const bool forGood = info.result == DownloadResult::Success || FailedForGood(info.result);
        // The case of a bundle that does not open is left out, because KeepIfItOpens has handed it
        // to RefetchSetAside, which tells the room itself when the second copy fails as well.
        if (auto* updater = Live(); updater && forGood && info.result != DownloadResult::Success)
          updater->TellRoomUpdateFailed(task->RoomResID());
        // With a packaged copy the file falls through and is counted below. An Md5Error on a
        // packaged bundle thus still lets the task succeed, while one without a packaged copy ends
        // it.
        if (!forGood || !PackageHolds(path)) {
          task->Finish(false);
          return;
        }
      }
      if (--task->m_TotalDownloadCount <= 0) task->Finish(true);
    });
}

void ResourceUpdateSubSystem::DownloadTask::Finish(bool suc) {
  // Several files of one task can fail; the first outcome stands and later ones are ignored.
  if (finished_) return;
  // Set before the callback runs, so a callback that asks for the same room again gets a new task
  // instead of joining this one.
  finished_ = true;
  auto cb = std::exchange(m_FinishCB, nullptr);
  if (cb) cb(suc);
}

void ResourceUpdateSubSystem::Check4RoomRes(int32_t res_id, std::function<void(bool)> cb) {
  // One running task per resource id, so two windows asking for the same room do not queue its
  // files twice.
  for (const auto& task : m_RunningTasks)
    if (task->RoomResID() == res_id && !task->Finished()) {
      task->RefreshCB(std::move(cb));
      return;
    }
  auto task = std::make_shared<DownloadTask>(GetNeededUpdateFiles4RoomRes(res_id), std::move(cb), res_id);
  // Listed before Start, so the running list already holds the task if its callback comes back
  // here. The local reference keeps it alive meanwhile.
  m_RunningTasks.push_back(task);
  task->Start();
}

void ResourceUpdateSubSystem::Update(float) {
  if (m_RunningTasks.empty()) return;
  // Finished tasks are collected first and erased afterwards, since erasing inside this loop would
  // invalidate it. Finish itself leaves the list alone because it can run inside Check4RoomRes.
  for (const auto& task : m_RunningTasks)
    if (task->Finished()) m_FinishedTasks.push_back(task);
  if (!m_FinishedTasks.empty())
    for (const auto& done : m_FinishedTasks) std::erase(m_RunningTasks, done);
  m_FinishedTasks.clear();
}

// ---- held bundles that do not read ------------------------------------------------------------------------

std::optional<int32_t> ResourceUpdateSubSystem::RoomResOfBundle(const std::string& bundleName) {
  const std::string name = ResourcesManager::NormalisePath(bundleName);
  for (const std::string marker : {"roomres/prefabs/room/room", "roomres/configs/room/room", "roomres/materials/room",
                                   "spriteatlas/remote/room/icon"}) {
    // rfind from position 0 is a prefix test. In "roomres/prefabs/room/room101.ab" the marker is
    // 25 characters long, the digits end at 28, and 101 is returned.
    if (name.rfind(marker, 0) != 0) continue;
    size_t end = marker.size();
    while (end < name.size() && std::isdigit(static_cast<unsigned char>(name[end]))) ++end;
    // No digits means no room, and more than nine might not fit an int. What follows the digits is
    // not looked at, so "spriteatlas/remote/room/icon101/hd.ab" gives 101 too.
    if (end == marker.size() || end - marker.size() > 9) return std::nullopt;
    return std::stoi(name.substr(marker.size(), end - marker.size()));
  }
  return std::nullopt;
}

// Remembers and logs only; stopping or finishing a download is left to the callers.
void ResourceUpdateSubSystem::TellRoomUpdateFailed(int32_t res_id) {
  if (std::find(m_ToldUpdateFailed.begin(), m_ToldUpdateFailed.end(), res_id) != m_ToldUpdateFailed.end()) return;
  m_ToldUpdateFailed.push_back(res_id);
  CommonUtils::LogWarning(TextFormat::Format("the update of room resource {0} failed; it plays from what it has", res_id));
}

void ResourceUpdateSubSystem::RefetchSetAside(const std::string& bundleName) {
  const auto res = RoomResOfBundle(bundleName);
  if (std::find(m_Refetched.begin(), m_Refetched.end(), bundleName) != m_Refetched.end()) {
    // The copy fetched again this run does not read either.
    if (res) TellRoomUpdateFailed(*res);
    return;
  }
  // Offline, or no server answering now: the room checks list the missing file once one answers.
  if (Offline()) return;
  // Noted only after the offline check, so an offline call does not use up the single refetch of
  // this run.
  m_Refetched.push_back(bundleName);
  // The version file is loaded first because the refetch needs the bundle's current md5, which may
  // have changed since the bad copy was fetched.
  VersionManager::LoadVersionFile([bundleName, res](bool ok) {
    auto remote = VersionManager::GetRemoteVersion();
    const auto* record = ok && remote ? remote->FindBundle(bundleName) : nullptr;
    if (!record || !Live()) return;
    Queue(bundleName, record->Md5.value_or(""), [bundleName, res](const DownloadInfo& info) {
      auto* self = Live();
      if (info.result == DownloadResult::ForceAbort) return;
      // When no server answers, this ends quietly; only a final answer is worth telling the room.
      if (info.result != DownloadResult::Success) {
        if (self && res && FailedForGood(info.result)) self->TellRoomUpdateFailed(*res);
        return;
      }
      // Its md5 matched the version file; whether it reads is what failed before, so that is checked too.
      if (Opens(bundleName)) {
        VersionManager::RefreshRemoteToLocal({bundleName});
        return;
      }
      // The second copy is moved aside as well, so the package's copy stands for it again. Nothing
      // more is fetched for this bundle in this run.
      QuenlowSDK::Asset::HeldBundle::SetAside(bundleName, false);
      if (self && res) self->TellRoomUpdateFailed(*res);
    });
  });
}

// ---- activity bundles ------------------------------------------------------------------------------------

void ResourceUpdateSubSystem::UpdateActivityRes(const std::vector<std::string>& open_res, std::function<void(bool)> cb) {
  if (engine::Reachability::internetReachability() == engine::NetworkReachability::NotReachable) {
    if (cb) cb(false);
    return;
  }
  // In offline mode the set stays empty and the answer is true, provided the network check above
  // has passed.
  FileSet files;
  if (!Offline())
    for (const auto& name : open_res) {
      const std::string bundle = ResourcesManager::NormalisePath(name) + ".ab";
      // The names come from the configuration: one that is no safe bundle path asks for nothing.
      if (!AssetUtils::IsSafeRelativePath(bundle)) {
        CommonUtils::LogWarning("UpdateActivityRes: refused the resource name \"" + name.substr(0, 100) + "\"");
        // A refused name does not fail the call; the remaining bundles are still fetched.
        continue;
      }
      MergeFileSet(files, VersionManager::GetUpdateFilesDict("Activity", bundle));
    }
  if (files.empty()) {
    if (cb) cb(true);
    return;
  }
  m_DownloadingActivityCount = static_cast<int32_t>(files.size());
  // False for each failed file; a failed file is not counted, so true comes only when every file has arrived.
  auto left = std::make_shared<int32_t>(m_DownloadingActivityCount);
  for (const auto& [path, md5] : files)
    Queue(path, md5, [left, cb](const DownloadInfo& info) {
      if (info.result == DownloadResult::ForceAbort) return;
      if (info.result != DownloadResult::Success) {
        if (cb) cb(false);
        return;
      }
      VersionManager::RefreshRemoteToLocal({info.fileName});
      if (auto* self = Live()) --self->m_DownloadingActivityCount;
      // left belongs to this call and is shared by its completions through the pointer; counters
      // captured by value would each drop by one and never reach zero together. It works even when
      // the subsystem is gone.
      if (--*left < 1 && cb) cb(true);
    });
}
