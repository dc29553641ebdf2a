// The download queue over the engine's web requests; md5 checks run on a worker thread.
#include "sdk/asset/DownloadManager.h"

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <optional>
#include <thread>

#include "engine/core/Log.h"
#include "engine/platform/net/WebRequest.h"
#include "sdk/asset/AssetUtils.h"
#include "sdk/asset/FilePathTools.h"
#include "sdk/asset/ResourcesManager.h"
#include "sdk/asset/VersionManager.h"
#include "sdk/util/DebugUtil.h"

namespace QuenlowSDK::Asset {

namespace {

struct HashJob {
  std::atomic<bool> done{false};
  std::optional<std::string> md5;
};

// Runs off the main thread: reads the file and writes the job's answer, nothing else.
std::shared_ptr<HashJob> HashOffThread(std::string path) {
  auto job = std::make_shared<HashJob>();
  std::thread([job, path = std::move(path)] {
    job->md5 = AssetUtils::BuildFileMd5(path, false);
    job->done.store(true, std::memory_order_release);
  }).detach();
  return job;
}

void RemoveQuietly(const std::string& path) {
  std::error_code ec;
  std::filesystem::remove(path, ec);
}

}  // namespace

struct DownloadManager::Job {
  std::shared_ptr<DownloadInfo> info;
  std::vector<DownloadCallback> joined;
  std::shared_ptr<engine::http::WebRequest> request;
  std::shared_ptr<HashJob> hash;
  DownloadResult endResult = DownloadResult::Unknown;
};

const char* DownloadResultName(DownloadResult result) {
  switch (result) {
    case DownloadResult::Unknown: return "Unknown";
    case DownloadResult::Success: return "Success";
    case DownloadResult::Failed: return "Failed";
    case DownloadResult::TimeOut: return "TimeOut";
    case DownloadResult::ServerUnreachable: return "ServerUnreachable";
    case DownloadResult::Md5Error: return "Md5Error";
    case DownloadResult::ForceAbort: return "ForceAbort";
  }
  return "Unknown";
}

void DownloadManager::SetMaxDownloadsCount(int count) {
  maxDownloads = std::max(1, count);
  DebugUtil::Log("Set Max Downloads Count:{0}", count);
}

std::shared_ptr<DownloadInfo> DownloadManager::DownloadInSeconds(const std::string& filename, const std::string& md5,
                                                                 DownloadCallback onComplete) {
  std::string path = ResourcesManager::NormalisePath(filename);
  return Enqueue(path, VersionManager::GetDownloadUrl(path), md5, std::move(onComplete));
}

std::shared_ptr<DownloadInfo> DownloadManager::DownloadInSeconds(const std::string& directoryName,
                                                                 const std::string& filename, const std::string& md5,
                                                                 DownloadCallback onComplete) {
  std::string path = ResourcesManager::NormalisePath(filename);
  if (!AssetUtils::IsSafeRelativePath(directoryName)) return Enqueue("", "", "", std::move(onComplete));
  return Enqueue(path, FilePathTools::AssetDownloadRoot() + "/" + directoryName + "/" + path, md5, std::move(onComplete));
}

std::shared_ptr<DownloadInfo> DownloadManager::DownloadInSeconds(const std::string& directoryName,
                                                                 const std::string& fileNameWithMd5,
                                                                 ActivityResType resType, DownloadCallback onComplete) {
  auto name = AssetUtils::ReadActivityResName(fileNameWithMd5);
  if (!name || !AssetUtils::IsSafeRelativePath(directoryName) || directoryName.find('/') != std::string::npos ||
      resType == ActivityResType::Non) {
    engine::Debug::LogWarning("DownloadManager: refused the activity resource name \"" + fileNameWithMd5.substr(0, 200) +
                              "\" of \"" + directoryName.substr(0, 100) + "\"");
    return Enqueue("", "", "", std::move(onComplete));
  }
  std::string folder = resType == ActivityResType::Activity ? "activities" : "bundles";
  std::string url = FilePathTools::AssetDownloadRoot() + "/" + folder + "/" + directoryName + "/" + fileNameWithMd5;
  return Enqueue(ResourcesManager::NormalisePath(name->bundlePath), std::move(url), name->md5, std::move(onComplete));
}

std::shared_ptr<DownloadInfo> DownloadManager::Enqueue(std::string path, std::string url, const std::string& md5,
                                                       DownloadCallback onComplete) {
  auto job = std::make_shared<Job>();
  job->info = std::make_shared<DownloadInfo>();
  auto& info = *job->info;
  info.fileName = path;
  info.fileMd5 = AssetUtils::Trim(md5);
  info.url = std::move(url);
  info.timeout = DefaultTimeout;
  info.onComplete = std::move(onComplete);
  if (!AssetUtils::IsSafeRelativePath(path)) {
    if (!path.empty()) engine::Debug::LogWarning("DownloadManager: refused the unsafe path \"" + path.substr(0, 200) + "\"");
    job->endResult = DownloadResult::Failed;
    ended_.push_back(job);
    return job->info;
  }
  info.savePath = FilePathTools::DownloadFolder() + "/" + path;
  info.tempPath = info.savePath + ".temp";
  if (auto it = jobs_.find(path); it != jobs_.end() && it->second->info->fileMd5 == info.fileMd5) {
    // Joined: one transfer, every requester told.
    if (info.onComplete) it->second->joined.push_back(std::move(info.onComplete));
    return it->second->info;
  }
  if (jobs_.count(path)) {
    // The same path with another md5 waits until the running one has ended.
    deferred_.push_back(job);
    return job->info;
  }
  jobs_[path] = job;
  m_DownloadingTasks[path] = job->info;
  queue_.push_back(job);
  return job->info;
}

namespace {
FileSet FilterIn(const std::string& folder, const FileSet& srcDict, bool log) {
  FileSet out;
  for (const auto& [path, md5] : srcDict) {
    auto have = AssetUtils::BuildFileMd5(folder + "/" + path, log);
    std::string want = AssetUtils::Trim(md5);
    if (have && !want.empty() && AssetUtils::Trim(*have) == want) continue;
    out[path] = md5;
  }
  return out;
}
}  // namespace

FileSet DownloadManager::FiterUpdateFiles(const FileSet& srcDict) {
  return FilterIn(FilePathTools::DownloadFolder(), srcDict, true);
}

std::shared_ptr<DownloadManager::FilterJob> DownloadManager::FiterUpdateFilesOffThread(FileSet srcDict) {
  auto job = std::make_shared<FilterJob>();
  // The folder is read here: the worker touches no engine state.
  std::string folder = FilePathTools::DownloadFolder();
  std::thread([job, folder, src = std::move(srcDict)] {
    job->files = FilterIn(folder, src, false);
    job->done.store(true, std::memory_order_release);
  }).detach();
  return job;
}

void DownloadManager::AbortAllDownloadTask() {
  auto end = [&](const std::shared_ptr<Job>& job) {
    if (job->request) job->request->Abort();
    job->request.reset();
    job->hash.reset();
    job->endResult = DownloadResult::ForceAbort;
    ended_.push_back(job);
  };
  for (auto& job : running_) end(job);
  for (auto& job : queue_) end(job);
  for (auto& job : deferred_) end(job);
  running_.clear();
  queue_.clear();
  deferred_.clear();
}

void DownloadManager::StartJob(const std::shared_ptr<Job>& job) {
  auto& info = *job->info;
  if (FilePathTools::AssetDownloadRoot().empty()) {
    if (!toldNoServer_) engine::Debug::LogWarning("DownloadManager: no resource server address, nothing is downloaded");
    toldNoServer_ = true;
    Finish(job, DownloadResult::ServerUnreachable);
    return;
  }
  std::error_code ec;
  std::filesystem::create_directories(std::filesystem::path(info.savePath).parent_path(), ec);
  job->request = engine::http::WebRequest::Get(info.url);
  job->request->SetTimeout(info.timeout);
  job->request->SetConnectTimeout(std::min(info.timeout, 10.0f));
  job->request->SetMaxBodySize(MaxFileBytes);
  job->request->SetDownloadFile(info.tempPath, false);
  job->request->Send();
  running_.push_back(job);
}

bool DownloadManager::Poll(Job& job) {
  auto& info = *job.info;
  if (job.hash) {
    if (!job.hash->done.load(std::memory_order_acquire)) return false;
    auto have = std::move(job.hash->md5);
    job.hash.reset();
    if (!have || *have != info.fileMd5) {
      RemoveQuietly(info.tempPath);
      job.endResult = DownloadResult::Md5Error;
      return true;
    }
    std::error_code ec;
    std::filesystem::rename(info.tempPath, info.savePath, ec);
    if (ec) {
      engine::Debug::LogWarning("DownloadManager: cannot place " + info.savePath + ": " + ec.message());
      RemoveQuietly(info.tempPath);
      job.endResult = DownloadResult::Failed;
      return true;
    }
    job.endResult = DownloadResult::Success;
    return true;
  }
  auto& r = *job.request;
  int64_t got = r.downloadedBytes(), total = r.expectedBytes();
  if (got != info.downloadedSize || total != info.downloadSize) {
    info.downloadedSize = got;
    info.downloadSize = total;
    float progress = total > 0 ? std::min(1.0f, static_cast<float>(got) / static_cast<float>(total)) : 0.0f;
    if (progress != info.currProgress) {
      info.currProgress = progress;
      if (info.onProgressChange) info.onProgressChange(progress);
    }
  }
  if (!r.isDone()) return false;
  using engine::http::RequestState;
  const int32_t status = r.response().statusCode;
  switch (r.state()) {
    case RequestState::Finished:
      if (status >= 200 && status < 300) {
        job.request.reset();
        job.hash = HashOffThread(info.tempPath);
        return false;
      }
      job.endResult = DownloadResult::Failed;
      break;
    case RequestState::TimedOut:
    case RequestState::ConnectionTimedOut: job.endResult = DownloadResult::TimeOut; break;
    case RequestState::Aborted: job.endResult = DownloadResult::ForceAbort; break;
    default: job.endResult = status == 0 ? DownloadResult::ServerUnreachable : DownloadResult::Failed; break;
  }
  job.request.reset();
  RemoveQuietly(info.tempPath);
  return true;
}

void DownloadManager::Attempted(const std::shared_ptr<Job>& job, DownloadResult result) {
  auto& info = *job->info;
  if (result != DownloadResult::Success && result != DownloadResult::ForceAbort && info.retry > 0) {
    --info.retry;
    DebugUtil::LogWarning("download {0} ended {1}, retrying", info.fileName, DownloadResultName(result));
    job->endResult = DownloadResult::Unknown;
    info.currProgress = 0;
    queue_.push_back(job);
    return;
  }
  Finish(job, result);
}

void DownloadManager::Finish(const std::shared_ptr<Job>& job, DownloadResult result) {
  auto& info = *job->info;
  info.result = result;
  info.isFinished = true;
  if (result == DownloadResult::Success) info.currProgress = 1.0f;
  if (auto it = jobs_.find(info.fileName); it != jobs_.end() && it->second == job) {
    jobs_.erase(it);
    if (auto t = m_DownloadingTasks.find(info.fileName); t != m_DownloadingTasks.end() && t->second == job->info)
      m_DownloadingTasks.erase(t);
    // A request for the same path with another md5 goes now.
    for (auto d = deferred_.begin(); d != deferred_.end(); ++d)
      if ((*d)->info->fileName == info.fileName) {
        auto next = *d;
        deferred_.erase(d);
        jobs_[info.fileName] = next;
        m_DownloadingTasks[info.fileName] = next->info;
        queue_.push_back(next);
        break;
      }
  }
  std::vector<DownloadCallback> callbacks;
  callbacks.reserve(1 + job->joined.size());
  if (info.onComplete) callbacks.push_back(info.onComplete);
  for (auto& cb : job->joined) callbacks.push_back(cb);
  job->joined.clear();
  for (auto& cb : callbacks) {
    try {
      cb(info);
    } catch (const std::exception& e) {
      engine::Debug::LogException(e);
    }
  }
}

void DownloadManager::Update() {
  if (!ended_.empty()) {
    auto ended = std::move(ended_);
    ended_.clear();
    for (auto& job : ended) Finish(job, job->endResult);
  }
  for (size_t i = 0; i < running_.size();) {
    auto job = running_[i];
    if (!Poll(*job)) {
      ++i;
      continue;
    }
    running_.erase(running_.begin() + static_cast<std::ptrdiff_t>(i));
    Attempted(job, job->endResult);
  }
  while (static_cast<int>(running_.size()) < maxDownloads && !queue_.empty()) {
    auto job = queue_.front();
    queue_.pop_front();
    StartJob(job);
  }
}

}  // namespace QuenlowSDK::Asset
