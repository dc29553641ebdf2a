// A web request over HTTP(S): sent on the network thread, finished on the main thread in the input phase.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/AsyncOperation.h"
#include "engine/core/Object.h"

namespace engine::http {

enum class RequestState { Initial, Queued, Processing, Finished, Error, Aborted, ConnectionTimedOut, TimedOut };
const char* RequestStateName(RequestState state);

using HeaderList = std::vector<std::pair<std::string, std::string>>;
// The first value of a header (names compared without case), or null.
const std::string* FindHeader(const HeaderList& headers, std::string_view name);
// The address's host is localhost, [::1] or 127.x.
bool IsLoopbackUrl(const std::string& url);

// The final response: every header as received (a name may repeat), names compared without case.
struct Response {
  int32_t statusCode = 0;
  std::string body;
  HeaderList headers;

  bool IsSuccess() const { return (statusCode >= 200 && statusCode < 300) || statusCode == 304; }
  bool HasHeader(std::string_view name) const;
  std::vector<std::string> GetHeaderValues(std::string_view name) const;
};

namespace detail {
struct Transfer;
}

// `co_await request` in a routine resumes once it has finished in any state. Destroying the last
// handle of a request in flight aborts it; so does the destruction of its owner, which is then never
// called back.
class WebRequest : public AsyncOperation, public std::enable_shared_from_this<WebRequest> {
 public:
  static std::shared_ptr<WebRequest> Create(std::string method, std::string url);
  static std::shared_ptr<WebRequest> Get(std::string url) { return Create("GET", std::move(url)); }
  static std::shared_ptr<WebRequest> Post(std::string url, std::string body);
  // Percent-encodes every byte but the unreserved characters (letters, digits, "-_.~") and `keep`.
  static std::string EscapeURL(std::string_view text, const char* keep = "");
  ~WebRequest() override;
  // The "User-Agent" header of every request that sets none (main thread); empty: the library's own.
  // Requests sent and not yet finished, on the main thread.
  static int32_t InFlight();
  static void SetDefaultUserAgent(std::string userAgent);
  static const std::string& DefaultUserAgent();

  // Before Send. Headers go out in the order set.
  void SetRequestHeader(std::string name, std::string value);
  void SetBody(std::string body);
  void SetTimeout(float seconds);         // whole exchange; 0 = none
  void SetConnectTimeout(float seconds);  // reaching the server; 0 = the library's
  void SetRedirectLimit(int32_t limit);   // 0 = follow none
  // The largest body accepted, counted after decoding; a larger one ends the request as an Error.
  // 0 = none.
  void SetMaxBodySize(int64_t bytes);
  static constexpr int64_t kDefaultMaxBodySize = 256LL * 1024 * 1024;
  // Sent on a connection of its own that is closed after it, so the request goes out at most once: the
  // library resends a request whose kept-alive connection turns out dead, which a server may have acted on.
  void SetAtMostOnce(bool once);
  // An extra certificate authority (PEM file) besides the system's; verification stays on.
  void AddCertificateAuthority(std::string pemPath);
  // The body goes to this file instead of memory, through "<path>.temp", renamed over the path
  // only when the whole body has arrived. With resume, a temp file left by an earlier attempt is
  // continued with a Range request when the server allows it.
  void SetDownloadFile(std::string path, bool resume);
  // The body goes into this file itself, which stays where it is once finished: a 206 answer whose
  // Content-Range starts at the file's length is appended, a 200 answer starts the file over. The
  // Range header is the caller's (none is added when it sets one).
  void SetPartFile(std::string path);
  // A GET kept in the response cache (HttpCache.h): a kept answer is revalidated with If-None-Match or
  // If-Modified-Since, and a 304 then finishes as a 200 with the kept body; a new 200 is kept. Not for
  // downloads to a file.
  void SetUseCache(bool use);

  using FinishedCallback = std::function<void(WebRequest&)>;
  // Starts the request. The callback runs on the main thread when it has finished, unless the owner
  // (when given) has been destroyed by then. A request is sent once.
  void Send(FinishedCallback onFinished = {}, Object* owner = nullptr);
  // Stops a request in flight; it then finishes as Aborted in a later frame.
  void Abort();

  const std::string& method() const { return method_; }
  const std::string& url() const { return url_; }
  RequestState state() const { return state_; }
  // What went wrong, for every state but Finished; empty when finished.
  const std::string& error() const { return error_; }
  const Response& response() const { return response_; }
  // The request ended as an Error because its body passed the largest size accepted.
  bool bodyTooLarge() const;
  // Body bytes received so far and the expected total (0 while unknown); readable while in flight.
  int64_t downloadedBytes() const;
  int64_t expectedBytes() const;

 private:
  WebRequest(std::string method, std::string url);
  void Finish();
  void OwnerGone();
  friend class HttpClient;

  std::string method_, url_;
  RequestState state_ = RequestState::Initial;
  std::string error_;
  Response response_;
  FinishedCallback onFinished_;
  Ref<Object> owner_;
  bool hasOwner_ = false;
  bool useCache_ = false;
  std::optional<std::string> cachedBody_;  // the kept body a 304 answers with
  std::shared_ptr<detail::Transfer> transfer_;
};

}  // namespace engine::http
