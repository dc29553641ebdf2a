// The transfers of web requests: libcurl's socket interface, driven by the main thread and a network thread.
#include "engine/platform/net/HttpClient.h"

#include <curl/curl.h>
#include <openssl/ssl.h>

#include <sys/epoll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <filesystem>
#include <mutex>
#include <stdexcept>
#include <thread>
#include <unordered_map>

#include "engine/core/Application.h"
#include "engine/platform/net/MainThreadQueue.h"

namespace engine::http {

using detail::Transfer;
namespace fs = std::filesystem;

namespace {

std::vector<WebRequest*>& tracked() {
  static std::vector<WebRequest*> list;
  return list;
}

const bool hooked = [] {
  Application::AddLoopHook(LoopPhase::Input, [] {
    if (!tracked().empty()) HttpClient::Get().CheckOwners();
  });
  return true;
}();

std::string Trim(std::string_view s) {
  size_t b = 0, e = s.size();
  while (b < e && (s[b] == ' ' || s[b] == '\t')) ++b;
  while (e > b && (s[e - 1] == ' ' || s[e - 1] == '\t' || s[e - 1] == '\r' || s[e - 1] == '\n')) --e;
  return std::string(s.substr(b, e - b));
}

long StatusOf(Transfer& t) {
  long status = 0;
  curl_easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &status);
  return status;
}

size_t OnHeader(char* data, size_t size, size_t count, void* user) {
  auto& t = *static_cast<Transfer*>(user);
  std::string_view line(data, size * count);
  if (line.rfind("HTTP/", 0) == 0) {
    // A new response (after a redirect or an interim answer): only the last one's headers count.
    t.response.headers.clear();
  } else if (size_t colon = line.find(':'); colon != std::string_view::npos && colon > 0) {
    t.response.headers.emplace_back(Trim(line.substr(0, colon)), Trim(line.substr(colon + 1)));
  }
  return size * count;
}

// "bytes <start>-<end>/<total>": the start, or -1.
int64_t ContentRangeStart(const HeaderList& headers) {
  const std::string* range = FindHeader(headers, "Content-Range");
  if (!range || range->rfind("bytes ", 0) != 0) return -1;
  const std::string& v = *range;
  size_t dash = v.find('-', 6);
  if (dash == std::string::npos || dash == 6 || v.find_first_not_of("0123456789", 6) != dash) return -1;
  return std::stoll(v.substr(6, dash - 6));
}

// The announced length of the body, or -1: unknown when the body comes encoded (gzip), since the length
// is then that of the encoded bytes while the body is counted decoded.
curl_off_t EncodedLength(Transfer& t) {
  curl_off_t length = -1;
  curl_easy_getinfo(t.easy, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length);
  const std::string* coding = FindHeader(t.response.headers, "Content-Encoding");
  return coding && *coding != "identity" ? -1 : length;
}

// The first body bytes of the final response decide where the body goes: a download keeps only a
// 200 or 206 body on disk; any other status keeps its body in memory for the caller to read.
bool OpenDownload(Transfer& t) {
  long status = StatusOf(t);
  if (status != 200 && status != 206) return true;
  bool append = status == 206 && t.resumeFrom > 0;
  if (append && ContentRangeStart(t.response.headers) != t.resumeFrom) {
    t.error = "the server resumed " + t.url + " at another offset than " + std::to_string(t.resumeFrom);
    std::error_code ec;
    fs::remove(t.tempPath, ec);  // the part kept cannot be continued: the next attempt starts over
    return false;
  }
  t.file = std::fopen(t.tempPath.c_str(), append ? "ab" : "wb");
  if (!t.file) {
    t.fileErrno = errno;
    return false;
  }
  t.toFile = true;
  t.received = append ? t.resumeFrom : 0;
  curl_off_t length = EncodedLength(t);
  if (length >= 0) t.expected = length + (append ? t.resumeFrom : 0);
  return true;
}

size_t OnBody(char* data, size_t size, size_t count, void* user) {
  auto& t = *static_cast<Transfer*>(user);
  size_t n = size * count;
  // Counted after decoding, so a small compressed body cannot grow past the limit either.
  t.bodyBytes += static_cast<int64_t>(n);
  if (t.maxBodyBytes > 0 && t.bodyBytes > t.maxBodyBytes) {
    t.tooLarge = true;
    return 0;
  }
  if (!t.downloadPath.empty() && !t.decided) {
    t.decided = true;
    if (!OpenDownload(t)) {
      t.fileError = true;
      return 0;
    }
  }
  if (t.toFile) {
    if (std::fwrite(data, 1, n, t.file) != n) {
      t.fileError = true;
      t.fileErrno = errno;
      return 0;
    }
  } else {
    if (t.response.body.empty() && t.expected == 0) {
      curl_off_t length = EncodedLength(t);
      if (length > 0) t.expected = length;
    }
    t.response.body.append(data, n);
  }
  t.received.fetch_add(static_cast<int64_t>(n), std::memory_order_relaxed);
  return n;
}

CURLcode OnSslContext(CURL*, void* sslContext, void* user) {
  auto& t = *static_cast<Transfer*>(user);
  auto* ctx = static_cast<SSL_CTX*>(sslContext);
  for (const auto& pem : t.authorities)
    if (SSL_CTX_load_verify_locations(ctx, pem.c_str(), nullptr) != 1) return CURLE_SSL_CACERT_BADFILE;
  return CURLE_OK;
}

void SetUp(Transfer& t) {
  CURL* e = t.easy = curl_easy_init();
  curl_easy_setopt(e, CURLOPT_URL, t.url.c_str());
  curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(e, CURLOPT_ERRORBUFFER, t.errorBuffer);
  curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, t.redirectLimit > 0 ? 1L : 0L);
  curl_easy_setopt(e, CURLOPT_MAXREDIRS, t.redirectLimit);
  curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, t.timeoutMs);
  curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, t.connectTimeoutMs);
  // Every encoding libcurl decodes is offered and decoded; a resumed download asks for the file's own
  // bytes, since a range of an encoded body would not continue the decoded part kept.
  curl_easy_setopt(e, CURLOPT_ACCEPT_ENCODING, t.resume ? "identity" : "");
  if (t.maxBodyBytes > 0) curl_easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(t.maxBodyBytes));
  curl_easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L);
  if (!t.authorities.empty()) {
    curl_easy_setopt(e, CURLOPT_SSL_CTX_FUNCTION, OnSslContext);
    curl_easy_setopt(e, CURLOPT_SSL_CTX_DATA, &t);
    // The extra authority goes into this request's store alone: not into libcurl's shared cached
    // store, and not onto a connection that a request without it could reuse.
    curl_easy_setopt(e, CURLOPT_CA_CACHE_TIMEOUT, 0L);
    curl_easy_setopt(e, CURLOPT_FORBID_REUSE, 1L);
  }
  // libcurl retries only on a reused connection.
  if (t.atMostOnce) {
    curl_easy_setopt(e, CURLOPT_FRESH_CONNECT, 1L);
    curl_easy_setopt(e, CURLOPT_FORBID_REUSE, 1L);
  }
  curl_easy_setopt(e, CURLOPT_HEADERFUNCTION, OnHeader);
  curl_easy_setopt(e, CURLOPT_HEADERDATA, &t);
  curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, OnBody);
  curl_easy_setopt(e, CURLOPT_WRITEDATA, &t);

  if (t.method == "GET") {
    curl_easy_setopt(e, CURLOPT_HTTPGET, 1L);
  } else if (t.method == "HEAD") {
    curl_easy_setopt(e, CURLOPT_NOBODY, 1L);
  } else {
    if (t.method != "POST") curl_easy_setopt(e, CURLOPT_CUSTOMREQUEST, t.method.c_str());
    if (t.method == "POST" || !t.body.empty()) {
      curl_easy_setopt(e, CURLOPT_POSTFIELDS, t.body.data());
      curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(t.body.size()));
    }
  }

  for (const auto& [name, value] : t.headers)
    t.headerList = curl_slist_append(t.headerList, (value.empty() ? name + ";" : name + ": " + value).c_str());
  // A raw body is no form, and large bodies go out without waiting for an interim answer.
  if (!FindHeader(t.headers, "Content-Type")) t.headerList = curl_slist_append(t.headerList, "Content-Type:");
  if (!FindHeader(t.headers, "Expect")) t.headerList = curl_slist_append(t.headerList, "Expect:");

  if (!t.downloadPath.empty()) {
    t.tempPath = t.partFile ? t.downloadPath : t.downloadPath + ".temp";
    std::error_code ec;
    auto size = fs::file_size(t.tempPath, ec);
    t.resumeFrom = (t.resume && !ec) ? static_cast<int64_t>(size) : 0;
    // Sent by hand rather than as libcurl's resume, which fails where a server answers the whole file;
    // the body callback then starts the file over.
    if (t.resumeFrom > 0 && !FindHeader(t.headers, "Range")) {
      t.headerList = curl_slist_append(t.headerList, ("Range: bytes=" + std::to_string(t.resumeFrom) + "-").c_str());
    }
  }
  curl_easy_setopt(e, CURLOPT_HTTPHEADER, t.headerList);
}

void Settle(Transfer& t, CURLcode code) {
  t.response.statusCode = static_cast<int32_t>(StatusOf(t));
  if (t.file) {
    if (std::fclose(t.file) != 0 && !t.fileError) {
      t.fileError = true;
      t.fileErrno = errno;
    }
    t.file = nullptr;
  }
  std::error_code ec;
  if (t.tooLarge || code == CURLE_FILESIZE_EXCEEDED) {
    t.tooLarge = true;
    t.state = RequestState::Error;
    t.error = "response refused: the body of " + t.url + " is larger than the limit of " +
              std::to_string(t.maxBodyBytes) + " bytes";
    if (t.toFile && !t.resume) fs::remove(t.tempPath, ec);
  } else if (t.fileError) {
    t.state = RequestState::Error;
    if (t.error.empty()) {
      t.error = "could not write the download file " + t.tempPath;
      if (t.fileErrno == ENOSPC || t.fileErrno == EDQUOT) t.error += std::string(": ") + kDiskFullError;
    }
  } else if (code == CURLE_OK) {
    t.state = RequestState::Finished;
    if (t.toFile && t.response.statusCode >= 200 && t.response.statusCode < 300 && !t.partFile) {
      fs::rename(t.tempPath, t.downloadPath, ec);
      if (ec) {
        t.state = RequestState::Error;
        t.error = "could not move the download to " + t.downloadPath + ": " + ec.message();
      }
    } else if (t.response.statusCode == 416 && t.resumeFrom > 0 && !t.partFile) {
      fs::remove(t.tempPath, ec);  // what is kept no longer matches the server's file: start over next time
    }
  } else {
    if (code == CURLE_OPERATION_TIMEDOUT) {
      // A reused connection has no connect time of its own; a request sent shows the server was reached.
      curl_off_t connected = 0;
      long sent = 0;
      curl_easy_getinfo(t.easy, CURLINFO_CONNECT_TIME_T, &connected);
      curl_easy_getinfo(t.easy, CURLINFO_REQUEST_SIZE, &sent);
      t.state = connected > 0 || sent > 0 ? RequestState::TimedOut : RequestState::ConnectionTimedOut;
    } else {
      t.state = RequestState::Error;
    }
    t.error = t.errorBuffer[0] ? std::string(t.errorBuffer) : std::string(curl_easy_strerror(code));
    // libcurl reports a response header beyond its limit as running out of memory.
    if (code == CURLE_OUT_OF_MEMORY) t.error = "response refused: a header too large, or out of memory";
    if (t.toFile && !t.resume) fs::remove(t.tempPath, ec);
  }
  if (t.toFile) t.response.body.clear();
}

void Release(Transfer& t) {
  if (t.file) {
    std::fclose(t.file);
    t.file = nullptr;
  }
  curl_easy_cleanup(t.easy);
  t.easy = nullptr;
  curl_slist_free_all(t.headerList);
  t.headerList = nullptr;
}

void PostFinished(std::shared_ptr<Transfer> t) {
  net::MainThreadQueue::Post([t = std::move(t)] {
    if (t->request) HttpClient::Finish(*t->request);
  });
}

constexpr int64_t kNever = INT64_MAX;
constexpr int kEvents = 64;

int64_t Now() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

}  // namespace

// The transfers run on libcurl's socket interface: whichever thread holds `driving` moves them on. The main
// thread drives them itself when it sends and at the start of every frame, but only ever tries the lock, so a
// frame never waits for the network thread; the network thread waits on the sockets and drives whatever
// becomes ready between frames. An answer that arrives while the main thread runs is thus taken by the main
// thread, with no other thread needing a core first.
struct HttpClient::Impl {
  CURLM* multi = nullptr;
  std::thread thread;
  std::mutex driving;  // the multi handle, `active` and the transfers in it
  std::unordered_map<CURL*, std::shared_ptr<Transfer>> active;
  std::vector<std::shared_ptr<Transfer>> adds, aborts;  // the driver's, between swaps
  std::mutex listMutex;  // held only to hand over or swap these
  std::vector<std::shared_ptr<Transfer>> toAdd, toAbort;
  std::atomic<int> live{0};  // started and not yet posted back
  std::atomic<bool> stopping{false};
  int poller = -1;  // epoll over libcurl's sockets and `wakeFd`
  int wakeFd = -1;
  // libcurl's next timeout and when the network thread next wakes of itself (steady nanoseconds); both are
  // written while driving.
  std::atomic<int64_t> deadline{kNever}, threadWakes{kNever};

  static int OnTimer(CURLM*, long timeoutMs, void* user) {
    static_cast<Impl*>(user)->deadline.store(timeoutMs < 0 ? kNever : Now() + int64_t{timeoutMs} * 1'000'000);
    return 0;
  }

  static int OnSocket(CURL*, curl_socket_t socket, int what, void* user, void*) {
    auto& impl = *static_cast<Impl*>(user);
    if (what == CURL_POLL_REMOVE) {
      epoll_ctl(impl.poller, EPOLL_CTL_DEL, socket, nullptr);
      return 0;
    }
    epoll_event ev{};
    ev.data.fd = socket;
    ev.events = ((what & CURL_POLL_IN) ? EPOLLIN : 0u) | ((what & CURL_POLL_OUT) ? EPOLLOUT : 0u);
    // A socket closed without a removal has left the set by itself, and its number may come back.
    if (epoll_ctl(impl.poller, EPOLL_CTL_MOD, socket, &ev) != 0 && errno == ENOENT)
      epoll_ctl(impl.poller, EPOLL_CTL_ADD, socket, &ev);
    return 0;
  }

  void Posted(std::shared_ptr<Transfer> t) {
    PostFinished(std::move(t));
    live.fetch_sub(1, std::memory_order_release);
  }

  // With `driving` held: takes what the main thread handed in, acts on the ready sockets and the timeout, and
  // posts what has finished.
  void Drive(const epoll_event* events, int count) {
    {
      std::lock_guard lock(listMutex);
      adds.swap(toAdd);
      aborts.swap(toAbort);
    }
    for (auto& t : adds) {
      SetUp(*t);
      active.emplace(t->easy, t);
      curl_multi_add_handle(multi, t->easy);
    }
    adds.clear();
    for (auto& t : aborts) {
      auto it = t->easy ? active.find(t->easy) : active.end();
      if (it == active.end()) continue;  // finished already
      curl_multi_remove_handle(multi, t->easy);
      active.erase(it);
      t->state = RequestState::Aborted;
      t->error = "Request aborted";
      if (t->toFile && !t->resume) {
        std::error_code ec;
        if (t->file) std::fclose(t->file), t->file = nullptr;
        fs::remove(t->tempPath, ec);
      }
      Release(*t);
      Posted(std::move(t));
    }
    aborts.clear();
    int running = 0;
    for (int i = 0; i < count; ++i) {
      // Another thread may have acted on the same readiness already: libcurl then finds nothing to read.
      if (events[i].data.fd == wakeFd) continue;
      int mask = 0;
      if (events[i].events & EPOLLIN) mask |= CURL_CSELECT_IN;
      if (events[i].events & EPOLLOUT) mask |= CURL_CSELECT_OUT;
      if (events[i].events & (EPOLLERR | EPOLLHUP)) mask |= CURL_CSELECT_ERR;
      curl_multi_socket_action(multi, events[i].data.fd, mask, &running);
    }
    if (deadline.load() <= Now()) curl_multi_socket_action(multi, CURL_SOCKET_TIMEOUT, 0, &running);
    int left = 0;
    while (CURLMsg* msg = curl_multi_info_read(multi, &left)) {
      if (msg->msg != CURLMSG_DONE) continue;
      auto it = active.find(msg->easy_handle);
      if (it == active.end()) continue;
      auto t = std::move(it->second);
      active.erase(it);
      curl_multi_remove_handle(multi, t->easy);
      Settle(*t, msg->data.result);
      Release(*t);
      Posted(std::move(t));
    }
  }

  // Main thread: drives the transfers unless the network thread is at it. False when it was.
  bool TryDrive() {
    std::unique_lock lock(driving, std::try_to_lock);
    if (!lock) return false;
    epoll_event events[kEvents];
    int n = epoll_wait(poller, events, kEvents, 0);
    Drive(events, std::max(n, 0));
    // A timeout sooner than the thread's own wake-up is the thread's to keep between frames.
    const bool sooner = deadline.load() < threadWakes.load();
    lock.unlock();
    if (sooner) Wake();
    return true;
  }

  void Collect() {
    if (live.load(std::memory_order_acquire) > 0) TryDrive();
  }

  void Run() {
    epoll_event events[kEvents];
    int n = 0;
    for (;;) {
      int64_t wakes = 0;
      {
        std::lock_guard lock(driving);
        if (stopping.load()) break;
        for (int i = 0; i < n; ++i) {
          uint64_t count = 0;
          if (events[i].data.fd == wakeFd && read(wakeFd, &count, sizeof count) < 0) count = 0;
        }
        Drive(events, n);
        wakes = std::min(deadline.load(), Now() + 1'000'000'000);
        threadWakes.store(wakes);
      }
      const int64_t waitNs = std::max<int64_t>(0, wakes - Now());
      n = epoll_wait(poller, events, kEvents, static_cast<int>((waitNs + 999'999) / 1'000'000));
      if (n < 0) n = 0;  // interrupted
    }
    std::lock_guard lock(driving);
    for (auto& [easy, t] : active) {
      curl_multi_remove_handle(multi, easy);
      Release(*t);
    }
    active.clear();
  }

  void Wake() {
    const uint64_t one = 1;
    if (write(wakeFd, &one, sizeof one) < 0) {
      // The counter is full, so the thread is woken already.
    }
  }
};

HttpClient& HttpClient::Get() {
  static HttpClient client;
  return client;
}

HttpClient::HttpClient() : impl_(std::make_unique<Impl>()) {
  net::MainThreadQueue::Ready();
  curl_global_init(CURL_GLOBAL_DEFAULT);
  Impl& impl = *impl_;
  impl.poller = epoll_create1(EPOLL_CLOEXEC);
  impl.wakeFd = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
  if (impl.poller < 0 || impl.wakeFd < 0) throw std::runtime_error("web requests: cannot make the network thread's poller");
  epoll_event ev{};
  ev.events = EPOLLIN;
  ev.data.fd = impl.wakeFd;
  epoll_ctl(impl.poller, EPOLL_CTL_ADD, impl.wakeFd, &ev);
  impl.multi = curl_multi_init();
  curl_multi_setopt(impl.multi, CURLMOPT_SOCKETFUNCTION, &Impl::OnSocket);
  curl_multi_setopt(impl.multi, CURLMOPT_SOCKETDATA, &impl);
  curl_multi_setopt(impl.multi, CURLMOPT_TIMERFUNCTION, &Impl::OnTimer);
  curl_multi_setopt(impl.multi, CURLMOPT_TIMERDATA, &impl);
  impl.thread = std::thread([&impl] { impl.Run(); });
  net::MainThreadQueue::SetCollector([] { HttpClient::Get().impl_->Collect(); });
}

HttpClient::~HttpClient() {
  net::MainThreadQueue::SetCollector(nullptr);
  impl_->stopping = true;
  impl_->Wake();
  impl_->thread.join();
  curl_multi_cleanup(impl_->multi);
  close(impl_->poller);
  close(impl_->wakeFd);
  curl_global_cleanup();
}

void HttpClient::Start(std::shared_ptr<Transfer> transfer) {
  impl_->live.fetch_add(1, std::memory_order_relaxed);
  {
    std::lock_guard lock(impl_->listMutex);
    impl_->toAdd.push_back(std::move(transfer));
  }
  if (!impl_->TryDrive()) impl_->Wake();
}

void HttpClient::Abort(const std::shared_ptr<Transfer>& transfer) {
  if (transfer->abortWanted.exchange(true)) return;
  {
    std::lock_guard lock(impl_->listMutex);
    impl_->toAbort.push_back(transfer);
  }
  if (!impl_->TryDrive()) impl_->Wake();
}

void HttpClient::Track(WebRequest* request) { tracked().push_back(request); }

void HttpClient::Untrack(WebRequest* request) {
  auto& list = tracked();
  list.erase(std::remove(list.begin(), list.end(), request), list.end());
}

void HttpClient::CheckOwners() {
  auto& list = tracked();
  for (size_t i = list.size(); i-- > 0;) {
    WebRequest* request = list[i];
    if (request->hasOwner_ && !request->owner_) {
      list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
      request->OwnerGone();
    }
  }
}

}  // namespace engine::http
