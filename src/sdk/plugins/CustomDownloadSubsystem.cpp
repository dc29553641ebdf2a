// The download queue.
#include "sdk/plugins/CustomDownloadSubsystem.h"

#include <cctype>
#include <memory>

#include "sdk/core/TimerManager.h"
#include "sdk/util/DebugUtil.h"

// Fetches addresses over HTTP from a first-in, first-out queue with a limited number of requests
// at once. Download only queues; the tick registered here moves at most one entry per frame into a
// request while a slot is free. The request's completion gives the slot back and answers the
// caller, with success only for a status from 200 to 299. The object must be held by a shared_ptr,
// since the completion finds it through a weak pointer.
CustomDownloadSubsystem::CustomDownloadSubsystem() {
  // Ticked with the SDK's frame callbacks; a later instance (after a reset) is the one found then.
  QuenlowSDK::TimerManager::Instance()->AddDelegate([](float dt) {
    if (HasInstance()) Instance()->Update(dt);
  });
}

// The address is not checked here, so even a refused one is answered from a later tick, not inside
// this call.
void CustomDownloadSubsystem::Download(const std::string& fileUrl, Callback callback) {
  pendingDownloads.push_back({fileUrl, std::move(callback)});
}

void CustomDownloadSubsystem::CancelAllDownloading() {
  // The queued callers are never answered; downloads under way go on and answer theirs.
  pendingDownloads.clear();
  currentDownloadCount = 0;
}

void CustomDownloadSubsystem::Update(float) {
  if (MaxDownloadCount - currentDownloadCount < 1 || pendingDownloads.empty()) return;
  // Taken off the queue before Start, which may run the callback at once, and that callback may
  // queue again.
  DownloadInfo info = std::move(pendingDownloads.front());
  pendingDownloads.pop_front();
  Start(std::move(info));
}

void CustomDownloadSubsystem::Start(DownloadInfo info) {
  using QuenlowSDK::DebugUtil;
  if (info.fileUrl.empty()) {
    DebugUtil::Log("url为空：{0}", info.fileUrl);
    if (info.callback) info.callback(false, nullptr);
    return;
  }
  // Refused before a slot is taken, so a bad address neither holds a slot nor leaves its caller waiting.
  if (!IsDownloadableUrl(info.fileUrl)) {
    DebugUtil::LogError("CustomDownloadSubsystem: not a downloadable address ({0} bytes)", info.fileUrl.size());
    if (info.callback) info.callback(false, nullptr);
    return;
  }
  currentDownloadCount += 1;
  if (currentDownloadCount >= 5)
    DebugUtil::LogError("{0}: currentDownloadCount exceed, value = {1}", "CustomDownloadSubsystem", currentDownloadCount);
  auto request = engine::http::WebRequest::Get(info.fileUrl);
  request->SetConnectTimeout(5.0f);
  request->SetTimeout(10.0f);
  auto callback = std::make_shared<Callback>(std::move(info.callback));
  std::string url = info.fileUrl;
  // A strong pointer would close a ring, as the queue holds the request and the request its
  // handler. If the queue is gone, the handler skips the bookkeeping and still answers the caller.
  std::weak_ptr<Framework::SubSystem> self = weak_from_this();
  // Listed before Send, so the completion finds its entry to remove however soon it comes.
  inFlight_.push_back(request);
  request->Send([callback, url, self](engine::http::WebRequest& done) {
    if (auto owner = self.lock()) {
      auto* queue = static_cast<CustomDownloadSubsystem*>(owner.get());
      // Never below 0, which a cancel under way would otherwise leave: that would let more than four run.
      if (queue->currentDownloadCount > 0) queue->currentDownloadCount -= 1;
      std::erase_if(queue->inFlight_, [&done](const auto& r) { return r.get() == &done; });
    }
    const auto& response = done.response();
    if (done.state() != engine::http::RequestState::Finished) {
      DebugUtil::LogError("Response null. Server unreachable? Try again later. {0}", url);
      if (*callback) (*callback)(false, nullptr);
      return;
    }
    if (response.statusCode < 200 || response.statusCode > 299) {
      DebugUtil::LogError("Unexpected response from server: {0}, StatusCode = {1}", url, response.statusCode);
      if (*callback) (*callback)(false, nullptr);
      return;
    }
    // The response belongs to the request, so a callback has to copy what it wants to keep.
    if (*callback) (*callback)(true, &response);
  });
}

bool CustomDownloadSubsystem::IsDownloadableUrl(std::string_view url) {
  auto lower = [](char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); };
  auto startsWith = [&](std::string_view prefix) {
    if (url.size() < prefix.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i)
      if (lower(url[i]) != prefix[i]) return false;
    return true;
  };
  size_t at = startsWith("https://") ? 8 : startsWith("http://") ? 7 : 0;
  if (at == 0) return false;
  for (char c : url)
    if (static_cast<unsigned char>(c) <= 0x20 || c == 0x7f || c == '\\') return false;
  const size_t end = url.find_first_of("/?#", at);
  std::string_view authority = url.substr(at, end == std::string_view::npos ? std::string_view::npos : end - at);
  // Only the authority is searched, so an @ in the path or query is accepted.
  if (authority.find('@') != std::string_view::npos) return false;  // no user part
  std::string_view host = authority;
  std::string_view port;
  if (!host.empty() && host.front() == '[') {
    const size_t close = host.find(']');
    // "[]" has its close at 1 and is refused; in "[::1]:80" it is at 4, leaving "::1" and the rest
    // ":80".
    if (close == std::string_view::npos || close < 2) return false;
    for (char c : host.substr(1, close - 1))
      if (!std::isxdigit(static_cast<unsigned char>(c)) && c != ':' && c != '.') return false;
    std::string_view rest = host.substr(close + 1);
    if (!rest.empty()) {
      if (rest.front() != ':') return false;
      port = rest.substr(1);
      if (port.empty()) return false;
    }
  } else {
    // Splits at the first colon; a second one lands in the port and fails the digit test.
    const size_t colon = host.find(':');
    if (colon != std::string_view::npos) {
      port = host.substr(colon + 1);
      host = host.substr(0, colon);
      if (port.empty()) return false;
    }
    if (host.empty() || host.front() == '.' || host.front() == '-') return false;
    for (char c : host)
      if (!std::isalnum(static_cast<unsigned char>(c)) && c != '-' && c != '.') return false;
  }
  if (!port.empty()) {
    // Five digits keep the value at 99999 or less, so the sum below cannot overflow before the
    // range check.
    if (port.size() > 5) return false;
    int32_t value = 0;
    for (char c : port) {
      if (!std::isdigit(static_cast<unsigned char>(c))) return false;
      value = value * 10 + (c - '0');
    }
    if (value < 1 || value > 65535) return false;
  }
  return true;
}
