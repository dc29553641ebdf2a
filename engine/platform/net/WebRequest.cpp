// Web requests: settings before sending, the hand-over to the network thread and the finish on the main thread.
#include "engine/platform/net/WebRequest.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>

#include "engine/core/Installed.h"
#include "engine/core/Log.h"
#include "engine/platform/net/HttpCache.h"
#include "engine/platform/net/HttpClient.h"

namespace engine::http {

namespace {
// Keeps a request's settings in a transfer record shared with the network thread and brings the
// outcome back to the request. The setters write into that record, and Send adds default and cache
// headers, then hands it to HttpClient. Finish later takes the state and response out of it,
// settles the cache, completes the awaitable and runs the callback. The in-flight count rises in
// Send and falls in Finish, or in the destructor when the request is dropped before that. The
// header lookups and URL helpers at both ends serve this path and its callers.
bool SameName(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}
engine::Installed<std::string>& DefaultUserAgentSlot() {
  static engine::Installed<std::string> slot;
  return slot;
}
// Rounds to the nearest millisecond: 1.5 gives 1500. Zero, negative and NaN inputs fail the
// comparison and give 0.
long Milliseconds(float seconds) { return seconds > 0 ? static_cast<long>(std::lround(seconds * 1000.0f)) : 0; }
}  // namespace

const char* RequestStateName(RequestState state) {
  switch (state) {
    case RequestState::Initial: return "Initial";
    case RequestState::Queued: return "Queued";
    case RequestState::Processing: return "Processing";
    case RequestState::Finished: return "Finished";
    case RequestState::Error: return "Error";
    case RequestState::Aborted: return "Aborted";
    case RequestState::ConnectionTimedOut: return "ConnectionTimedOut";
    case RequestState::TimedOut: return "TimedOut";
  }
  // Reached only by a value outside the enum. With no default case, a compiler can still warn
  // about an enumerator missing from the switch.
  return "Unknown";
}

// The pointer leads into the list itself, so it holds only until the list is changed or destroyed.
const std::string* FindHeader(const HeaderList& headers, std::string_view name) {
  for (const auto& [n, v] : headers)
    if (SameName(n, name)) return &v;
  return nullptr;
}

bool Response::HasHeader(std::string_view name) const { return FindHeader(headers, name) != nullptr; }

std::vector<std::string> Response::GetHeaderValues(std::string_view name) const {
  std::vector<std::string> values;
  for (const auto& [n, v] : headers)
    if (SameName(n, name)) values.push_back(v);
  return values;
}

WebRequest::WebRequest(std::string method, std::string url)
    : method_(std::move(method)), url_(std::move(url)), transfer_(std::make_shared<detail::Transfer>()) {
  transfer_->method = method_;
  transfer_->url = url_;
  transfer_->maxBodyBytes = kDefaultMaxBodySize;
}

std::shared_ptr<WebRequest> WebRequest::Create(std::string method, std::string url) {
  // The constructor is private, so make_shared cannot reach it. The shared_ptr is required all the
  // same: Finish calls shared_from_this.
  return std::shared_ptr<WebRequest>(new WebRequest(std::move(method), std::move(url)));
}

std::shared_ptr<WebRequest> WebRequest::Post(std::string url, std::string body) {
  auto request = Create("POST", std::move(url));
  request->SetBody(std::move(body));
  return request;
}

std::string WebRequest::EscapeURL(std::string_view text, const char* keep) {
  static const char* hex = "0123456789ABCDEF";
  std::string out;
  for (unsigned char c : text) {
    // strchr also matches the terminating zero of `keep`, so the check on c makes a zero byte come
    // out as %00 instead of passing through.
    if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '~' || (c && std::strchr(keep, c))) {
      out += static_cast<char>(c);
    } else {
      out += '%';
      // High four bits first, then the low four: a space (0x20) becomes %20 and byte 0xC3 becomes
      // %C3. Multi-byte UTF-8 characters are thus escaped byte by byte.
      out += hex[c >> 4];
      out += hex[c & 15];
    }
  }
  return out;
}

namespace {
int32_t& InFlightCount() {
  static int32_t count = 0;
  return count;
}
}  // namespace

int32_t WebRequest::InFlight() { return InFlightCount(); }

WebRequest::~WebRequest() {
  if (state_ == RequestState::Queued || state_ == RequestState::Processing) {
    --InFlightCount();
    // The transfer is shared and can outlive this object, so its back pointer is cleared before
    // the abort is asked for.
    transfer_->request = nullptr;
    HttpClient::Get().Untrack(this);
    HttpClient::Get().Abort(transfer_);
  }
}

void WebRequest::SetRequestHeader(std::string name, std::string value) {
  transfer_->headers.emplace_back(std::move(name), std::move(value));
}
void WebRequest::SetBody(std::string body) { transfer_->body = std::move(body); }
void WebRequest::SetTimeout(float seconds) { transfer_->timeoutMs = Milliseconds(seconds); }
void WebRequest::SetConnectTimeout(float seconds) { transfer_->connectTimeoutMs = Milliseconds(seconds); }
// A negative limit becomes 0, which follows no redirects. For the body size below, 0 means the
// opposite: no limit.
void WebRequest::SetRedirectLimit(int32_t limit) { transfer_->redirectLimit = std::max(0, limit); }
void WebRequest::SetMaxBodySize(int64_t bytes) { transfer_->maxBodyBytes = std::max<int64_t>(0, bytes); }
bool WebRequest::bodyTooLarge() const { return transfer_->tooLarge; }
void WebRequest::SetAtMostOnce(bool once) { transfer_->atMostOnce = once; }
void WebRequest::AddCertificateAuthority(std::string pemPath) { transfer_->authorities.push_back(std::move(pemPath)); }
void WebRequest::SetDownloadFile(std::string path, bool resume) {
  transfer_->downloadPath = std::move(path);
  transfer_->resume = resume;
}
// Shares downloadPath with SetDownloadFile, so a part file also keeps the request out of the
// response cache in Send. The partFile flag is what tells the two kinds of download apart.
void WebRequest::SetPartFile(std::string path) {
  transfer_->downloadPath = std::move(path);
  transfer_->resume = true;
  transfer_->partFile = true;
}

void WebRequest::SetUseCache(bool use) { useCache_ = use; }

void WebRequest::SetDefaultUserAgent(std::string userAgent) { DefaultUserAgentSlot().Set(std::move(userAgent)); }
const std::string& WebRequest::DefaultUserAgent() { return DefaultUserAgentSlot().Get(); }

void WebRequest::Send(FinishedCallback onFinished, Object* owner) {
  if (state_ != RequestState::Initial) {
    Debug::LogError("WebRequest " + url_ + ": already sent");
    return;
  }
  onFinished_ = std::move(onFinished);
  // Recorded apart from the reference so that Finish can tell "never had an owner" from "the owner
  // is gone"; owner_ is null in both cases.
  hasOwner_ = owner != nullptr;
  owner_ = owner;
  state_ = RequestState::Processing;
  const std::string& agent = DefaultUserAgentSlot().Get();
  if (!agent.empty() && !FindHeader(transfer_->headers, "User-Agent")) transfer_->headers.emplace_back("User-Agent", agent);
  // A caller's own validators are the caller's to answer.
  useCache_ = useCache_ && method_ == "GET" && transfer_->downloadPath.empty() &&
              !FindHeader(transfer_->headers, "If-None-Match") && !FindHeader(transfer_->headers, "If-Modified-Since");
  // The validators of the kept answer go out as headers while its body waits in cachedBody_ for a
  // 304. A kept answer with neither validator adds no header.
  if (auto kept = useCache_ ? HttpCache::Load(url_) : std::nullopt) {
    if (!kept->etag.empty()) transfer_->headers.emplace_back("If-None-Match", kept->etag);
    if (!kept->lastModified.empty()) transfer_->headers.emplace_back("If-Modified-Since", kept->lastModified);
    cachedBody_ = std::move(kept->body);
  }
  transfer_->request = this;
  if (hasOwner_) HttpClient::Get().Track(this);
  ++InFlightCount();
  // Last on purpose: the headers, the back pointer and the count must be complete before the
  // network side takes the transfer.
  HttpClient::Get().Start(transfer_);
}

// Only asks for the stop. State and error stay as they are until Finish runs, and a request that
// is not in flight is left alone.
void WebRequest::Abort() {
  if (state_ != RequestState::Queued && state_ != RequestState::Processing) return;
  HttpClient::Get().Abort(transfer_);
}

// Relaxed order is enough for a progress figure, but seeing a new count does not mean that other
// data written by the network thread is visible.
int64_t WebRequest::downloadedBytes() const { return transfer_->received.load(std::memory_order_relaxed); }
int64_t WebRequest::expectedBytes() const { return transfer_->expected.load(std::memory_order_relaxed); }

void WebRequest::OwnerGone() {
  // The callback is dropped first. The request still passes through Finish, so a routine awaiting
  // it is resumed.
  onFinished_ = {};
  Abort();
}

void WebRequest::Finish() {
  auto self = shared_from_this();  // the callback may drop the last other handle
  detail::Transfer& t = *transfer_;
  t.request = nullptr;
  --InFlightCount();
  if (hasOwner_) HttpClient::Get().Untrack(this);
  // A wanted abort wins over whatever the transfer ended with, even if it finished before the
  // abort took effect.
  if (t.abortWanted.load()) {
    state_ = RequestState::Aborted;
    error_ = "Request aborted";
  } else {
    state_ = t.state;
    error_ = std::move(t.error);
  }
  response_ = std::move(t.response);
  if (useCache_ && state_ == RequestState::Finished) {
    // The caller sees a 200 with the kept body, while the headers stay those of the 304. Any other
    // finished answer, whatever its status, goes to Store.
    if (response_.statusCode == 304 && cachedBody_) {
      response_.statusCode = 200;
      response_.body = std::move(*cachedBody_);
    } else {
      HttpCache::Store(url_, response_);
    }
    cachedBody_.reset();
  }
  // State, error and response are final by now, so both awaiting code and the callback read
  // settled values.
  Complete();
  // Moved to a local so that the callback runs at most once and whatever it captured is released
  // when Finish returns, even if the request lives on.
  FinishedCallback callback = std::move(onFinished_);
  onFinished_ = {};
  if (callback && !(hasOwner_ && !owner_)) callback(*this);
}

namespace {
// "http://127.0.0.1:8080/x" -> "127.0.0.1".
std::string HostOf(const std::string& url) {
  size_t start = url.find("://");
  start = start == std::string::npos ? 0 : start + 3;
  size_t end = url.find_first_of("/?#", start);
  std::string authority = url.substr(start, end == std::string::npos ? std::string::npos : end - start);
  if (size_t at = authority.rfind('@'); at != std::string::npos) authority = authority.substr(at + 1);
  // An IPv6 host keeps its brackets, since its own colons would confuse the port cut below:
  // "[::1]:8080" gives "[::1]". Without a closing bracket, npos + 1 wraps to 0 and the host is
  // empty.
  if (!authority.empty() && authority[0] == '[') return authority.substr(0, authority.find(']') + 1);
  return authority.substr(0, authority.find(':'));
}

}  // namespace

bool IsLoopbackUrl(const std::string& url) {
  std::string host = HostOf(url);
  return host == "localhost" || host == "[::1]" || host.rfind("127.", 0) == 0;
}

}  // namespace engine::http
