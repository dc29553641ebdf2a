// Activity resource records, markers and the download routine. The model's further bundles are asked for once
// per routine, so the count and the requests agree.
#include "progress/activity/ResHotUpdate.h"

#include <filesystem>
#include <fstream>

#include "engine/routines/Wait.h"
#include "framework/utils/TextFormat.h"
#include "progress/activity/Utils.h"
#include "sdk/asset/AssetUtils.h"
#include "sdk/asset/DownloadManager.h"
#include "sdk/asset/FilePathTools.h"
#include "sdk/asset/VersionManager.h"

namespace Activity {

using QuenlowSDK::Asset::ActivityResType;
using QuenlowSDK::Asset::AssetUtils;
using QuenlowSDK::Asset::DownloadInfo;
using QuenlowSDK::Asset::DownloadManager;
using QuenlowSDK::Asset::DownloadResult;
using QuenlowSDK::Asset::FilePathTools;
using QuenlowSDK::Asset::VersionManager;

// Fetches activity bundles and remembers what has arrived through marker files on disk.
// AddDownloadRes stores a record and queues it; AttemptResourceDownload moves waiting records into
// running routines, up to MaxDownCount; StartPullActivityRes loads the version file, requests the
// bundles, and on ending frees its slot and calls AttemptResourceDownload again, which keeps the
// queue moving. The markers are the lasting truth, while m_ActivityResDownloadedDict caches the
// answer per activity and is only as fresh as the last CheckActivityResState.
std::optional<std::string> ResHotUpdate::MarkerPath(const std::string& fileNameWithMd5) {
  auto name = AssetUtils::ReadActivityResName(fileNameWithMd5);
  if (!name) {
    Utils::E("refused the activity resource name \"" + fileNameWithMd5.substr(0, 200) + "\"");
    return std::nullopt;
  }
  return FilePathTools::persistentDataPath_Platform() + "/" + name->bundlePath + "." + name->marker;
}

// A refused name counts as not needing a download, so it neither triggers a request nor holds its
// activity back. If the disk lookup itself fails, exists() yields false and the file is requested.
bool ResHotUpdate::IsFileNeedDownload(const std::string& fileNameWithMd5) const {
  auto marker = MarkerPath(fileNameWithMd5);
  if (!marker) return false;
  std::error_code ec;
  return !std::filesystem::exists(*marker, ec);
}

void ResHotUpdate::DownLoadPost(const std::string& fileNameWithMd5) {
  auto marker = MarkerPath(fileNameWithMd5);
  if (!marker) return;
  std::error_code ec;
  if (std::filesystem::exists(*marker, ec)) return;
  // An output stream does not create folders, so without this the marker could not be written for
  // a bundle in a new directory.
  std::filesystem::create_directories(std::filesystem::path(*marker).parent_path(), ec);
  // Creates an empty file; its existence alone is what IsFileNeedDownload tests.
  std::ofstream(*marker, std::ios::binary);
  Utils::L(TextFormat::Format("ActivityResHotUpdate DownLoadPost : {0}", *marker));
}

bool ResHotUpdate::IsActivityDownloadAllRes(const std::string& activityId) {
  bool answer = false;
  auto record = m_ActivityResDict.find(activityId);
  if (record != m_ActivityResDict.end() && record->second) {
    answer = true;
    for (const auto& name : record->second->Resources)
      if (IsFileNeedDownload(name)) {
        answer = false;
        break;
      }
    // Further bundles have no marker here, so the activity is incomplete for as long as the
    // callback still returns some.
    if (answer && record->second->AdditionalResources && !record->second->AdditionalResources().empty())
      answer = false;
  }
  auto flag = m_ActivityResDownloadedDict.find(activityId);
  // Logs only when a cached yes turns into a no, with separate messages for a changed record and a
  // removed one.
  if (!answer && flag != m_ActivityResDownloadedDict.end() && flag->second) {
    if (record != m_ActivityResDict.end())
      Utils::E("活动资源变更警告: 发现活动资源发生变更," + activityId);
    else
      Utils::E("活动资源变更警告: 活动已关闭或结束" + activityId);
  }
  return answer;
}

void ResHotUpdate::CheckActivityResState(const std::optional<std::string>& activityId) {
  if (!activityId) {
    std::vector<std::string> keys;
    keys.reserve(m_ActivityResDownloadedDict.size());
    for (const auto& [id, flag] : m_ActivityResDownloadedDict) keys.push_back(id);
    for (const auto& id : keys) m_ActivityResDownloadedDict[id] = IsActivityDownloadAllRes(id);
    return;
  }
  // Refreshes only ids that are already in the map; an unknown id is not added.
  if (m_ActivityResDownloadedDict.count(*activityId))
    m_ActivityResDownloadedDict[*activityId] = IsActivityDownloadAllRes(*activityId);
}

// Reads the cached flag without touching the disk; an id that was never added gives false.
bool ResHotUpdate::AreResourcesDownloadedFor(const std::string& activityId) const {
  if (activityId.empty()) return false;
  auto it = m_ActivityResDownloadedDict.find(activityId);
  return it != m_ActivityResDownloadedDict.end() && it->second;
}

void ResHotUpdate::AddDownloadRes(const std::string& activityId, std::shared_ptr<ActivityDownloadInfo> info) {
  m_ActivityResDict[activityId] = info;
  // The entry must exist before the check, which skips unknown ids. Starting from false also keeps
  // a re-added activity from being logged as changed.
  m_ActivityResDownloadedDict[activityId] = false;
  CheckActivityResState(activityId);
  if (!m_ActivityResDownloadedDict[activityId]) AttemptResourceDownload(std::move(info));
}

// Leaves the cached flag and any queued entry in place; the next full check finds no record and
// turns the flag to false.
void ResHotUpdate::RemoveDownloadRes(const std::string& activityId) { m_ActivityResDict.erase(activityId); }

void ResHotUpdate::AttemptResourceDownload(const std::string& activityId) {
  auto it = m_ActivityResDict.find(activityId);
  if (it != m_ActivityResDict.end() && it->second) AttemptResourceDownload(it->second);
}

void ResHotUpdate::AttemptResourceDownload(std::shared_ptr<ActivityDownloadInfo> info) {
  if (info) waitDownQueues.push_back(std::move(info));
  while (true) {
    // At the limit the record simply stays in the waiting queue until a finishing routine calls
    // back in.
    if (static_cast<int>(downQueues.size()) >= MaxDownCount) return;
    bool again = false;
    for (auto it = waitDownQueues.begin(); it != waitDownQueues.end(); ++it) {
      const auto element = *it;
      if (AreResourcesDownloadedFor(element->ActivityId)) {
        waitDownQueues.erase(it);
        // The erase invalidates the loop's iterator, so the scan starts again from the front.
        again = true;
        break;
      }
      // An activity that is already being pulled keeps its second record waiting, so two routines
      // never share one key in downQueues.
      if (downQueues.count(element->ActivityId)) continue;
      waitDownQueues.erase(it);
      auto handle = StartCoroutine(StartPullActivityRes(element));
      if (handle.IsRunning()) downQueues[element->ActivityId] = handle;
      return;
    }
    if (!again) return;
  }
}

engine::Routine ResHotUpdate::StartPullActivityRes(std::shared_ptr<ActivityDownloadInfo> downRes) {
  struct Pull {
    bool versionFileLoaded = false, downloadVersionFileFailed = false, resourceDownloaded = false,
         downloadResFailed = false;
    int resCount = 0;
  };
  // The routine owns this state and the download callbacks hold it weakly, so one that fires after
  // the routine has ended finds nothing to update.
  auto pull = std::make_shared<Pull>();
  engine::Ref<ResHotUpdate> self(this);
  // Suspends before any work, which gives the caller time to enter the handle in downQueues before
  // the erase at the end can run.
  co_await engine::WaitForEndOfFrame{};
  VersionManager::LoadVersionFile([pull](bool ok) {
    pull->versionFileLoaded = true;
    if (!ok) pull->downloadVersionFileFailed = true;
  });
  while (!pull->versionFileLoaded) co_await engine::WaitForEndOfFrame{};
  enum class Outcome { VersionFailed, ResFailed, Finished } outcome;
  if (pull->downloadVersionFileFailed) {
    co_await engine::WaitForEndOfFrame{};
    outcome = Outcome::VersionFailed;
  } else {
    auto additional = downRes->AdditionalResources ? downRes->AdditionalResources()
                                                   : std::vector<Framework::LevelResVisiter::FileInfo>{};
    // Counts every file first and subtracts those already present: 3 resources and 1 further
    // bundle give 4, one existing marker makes it 3, and the third success ends the wait.
    pull->resCount = static_cast<int>(downRes->Resources.size() + additional.size());
    // Nothing left to fetch (the further bundles may have arrived since the record was queued): done at once.
    if (pull->resCount < 1) pull->resourceDownloaded = true;
    std::vector<std::shared_ptr<DownloadInfo>> tasks;
    auto* manager = DownloadManager::Instance();
    std::weak_ptr<Pull> weak = pull;
    for (const auto& name : downRes->Resources) {
      if (!IsFileNeedDownload(name)) {
        if (--pull->resCount < 1) pull->resourceDownloaded = true;
        continue;
      }
      auto task = manager->DownloadInSeconds(
          downRes->ActivityId, name, ActivityResType::Activity, [weak, self, name](const DownloadInfo& info) {
            auto p = weak.lock();
            if (info.result != DownloadResult::Success) {
              if (info.result != DownloadResult::ForceAbort) Utils::E("can not download : " + info.url);
              // One failure, a forced abort included, ends the wait at once; the other requests
              // are not cancelled here.
              if (p) p->resourceDownloaded = p->downloadResFailed = true;
              return;
            }
            // A later success still leaves its marker, even after the run has ended.
            if (self) self->DownLoadPost(name);
            if (p && --p->resCount < 1) p->resourceDownloaded = true;
          });
      Utils::L("donwloadinfoUrl : " + task->url);
      tasks.push_back(task);
    }
    for (const auto& file : additional) {
      // The callback outlives this loop, so it captures its own copy of the key.
      std::string key = file.key;
      tasks.push_back(manager->DownloadInSeconds(file.key, file.md5, [weak, key](const DownloadInfo& info) {
        auto p = weak.lock();
        if (info.result != DownloadResult::Success) {
          if (p) p->resourceDownloaded = p->downloadResFailed = true;
          return;
        }
        VersionManager::RefreshRemoteToLocal({key});
        if (p && --p->resCount < 1) p->resourceDownloaded = true;
      }));
    }
    while (!pull->resourceDownloaded) {
      if (downRes->ProgressListener && !tasks.empty()) {
        // Averages over requested files only, so those already present do not count: two tasks at
        // 0.5 and 1.0 report 0.75.
        float sum = 0;
        for (const auto& t : tasks) sum += t->currProgress;
        downRes->ProgressListener->OnDownloading(sum / static_cast<float>(tasks.size()));
      }
      co_await engine::WaitForEndOfFrame{};
    }
    outcome = pull->downloadResFailed ? Outcome::ResFailed : Outcome::Finished;
  }
  // Frees the slot before the final AttemptResourceDownload, which would otherwise count this
  // finished run against the limit and pass over a waiting record of the same activity.
  downQueues.erase(downRes->ActivityId);
  // Turns the new markers into cached flags before the listener is told, so that a listener asking
  // AreResourcesDownloadedFor gets the current answer.
  CheckActivityResState();
  if (auto* l = downRes->ProgressListener) {
    if (outcome == Outcome::VersionFailed)
      l->OnDownloadVersionFileFailed();
    else if (outcome == Outcome::ResFailed)
      l->OnDownloadResFailed();
    else
      l->OnDownloadFinished();
  }
  AttemptResourceDownload();
}

}  // namespace Activity
