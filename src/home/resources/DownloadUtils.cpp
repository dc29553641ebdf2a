// The general routine joins downloads already running; the filtered one drops files already in place first.
// A request for a file already downloading is joined by the download manager, so every queued file is answered.
#include "home/resources/DownloadUtils.h"

#include <memory>

#include "engine/routines/Wait.h"
#include "sdk/asset/DownloadManager.h"
#include "sdk/asset/VersionManager.h"
#include "sdk/util/DebugUtil.h"

using QuenlowSDK::DebugUtil;
using QuenlowSDK::Asset::DownloadInfo;
using QuenlowSDK::Asset::DownloadManager;
using QuenlowSDK::Asset::DownloadResult;
using QuenlowSDK::Asset::FileSet;
using QuenlowSDK::Asset::VersionManager;

namespace {

// Fetches a file list as a coroutine: load the version file, request the files, then check the
// outcome once per frame. The coroutine and the download callbacks share one Run. The callbacks
// count down resCount and set the flags, while the frame loop reads them and calls the listener.
constexpr const char* kTag = "[DownloadUtils]";

// resourceDownloaded means the run is over, after a failure too. resCount counts this run's own
// requests still unanswered; noActionTask holds downloads started elsewhere, which have no
// callback here, and progress holds both kinds.
struct Run {
  bool versionFileLoaded = false, downloadVersionFileFailed = false;
  FileSet needDownloadFiles;
  int resCount = 0;
  bool resourceDownloaded = false, downloadResFailed = false;
  std::vector<std::shared_ptr<DownloadInfo>> noActionTask, progress;
};

// The callback owns a share of the Run and a copy of the list, so both are valid whenever the
// answer comes.
std::shared_ptr<Run> StartRun(const std::vector<DownloadUtils::FileInfo>& fileInfos) {
  auto run = std::make_shared<Run>();
  VersionManager::LoadVersionFile([run, fileInfos](bool ok) {
    if (!ok) {
      run->downloadVersionFileFailed = true;
    } else {
      // A key listed twice keeps its first md5 and is fetched once.
      for (const auto& f : fileInfos) run->needDownloadFiles.try_emplace(f.key, f.md5);
    }
    // Set last, since the routines wait for this flag and then read the failure flag and the file
    // set.
    run->versionFileLoaded = true;
  });
  return run;
}

// Files weigh the same whatever their size: 0.2 and 0.8 give 0.5. The empty case would otherwise
// divide by zero.
float MeanProgress(const Run& run) {
  if (run.progress.empty()) return 0.0f;
  float sum = 0;
  for (const auto& d : run.progress) sum += d->currProgress;
  return sum / static_cast<float>(run.progress.size());
}

void FinalReport(Activity::DownloadingListener* listener, const Run& run) {
  if (!listener) return;
  if (run.downloadResFailed)
    listener->OnDownloadResFailed();
  else
    listener->OnDownloadFinished();
}

}  // namespace

// The list is taken by value because a coroutine can outlive the call that created it, and a
// reference could then dangle.
engine::Routine DownloadUtils::DownloadRes(Activity::DownloadingListener* listener, std::vector<FileInfo> fileInfos) {
  auto run = StartRun(fileInfos);
  while (!run->versionFileLoaded) co_await engine::NextFrame{};
  if (run->downloadVersionFileFailed) {
    if (listener) listener->OnDownloadVersionFileFailed();
    co_return;
  }
  auto* manager = DownloadManager::Instance();
  if (run->needDownloadFiles.empty()) {
    run->resourceDownloaded = true;
  } else {
    run->resCount = static_cast<int>(run->needDownloadFiles.size());
    for (const auto& [path, md5] : run->needDownloadFiles) {
      // A file already on its way is not requested again; it leaves resCount and its info is
      // polled in the frame loop. With one of three files running, resCount falls to 2.
      if (auto it = manager->m_DownloadingTasks.find(path); it != manager->m_DownloadingTasks.end()) {
        if (it->second) {
          run->noActionTask.push_back(it->second->DownloadInfo);
          run->progress.push_back(it->second->DownloadInfo);
        }
        --run->resCount;
        continue;
      }
      // A weak pointer, so an answer arriving after the run has gone does nothing. The key is
      // copied because path refers into the run's own file set.
      std::weak_ptr<Run> weak = run;
      std::string key = path;
      run->progress.push_back(manager->DownloadInSeconds(path, md5, [weak, key](const DownloadInfo& info) {
        auto r = weak.lock();
        if (!r) return;
        // One failed file ends the run. Later successes cannot undo it, since nothing clears
        // downloadResFailed.
        if (info.result != DownloadResult::Success) {
          r->resourceDownloaded = true;
          r->downloadResFailed = true;
          return;
        }
        VersionManager::RefreshRemoteToLocal({key});
        // With joined downloads in noActionTask, the last answer is not the end; the frame loop
        // decides then.
        if (--r->resCount < 1 && r->noActionTask.empty()) r->resourceDownloaded = true;
      }));
    }
  }
  while (true) {
    if (run->resourceDownloaded) {
      FinalReport(listener, *run);
      co_return;
    }
    if (listener) listener->OnDownloading(MeanProgress(*run));
    // Joined downloads are judged only when this run's own requests are answered. allDone needs
    // each of them finished with Success; a failed one ends the run, and the final report follows
    // on the next pass.
    if (run->resCount < 1 && !run->noActionTask.empty()) {
      bool allDone = true;
      for (const auto& d : run->noActionTask) {
        if (d->isFinished && d->result != DownloadResult::Success) {
          run->resourceDownloaded = true;
          run->downloadResFailed = true;
        }
        if (!d->isFinished || d->result != DownloadResult::Success) allDone = false;
      }
      if (allDone) run->resourceDownloaded = true;
    }
    co_await engine::WaitForEndOfFrame{};
  }
}

engine::Routine DownloadUtils::Filtered(Activity::DownloadingListener* listener, std::vector<FileInfo> fileInfos) {
  auto run = StartRun(fileInfos);
  while (!run->versionFileLoaded) co_await engine::NextFrame{};
  if (run->downloadVersionFileFailed) {
    if (listener) listener->OnDownloadVersionFileFailed();
    co_return;
  }
  // The files in place are hashed here, so that a run with nothing to fetch ends in this step.
  run->needDownloadFiles = DownloadManager::FiterUpdateFiles(run->needDownloadFiles);
  DebugUtil::Log(std::string(kTag) + "--->DownloadRes,needDownloadFiles.Count={0}",
                 static_cast<int32_t>(run->needDownloadFiles.size()));
  if (run->needDownloadFiles.empty()) {
    run->resourceDownloaded = true;
    DebugUtil::Log(std::string(kTag) + "--->DownloadRes,no files need download");
  } else {
    run->resCount = static_cast<int>(run->needDownloadFiles.size());
    auto* manager = DownloadManager::Instance();
    // Unlike in DownloadRes, every file left in the set is requested and counted, so the callbacks
    // alone end the run and noActionTask stays empty.
    for (const auto& [path, md5] : run->needDownloadFiles) {
      std::weak_ptr<Run> weak = run;
      std::string key = path;
      run->progress.push_back(manager->DownloadInSeconds(path, md5, [weak, key](const DownloadInfo& info) {
        auto r = weak.lock();
        if (!r) return;
        DebugUtil::Log(std::string(kTag) + "--->DownloadRes[{0}] ,downloadinfo={1},resCount={2}", key,
                       QuenlowSDK::Asset::DownloadResultName(info.result), r->resCount);
        if (info.result != DownloadResult::Success) {
          r->resourceDownloaded = true;
          r->downloadResFailed = true;
          DebugUtil::Log(std::string(kTag) + "--->DownloadRes time out,resourceDownloaded={0}",
                         r->resourceDownloaded ? "True" : "False");
          return;
        }
        VersionManager::RefreshRemoteToLocal({key});
        if (--r->resCount <= 0) {
          r->resourceDownloaded = true;
          DebugUtil::Log(std::string(kTag) + "--->DownloadRes[{0}].3,resCount={1},resourceDownloaded={2}", key,
                         r->resCount, r->resourceDownloaded ? "True" : "False");
        }
      }));
    }
  }
  while (true) {
    if (run->resourceDownloaded) {
      FinalReport(listener, *run);
      co_return;
    }
    if (listener) listener->OnDownloading(MeanProgress(*run));
    co_await engine::WaitForEndOfFrame{};
  }
}

// Hands back the routine of Filtered without being a coroutine itself; the three entry points
// behave alike.
engine::Routine DownloadUtils::DownloadRes_TMatch(Activity::DownloadingListener* l, std::vector<FileInfo> f) {
  return Filtered(l, std::move(f));
}
engine::Routine DownloadUtils::DownloadRes_Velmure(Activity::DownloadingListener* l, std::vector<FileInfo> f) {
  return Filtered(l, std::move(f));
}
engine::Routine DownloadUtils::DownloadRes_Pendrow(Activity::DownloadingListener* l, std::vector<FileInfo> f) {
  return Filtered(l, std::move(f));
}
