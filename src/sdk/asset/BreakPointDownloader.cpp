// The resumable transfer: Range "bytes=<on disk>-<total>", the engine's part-file mode appending a 206 body
// (a 200 body starts the file over), md5 on a worker thread, then one rename over the final file.
#include "sdk/asset/BreakPointDownloader.h"

#include <filesystem>
#include <thread>

#include "engine/platform/net/HttpClient.h"
#include "engine/platform/net/WebRequest.h"
#include "sdk/asset/AssetUtils.h"
#include "sdk/core/EventManager.h"
#include "sdk/core/SDKEvents.h"
#include "sdk/util/DebugUtil.h"

namespace fs = std::filesystem;

namespace QuenlowSDK::Asset {

namespace {

// Carries one attempt from the request to the finished file, with the manager's DownloadInfo as
// the record both sides read and write. StartDownload sends the request, OnFinished judges the
// answer and starts the hash, and Poll, called each frame, notices the hash is ready and calls
// Verified. Each failure sets a result and ends in CancelDownload(true), which lets the manager
// queue the request again or finish it. An object serves one attempt: the manager makes a new one
// after the next probe.
constexpr int32_t kDownloadFileStart = 14, kDownloadFileSuccess = 15, kDownloadFileFailure = 16;

void RaiseFileEvent(const DownloadInfo& info, const char* stage) {
  EventManager::Instance()->Trigger<SDKEvents::DownloadFileEvent>()->Data(info.fileName, stage, info.downloadedSize, "").Trigger();
}

// A size that cannot be read counts as 0, and one above INT32_MAX is held there because the
// progress fields are 32-bit.
int32_t SizeOnDisk(const std::string& path) {
  std::error_code ec;
  auto size = fs::file_size(path, ec);
  return ec ? 0 : static_cast<int32_t>(std::min<uintmax_t>(size, INT32_MAX));
}

}  // namespace

void BreakPointDownloader::StartDownload() {
  auto& info = *m_DownloadInfo;
  m_HttpRequest = engine::http::WebRequest::Get(info.url);
  m_HttpRequest->SetRequestHeader("Range", "bytes=" + std::to_string(info.downloadedSize) + "-" +
                                               std::to_string(info.downloadSize));
  m_HttpRequest->SetPartFile(info.tempPath);
  m_HttpRequest->SetConnectTimeout(ConnectTimeout);
  m_HttpRequest->SetTimeout(TotalTimeout);
  // No response body is larger than the file the probe announced.
  m_HttpRequest->SetMaxBodySize(std::max<int64_t>(1, info.downloadSize));
  DownloadManager::Track(kDownloadFileStart, {info.fileName, std::to_string(info.downloadedSize)});
  // The request is owned by this object, so a strong pointer in its callback would make a cycle.
  // With a weak one, an answer that comes after the downloader is gone does nothing.
  std::weak_ptr<BreakPointDownloader> weak = weak_from_this();
  m_HttpRequest->Send([weak](engine::http::WebRequest& r) {
    if (auto self = weak.lock()) self->OnFinished(r);
  });
}

void BreakPointDownloader::CancelDownload(bool retry) {
  auto& info = *m_DownloadInfo;
  DebugUtil::Log("Cancelling download: {0}", info.fileName);
  if (m_HttpRequest && !m_HttpRequest->isDone()) m_HttpRequest->Abort();
  if (retry) {
    // The manager decides by the retry count whether the request is queued again or ended; in both
    // cases it calls Dispose on this object while the task is still listed.
    if (DownloadManager::HasInstance()) DownloadManager::Instance()->RetryDownload(m_DownloadInfo);
  } else {
    // Only the result is marked here; the request's callers are not told from this branch.
    info.result = DownloadResult::ForceAbort;
  }
}

void BreakPointDownloader::Dispose() {
  // The flag makes OnFinished return at once if the request still calls back. Dropping `hash_`
  // does not stop a running worker, which holds its own reference to the job, but its result is no
  // longer looked at.
  cancelled_ = true;
  m_HttpRequest.reset();
  hash_.reset();
}

void BreakPointDownloader::Poll() {
  auto& info = *m_DownloadInfo;
  if (hash_) {
    // The acquire pairs with the worker's release store, so `md5` is complete once `done` reads
    // true. Until then each frame returns here without waiting.
    if (!hash_->done.load(std::memory_order_acquire)) return;
    auto md5 = std::move(hash_->md5);
    // Cleared before Verified so that one hash is judged once.
    hash_.reset();
    Verified(std::move(md5));
    return;
  }
  if (!m_HttpRequest || m_HttpRequest->isDone()) return;
  const int64_t bytes = m_HttpRequest->downloadedBytes();
  // A count of 0 is passed over, so a resumed file keeps the size found on disk until the transfer
  // reports bytes. With 300 of 1000 bytes the progress becomes 0.3.
  if (bytes > 0 && bytes != info.downloadedSize) {
    info.downloadedSize = static_cast<int32_t>(std::min<int64_t>(bytes, INT32_MAX));
    info.OnProgressChange();
    info.currProgress = info.downloadSize > 0 ? static_cast<float>(info.downloadedSize) / static_cast<float>(info.downloadSize) : 0.0f;
  }
}

void BreakPointDownloader::OnFinished(engine::http::WebRequest& r) {
  if (cancelled_) return;
  // CancelDownload(true) makes the manager drop the task that owns this object; this reference
  // keeps it and `info` alive to the end of the method.
  auto self = shared_from_this();
  auto& info = *m_DownloadInfo;
  using engine::http::RequestState;
  const int32_t status = r.response().statusCode;
  if (r.state() == RequestState::Finished && status >= 200 && status <= 299) {
    // The size is taken from the disk, since a 200 answer starts the file over and the earlier
    // count would not fit it.
    info.downloadedSize = SizeOnDisk(info.tempPath);
    info.OnProgressChange();
    DebugUtil::Log("Download finished : {0}", info.savePath);
    info.currProgress = 1.0f;
    // The file may be large: hashed on a worker that touches nothing but the job.
    hash_ = std::make_shared<HashJob>();
    // The thread is detached and may outlive the downloader, so it gets the job by shared pointer
    // and its own copy of the path, and no `this`.
    std::thread([job = hash_, path = info.tempPath] {
      job->md5 = AssetUtils::BuildFileMd5(path, false);
      job->done.store(true, std::memory_order_release);
    }).detach();
    return;
  }
  if (r.state() == RequestState::Finished) {
    DebugUtil::Log("Unexpected response from server: {0}, StatusCode = {1}", info.url, status);
    std::error_code ec;
    // 416 means the server cannot serve the asked range. Removing the part file makes the next
    // attempt start from byte 0; other statuses leave it for resuming.
    if (status == 416 && fs::exists(info.tempPath, ec)) fs::remove(info.tempPath, ec);
    info.result = DownloadResult::Failed;
    DownloadManager::Track(kDownloadFileFailure, {info.fileName, std::to_string(info.downloadedSize), std::to_string(status)});
    CancelDownload(true);
    return;
  }
  // Disk trouble is recognised by how the engine's error text begins, so this wording must stay
  // equal to the engine's.
  if (r.state() == RequestState::Error && r.error().rfind("could not write the download file", 0) == 0) {
    const char* stage =
        r.error().find(engine::http::kDiskFullError) != std::string::npos ? "DiskFullException" : "IOException";
    RaiseFileEvent(info, stage);
    DownloadManager::Track(kDownloadFileFailure, {info.fileName, std::to_string(info.downloadedSize), stage});
    DebugUtil::LogError("An error occured while downloading {0} due to {1}.Cancelling!", info.tempPath, r.error());
    info.result = DownloadResult::Failed;
    CancelDownload(true);
    return;
  }
  DebugUtil::Log("Response null. Server unreachable? Try again later. {0}", info.fileName);
  // An abort may already have set ForceAbort before this callback runs; it is kept, so the caller
  // is not told of a network fault.
  if (info.result != DownloadResult::ForceAbort) info.result = DownloadResult::ServerUnreachable;
  DownloadManager::Track(kDownloadFileFailure, {info.fileName, "0", "rep=null"});
  CancelDownload(true);
}

void BreakPointDownloader::Verified(std::optional<std::string> md5) {
  auto self = shared_from_this();
  auto& info = *m_DownloadInfo;
  std::error_code ec;
  // A file whose md5 does not match is a failed download, and is reported as one (not with the stage
  // "finish" and a success event): the unload hook and the finish notice are for files that arrived whole.
  if (!md5 || AssetUtils::Trim(*md5) != AssetUtils::Trim(info.fileMd5)) {
    // The whole file goes, because the hash does not tell which bytes are wrong; resuming would
    // keep them. A hash that could not be made is treated the same way.
    if (fs::exists(info.tempPath, ec)) fs::remove(info.tempPath, ec);
    DebugUtil::Log("md5 error, retry download:" + info.tempPath + " =>" + md5.value_or("") + " ## " + info.fileMd5);
    info.result = DownloadResult::Md5Error;
    info.currProgress = 0;
    DownloadManager::Track(kDownloadFileFailure, {info.fileName, std::to_string(info.downloadedSize), "Md5Error"});
    CancelDownload(true);
    return;
  }
  DebugUtil::Log("md5 check success, move temp to final :" + info.fileName);
  // One rename replaces the old file: a crash leaves the old bundle or the verified new one.
  fs::rename(info.tempPath, info.savePath, ec);
  if (ec) {
    DebugUtil::LogError("An error occured while downloading {0} due to {1}.Cancelling!", info.tempPath, ec.message());
    DownloadManager::Track(kDownloadFileFailure, {info.fileName, std::to_string(info.downloadedSize), "IOException"});
    info.result = DownloadResult::Failed;
    CancelDownload(true);
    return;
  }
  info.result = DownloadResult::Success;
  // Called after the rename, so the completion callback finds the new file at `savePath`. It also
  // disposes this object and drops its task; `self` keeps `info` valid for the two calls below.
  if (DownloadManager::HasInstance()) DownloadManager::Instance()->FinishDownloadTask(m_DownloadInfo);
  RaiseFileEvent(info, "finish");
  DownloadManager::Track(kDownloadFileSuccess, {info.fileName, std::to_string(info.downloadedSize)});
}

}  // namespace QuenlowSDK::Asset
