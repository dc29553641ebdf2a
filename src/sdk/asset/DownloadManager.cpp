// The download queue over the engine's web requests: the HEAD probe here, the transfer in BreakPointDownloader.
#include "sdk/asset/DownloadManager.h"

#include <filesystem>
#include <fstream>
#include <thread>

#include "engine/platform/net/WebRequest.h"
#include "sdk/asset/AssetUtils.h"
#include "sdk/asset/BreakPointDownloader.h"
#include "sdk/asset/FilePathTools.h"
#include "sdk/asset/VersionManager.h"
#include "sdk/util/DebugUtil.h"

namespace fs = std::filesystem;

namespace QuenlowSDK::Asset {

namespace {

// Takes download requests, limits how many run at once and tells each caller the end. A request
// passes Enqueue into `pendingDownloads`; Update, called regularly, starts it through Launch,
// which sends the HEAD probe, and OnHead hands a good answer to a BreakPointDownloader. Failures
// come back through RetryDownload, and FinishDownloadTask frees the slot and answers.
// `m_DownloadingTasks` holds one task per file name, and `downloadThreads` must change together
// with it. Requests refused early or ended by AbortAllDownloadTask wait in `ended_` for the next
// Update.
constexpr int32_t kHeadFileStart = 9, kHeadFileSuccess = 10, kHeadFileFailure = 11, kHeadFileAbort = 12,
                  kHeadFileTimeout = 13;

const char* ActivityResTypeName(ActivityResType type) {
  switch (type) {
    case ActivityResType::Non: return "Non";
    case ActivityResType::Activity: return "Activity";
    case ActivityResType::Bundle: return "Bundle";
  }
  return "Unknown";
}

// The joined requests of each running one, by the running request.
using Joined = std::unordered_map<const DownloadInfo*, std::vector<std::shared_ptr<DownloadInfo>>>;
// Keyed by the DownloadInfo object and not by its name: a retry queues the same object again, so
// the requests joined to it stay attached.
Joined& JoinedOf() { return *Framework::SingleInstance<Joined>::Get([] { return new Joined(); }); }

// An exception from a callback is logged and stops here, so the other waiting requests still get
// their answers.
void Call(const DownloadInfo& info) {
  if (!info.onComplete) return;
  try {
    info.onComplete(info);
  } catch (const std::exception& e) {
    DebugUtil::LogError(e);
  }
}

// The request and every request joined to it are told its end, once each.
void Answer(const std::shared_ptr<DownloadInfo>& info) {
  // The list is moved out and its entry erased before any callback runs: a callback may start new
  // downloads, and a later DownloadInfo at the same address must not inherit the list.
  std::vector<std::shared_ptr<DownloadInfo>> joined;
  if (auto it = JoinedOf().find(info.get()); it != JoinedOf().end()) {
    joined = std::move(it->second);
    JoinedOf().erase(it);
  }
  Call(*info);
  for (auto& j : joined) {
    // A joined request never ran itself, so the outcome and sizes are copied into it before its
    // own callback reads them.
    j->result = info->result;
    j->isFinished = true;
    j->currProgress = info->currProgress;
    j->downloadSize = info->downloadSize;
    j->downloadedSize = info->downloadedSize;
    Call(*j);
  }
}

// A part file that never got a byte (the probe failed, the server has no such file) is not left behind.
void DropEmptyPart(const DownloadInfo& info) {
  std::error_code ec;
  // `tempPath` may be missing or not a regular file, which leaves nothing to do. A part file with
  // bytes in it stays, so a later request for the same file can resume from it.
  if (info.tempPath.empty() || !fs::is_regular_file(info.tempPath, ec)) return;
  if (fs::file_size(info.tempPath, ec) == 0 && !ec) fs::remove(info.tempPath, ec);
}

}  // namespace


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

// Without an Analytics hook the call does nothing, so callers need not check for one.
void DownloadManager::Track(int32_t type, std::vector<std::string> params) {
  if (Analytics) Analytics(type, std::move(params));
}

// Takes effect at the next Update. Lowering the limit stops no running download; it only keeps new
// ones from starting until enough have ended.
void DownloadManager::SetMaxDownloadsCount(int32_t count) {
  maxDownloads = count;
  DebugUtil::Log("Set Max Downloads Count:{0}", count);
}

std::shared_ptr<DownloadInfo> DownloadManager::Make(const std::string& fileName, const std::string& md5, std::string url,
                                                    DownloadCallback onComplete) {
  auto info = std::make_shared<DownloadInfo>();
  info->fileName = fileName;
  info->fileMd5 = md5;
  info->url = std::move(url);
  info->onComplete = std::move(onComplete);
  info->savePath = FilePathTools::persistentDataPath_Platform() + "/" + fileName;
  // The part file lies beside the final one, so moving it into place is a rename within one
  // folder. "ui/a.ab" is collected in "ui/a.ab.temp".
  info->tempPath = info->savePath + ".temp";
  return info;
}

std::shared_ptr<DownloadInfo> DownloadManager::Enqueue(std::shared_ptr<DownloadInfo> info) {
  if (FilePathTools::ResServerURL().empty()) {
    // Without a server each request would end here, so the warning is given once per run while
    // each request is still answered.
    static bool told = false;
    if (!told) DebugUtil::LogWarning("DownloadManager: no resource server address, nothing is downloaded");
    told = true;
    EndLater(info, DownloadResult::ServerUnreachable);
    return info;
  }
  // The name becomes a path under the download folder: only a safe relative one is fetched.
  if (!AssetUtils::IsSafeRelativePath(info->fileName)) {
    DebugUtil::LogError("DownloadManager: refused the file name \"{0}\"", info->fileName.substr(0, 200));
    EndLater(info, DownloadResult::Failed);
    return info;
  }
  if (info->url.empty()) {
    DebugUtil::LogError("DownloadManager: no address for {0}", info->fileName);
    EndLater(info, DownloadResult::Failed);
    return info;
  }
  // Queued only; nothing is sent until Update finds a free slot. The caller gets the same object
  // that the queue holds and can watch its progress there.
  pendingDownloads.push_back(info);
  return info;
}

std::shared_ptr<DownloadInfo> DownloadManager::DownloadInSeconds(const std::string& fileName, const std::string& md5,
                                                                 DownloadCallback onComplete) {
  std::string name = FilePathTools::NormalizePath(fileName);
  // The address is looked up only for a name that passes the check. For a refused name the url is
  // empty, but Enqueue tests the name first, so the log names the real reason.
  auto url = AssetUtils::IsSafeRelativePath(name) ? VersionManager::GetRemoteAssetBundleUrl(name) : std::nullopt;
  return Enqueue(Make(name, md5, url.value_or(""), std::move(onComplete)));
}

std::shared_ptr<DownloadInfo> DownloadManager::DownloadInSeconds(const std::string& directoryName,
                                                                 const std::string& fileName, const std::string& md5,
                                                                 DownloadCallback onComplete,
                                                                 std::function<void(int32_t, int32_t)> onProgressChange) {
  std::string name = FilePathTools::NormalizePath(fileName);
  std::string url;
  // A directory name that fails the check leaves the url empty, and Enqueue then ends the request
  // as Failed.
  if (AssetUtils::IsSafeRelativePath(directoryName) && !FilePathTools::AssetBundleDownloadPath().empty())
    url = FilePathTools::AssetBundleDownloadPath() + "/" + directoryName + "/" + name;
  auto info = Make(name, md5, std::move(url), std::move(onComplete));
  info->onProgressChange = std::move(onProgressChange);
  return Enqueue(std::move(info));
}

std::shared_ptr<DownloadInfo> DownloadManager::DownloadInSeconds(const std::string& directoryName,
                                                                 const std::string& fileNameWithMd5,
                                                                 ActivityResType resType, DownloadCallback onComplete) {
  // The published name is read as sent: a "\\" is refused, not turned into a folder.
  const std::string& published = fileNameWithMd5;
  // The address keeps the published name while the file is stored under the path read from it:
  // "ui_home_x_5d.ab" is fetched as such, saved as "ui/home.ab" and checked against the md5 "5d".
  auto name = AssetUtils::ReadActivityResName(published);
  // The activity id is one URL path segment, escaped; a dot segment would not stay one.
  const bool folderOk = !directoryName.empty() && directoryName != "." && directoryName != "..";
  if (!name || !folderOk) {
    DebugUtil::LogError("DownloadManager: refused the activity resource name \"{0}\" of \"{1}\"",
                        engine::http::WebRequest::EscapeURL(published.substr(0, 200), "/"),
                        engine::http::WebRequest::EscapeURL(directoryName.substr(0, 100)));
    // The caller still gets an object and a callback. Its empty name is never used as a path,
    // because the request goes to EndLater and not to the queue.
    auto info = Make("", "", "", std::move(onComplete));
    EndLater(info, DownloadResult::Failed);
    return info;
  }
  // Stays empty for a type other than Activity and Bundle, so after the error line Enqueue refuses
  // the request.
  std::string url;
  const std::string folder = engine::http::WebRequest::EscapeURL(directoryName);
  if (resType == ActivityResType::Activity)
    url = FilePathTools::AssetBundleDownloadPath() + "/activities/" + folder + "/" + published;
  else if (resType == ActivityResType::Bundle)
    url = FilePathTools::AssetBundleDownloadPath() + "/bundles/" + folder + "/" + published;
  else
    DebugUtil::LogError(std::string("DownloadInfo Error:") + ActivityResTypeName(resType));
  return Enqueue(Make(name->bundlePath, name->md5, std::move(url), std::move(onComplete)));
}

// The callback waits for the next Update and does not run inside the caller's own call, so the
// caller has the returned object before it is told the end.
void DownloadManager::EndLater(const std::shared_ptr<DownloadInfo>& info, DownloadResult result) {
  info->result = result;
  info->isFinished = true;
  ended_.push_back(info);
}

void DownloadManager::Update() {
  if (!ended_.empty()) {
    // The list is moved out first, since a callback may queue a request that is refused and so
    // adds to `ended_` while this loop runs; that one is answered in the next Update.
    auto ended = std::move(ended_);
    ended_.clear();
    for (auto& info : ended) Answer(info);
  }
  for (auto it = m_DownloadingTasks.begin(); it != m_DownloadingTasks.end();) {
    // Poll may end the task and erase its entry: step on first, holding the task.
    auto task = it->second;
    ++it;
    if (task->Downloader) task->Downloader->Poll();
  }
  if (pendingDownloads.empty()) return;
  // May be negative after the limit was lowered: with a limit of 3 and 5 running it is -2, and the
  // loop starts nothing.
  const int32_t free = maxDownloads - downloadThreads;
  // Counting rounds, and not only free slots, also bounds the loop when Launch puts a request back
  // at the end of the queue; otherwise a lone waiting version would go round for ever.
  for (int32_t i = 0; i < free && !pendingDownloads.empty(); ++i) {
    auto info = pendingDownloads.front();
    pendingDownloads.pop_front();
    Launch(info);
  }
}

void DownloadManager::Launch(const std::shared_ptr<DownloadInfo>& info) {
  // Two tasks for one name would write the same part file, so the second request joins the first
  // or waits. A joined request takes no slot.
  if (auto it = m_DownloadingTasks.find(info->fileName); it != m_DownloadingTasks.end()) {
    DebugUtil::Log("task already in progress :{0}", info->fileName);
    if (AssetUtils::Trim(it->second->DownloadInfo->fileMd5) == AssetUtils::Trim(info->fileMd5)) {
      // The same file: answered with the running request.
      JoinedOf()[it->second->DownloadInfo.get()].push_back(info);
    } else {
      pendingDownloads.push_back(info);  // another version of it: after the running one
    }
    return;
  }
  auto task = std::make_shared<DownloadingTask>();
  task->DownloadInfo = info;
  m_DownloadingTasks[info->fileName] = task;
  // The slot is taken and the task listed before the file work, so the failure path below can go
  // through FinishDownloadTask, which releases both.
  ++downloadThreads;
  std::error_code ec;
  try {
    if (!fs::exists(info->tempPath)) {
      FilePathTools::CreateFolderByFilePath(info->tempPath);
      // Append mode creates the missing file without cutting one that has bytes; the temporary
      // stream closes it at once.
      std::ofstream(info->tempPath, std::ios::binary | std::ios::app);
    }
    if (!fs::is_regular_file(info->tempPath)) throw std::runtime_error("cannot create " + info->tempPath);
    // What an earlier attempt left on disk decides where this one resumes. With 300 bytes in the
    // part file the transfer asks from byte 300.
    info->downloadedSize = static_cast<int32_t>(std::min<uintmax_t>(fs::file_size(info->tempPath), INT32_MAX));
  } catch (const std::exception& e) {
    DebugUtil::LogError("An error occured during download '{0}' due to {1}", info->fileName, e.what());
    // A local file problem ends the request at once, without using its retries.
    info->result = DownloadResult::Failed;
    FinishDownloadTask(info);
    return;
  }
  DebugUtil::Log("Start Download:{0}", info->fileName);
  task->HeadRequest = engine::http::WebRequest::Create("HEAD", info->url);
  // Bounded like the transfer, so a server that never answers the probe cannot hold the request.
  task->HeadRequest->SetConnectTimeout(BreakPointDownloader::ConnectTimeout);
  task->HeadRequest->SetTimeout(BreakPointDownloader::TotalTimeout);
  Track(kHeadFileStart, {info->fileName, "0", std::to_string(info->retry)});
  // The task owns the request and the request holds this callback, so a strong pointer would keep
  // both alive. If the task has been dropped, the answer is ignored.
  std::weak_ptr<DownloadingTask> weak = task;
  task->HeadRequest->Send([this, weak](engine::http::WebRequest& r) {
    if (auto t = weak.lock()) OnHead(t, r);
  }, this);
}

void DownloadManager::OnHead(const std::shared_ptr<DownloadingTask>& task, engine::http::WebRequest& r) {
  auto info = task->DownloadInfo;
  using engine::http::RequestState;
  const int32_t status = r.response().statusCode;
  const std::vector<std::string> params = {info->fileName, "0", std::to_string(info->retry)};
  // This switch only reports to analytics; what happens to the request is decided further down.
  switch (r.state()) {
    case RequestState::Finished:
      if (status < 200 || status > 399) Track(kHeadFileFailure, params);
      break;
    case RequestState::Aborted: Track(kHeadFileAbort, params); break;
    case RequestState::ConnectionTimedOut:
    case RequestState::TimedOut: Track(kHeadFileTimeout, params); break;
    default: Track(kHeadFileFailure, params); break;
  }
  // The task may have been taken off the list while the probe ran, and another may now stand under
  // the same name. Comparing the task itself keeps a late answer from touching the newer one or
  // the slot count.
  auto it = m_DownloadingTasks.find(info->fileName);
  if (it == m_DownloadingTasks.end() || it->second != task) {
    DebugUtil::Log("Cancelled Task :{0}", info->fileName);
    return;
  }
  // The probe is over. AbortDownloadTask chooses what to stop by which of HeadRequest and
  // Downloader is set.
  task->HeadRequest.reset();
  if (r.state() == RequestState::Finished && (status == 200 || status == 206)) {
    const std::string* length = engine::http::FindHeader(r.response().headers, "Content-Length");
    size_t used = 0;
    long long size = -1;
    try {
      if (!length) throw std::runtime_error("no Content-Length");
      size = std::stoll(*length, &used);
      // `used` catches trailing text: "12x" parses as 12 with 2 of 3 characters used and is
      // refused. The upper limit is there because `downloadSize` is 32-bit; 0 is accepted.
      if (used != length->size() || size < 0 || size > INT32_MAX)
        throw std::runtime_error("Content-Length \"" + length->substr(0, 40) + "\" is not a 32-bit number");
    } catch (const std::exception& e) {
      DebugUtil::LogError("An error occured during download '{0}' due to {1}", info->fileName, e.what());
      info->result = DownloadResult::Failed;
      RetryDownload(info);
      return;
    }
    info->downloadSize = static_cast<int32_t>(size);
    DebugUtil::Log("Will download {0} bytes for  '{1}'", info->downloadSize, info->fileName);
    Track(kHeadFileSuccess, {info->fileName, std::to_string(info->downloadSize), std::to_string(info->retry)});
    // The announced size must be stored before StartDownload, which builds its Range header and
    // its body limit from it.
    task->Downloader = std::make_shared<BreakPointDownloader>(info);
    task->Downloader->StartDownload();
    return;
  }
  if (r.state() == RequestState::Finished) {
    DebugUtil::Log("statecode = {0}.Response is not ok! for: {1}", status, info->url);
    info->result = DownloadResult::Failed;
  } else {
    DebugUtil::LogError("Download failed due to network for :{0}", info->fileName);
    info->result = DownloadResult::ServerUnreachable;
  }
  RetryDownload(info);
}

// `retry` counts the attempts left after the first. Starting at 2, failures take it to 1 and then
// 0, and the third failure ends the request with the result set last.
void DownloadManager::RetryDownload(const std::shared_ptr<DownloadInfo>& info) {
  if (info->retry < 1) {
    FinishDownloadTask(info);
    return;
  }
  --info->retry;
  // The request goes to the back of the queue, so other waiting files get their turn first, and
  // its next attempt begins with a new probe.
  pendingDownloads.push_back(info);
  // The slot is released only if the listed task belongs to this very request, since a task of the
  // same name may belong to another. Disposing first silences late callbacks of the old attempt.
  if (auto it = m_DownloadingTasks.find(info->fileName); it != m_DownloadingTasks.end() && it->second->DownloadInfo == info) {
    if (it->second->Downloader) it->second->Downloader->Dispose();
    m_DownloadingTasks.erase(it);
    --downloadThreads;
  }
}

void DownloadManager::FinishDownloadTask(const std::shared_ptr<DownloadInfo>& info) {
  info->isFinished = true;
  if (info->result != DownloadResult::Success) DropEmptyPart(*info);
  // Holds the task past the erase: this method may be called from that task's own downloader,
  // which must not be destroyed before it is disposed.
  std::shared_ptr<DownloadingTask> task;
  if (auto it = m_DownloadingTasks.find(info->fileName); it != m_DownloadingTasks.end() && it->second->DownloadInfo == info) {
    task = it->second;
    m_DownloadingTasks.erase(it);
    --downloadThreads;
  }
  if (task && task->Downloader) task->Downloader->Dispose();
  // Comes last, when the slot is free and the entry gone, so a callback that requests the same
  // file again is not joined to the finished one.
  Answer(info);
}

void DownloadManager::AbortDownloadTask(const std::string& fileName) {
  if (auto it = m_DownloadingTasks.find(fileName); it != m_DownloadingTasks.end()) AbortDownloadTask(it->second);
}

void DownloadManager::AbortDownloadTask(const std::shared_ptr<DownloadingTask>& task) {
  if (!task) return;
  auto& info = *task->DownloadInfo;
  info.isFinished = true;
  // Set before the aborts so that a failure reported by them finds no retries left and ends the
  // request in RetryDownload.
  info.retry = 0;
  const std::vector<std::string> params = {info.fileName, "0", std::to_string(info.retry)};
  if (task->HeadRequest) {
    Track(kHeadFileAbort, params);
    task->HeadRequest->Abort();
  }
  if (task->Downloader) {
    Track(kHeadFileAbort, params);
    task->Downloader->CancelDownload(false);
  }
}

void DownloadManager::AbortAllDownloadTask() {
  // Aborting may run callbacks that lead back here; a nested call returns at once and leaves the
  // work to the outer one.
  if (isAborting) return;
  isAborting = true;
  // Every request ends once, as ForceAbort: the queued ones, those probing and those transferring.
  auto queued = std::move(pendingDownloads);
  pendingDownloads.clear();
  for (auto& info : queued) EndLater(info, DownloadResult::ForceAbort);
  // Moving the tasks out first makes the probes' callbacks find no entry in OnHead and return, so
  // none of them retries or ends its request a second time.
  auto running = std::move(m_DownloadingTasks);
  m_DownloadingTasks.clear();
  for (auto& [name, task] : running) {
    auto& info = *task->DownloadInfo;
    Track(kHeadFileAbort, {info.fileName, "0", std::to_string(info.retry)});
    info.retry = 0;
    if (task->HeadRequest) task->HeadRequest->Abort();
    if (task->Downloader) task->Downloader->Dispose();  // its later callbacks do nothing
    DropEmptyPart(info);
    // Requests joined to this one get the same ForceAbort, because Answer passes the end on to
    // them in the next Update.
    EndLater(task->DownloadInfo, DownloadResult::ForceAbort);
  }
  pendingDownloads.clear();
  // The entries did not leave through FinishDownloadTask or RetryDownload, which count down, so
  // the count is set to match the emptied list.
  downloadThreads = 0;
  isAborting = false;
}

namespace {
// Keeps the entries that still need fetching: those whose file is absent, cannot be read or has
// another md5. Each file present is read in full, so the time grows with the size of the folder.
// The expected md5 must be lower-case to match.
FileSet FilterIn(const std::string& folder, const FileSet& srcDict, bool log) {
  FileSet out;
  for (const auto& [path, md5] : srcDict) {
    auto have = AssetUtils::BuildFileMd5(folder + "/" + path, log);
    if (have && AssetUtils::Trim(*have) == AssetUtils::Trim(md5)) continue;
    out[path] = md5;
  }
  return out;
}
}  // namespace

FileSet DownloadManager::FiterUpdateFiles(const FileSet& srcDict) {
  return FilterIn(FilePathTools::persistentDataPath_Platform(), srcDict, true);
}

void DownloadManager::CopyBundleToDownloadFolder(const std::string& sourceFolder, const std::string& desFolderName,
                                                 const std::vector<std::string>& names, std::function<void()> onComplete,
                                                 std::function<void(const std::exception&)> onError, bool clearDir) {
  DebugUtil::Log("desFolderName--------->" + desFolderName);
  try {
    // Clearing happens before any copy starts; if it throws, onError is called once and no bundle
    // is copied.
    if (clearDir && fs::exists(desFolderName)) {
      DebugUtil::Log("desFolderName--------存在->" + desFolderName);
      AssetUtils::Empty(desFolderName);
    }
  } catch (const std::exception& e) {
    DebugUtil::LogError(desFolderName + " copy error:" + e.what());
    if (onError) onError(e);
    return;
  }
  // With nothing to copy the export is whole at once, so its caller does not wait for ever.
  if (names.empty()) {
    if (onComplete) onComplete();
    return;
  }
  struct Count {
    size_t done = 0, total = 0;
  };
  // Shared by the callbacks of all copies, which finish after this method has returned. The total
  // is set before the first copy starts, so an early one cannot look like the last.
  auto count = std::make_shared<Count>();
  count->total = names.size();
  auto each = [count, onComplete] {
    // Only successful copies are counted. With 3 names and one failure `done` stops at 2, so
    // onComplete does not run and onError has told of the failure; several failures call it
    // several times.
    if (++count->done == count->total && onComplete) onComplete();
  };
  for (const auto& name : names) {
    const std::string source = sourceFolder + "/" + name + ".ab";
    DebugUtil::Log("开始拷贝：" + source);
    StartCoroutine(SubCopy(name, source, desFolderName, each, onError));
  }
}

// The parameters are taken by value because the coroutine goes on after the caller's loop has
// moved to the next name; references would dangle after the wait.
engine::Routine DownloadManager::SubCopy(std::string fileName, std::string filePath, std::string desFolderName,
                                         std::function<void()> onComlete,
                                         std::function<void(const std::exception&)> onError) {
  try {
    // The name is checked before it is joined to the target folder, and a refusal takes the same
    // path as a failed copy: one log line and onError.
    if (!AssetUtils::IsSafeRelativePath(fileName)) throw std::runtime_error("refused the bundle name \"" + fileName + "\"");
    FilePathTools::CopyFile(filePath, desFolderName + "/" + fileName + ".ab");
  } catch (const std::exception& e) {
    DebugUtil::LogError(filePath + " copy error:" + e.what());
    if (onError) onError(e);
    co_return;
  }
  // Success is reported a frame after the copy, and the wait stands outside the try block, so an
  // exception from the callback is not taken for a copy error.
  co_await engine::NextFrame{};
  if (onComlete) onComlete();
}

}  // namespace QuenlowSDK::Asset
