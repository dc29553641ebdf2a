// The transfers behind web requests: one libcurl multi handle, driven by the main thread and a network thread.
#pragma once
#include <atomic>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "engine/platform/net/WebRequest.h"

typedef void CURL;
struct curl_slist;

namespace engine::http {

// Ends the error text of a download whose file could not be written because the disk is full.
inline constexpr const char* kDiskFullError = "no space left on the device";

namespace detail {
// What one request sends and gets back. Until it is handed over only the main thread touches it; then
// only the thread driving the transfers (under its lock), until it is posted back finished.
struct Transfer {
  // Sent.
  std::string method, url, body;
  HeaderList headers;
  long timeoutMs = 0, connectTimeoutMs = 0;
  long redirectLimit = 8;
  std::vector<std::string> authorities;
  std::string downloadPath;
  bool resume = false;
  bool partFile = false;  // the download file is itself the part kept: never renamed, never removed
  int64_t maxBodyBytes = 0;  // 0: none
  bool atMostOnce = false;  // a fresh connection, never reused, so never resent

  // Received.
  RequestState state = RequestState::Queued;
  std::string error;
  Response response;
  std::atomic<int64_t> received{0}, expected{0};

  // The driving thread's.
  CURL* easy = nullptr;
  curl_slist* headerList = nullptr;
  std::FILE* file = nullptr;
  std::string tempPath;
  int64_t resumeFrom = 0;
  bool decided = false;
  bool toFile = false;  // decided when the status line of the final response is known
  bool fileError = false;
  int fileErrno = 0;  // the system's error of the failed file operation
  int64_t bodyBytes = 0;  // of this response, as decoded
  bool tooLarge = false;  // bodyBytes passed maxBodyBytes
  std::atomic<bool> abortWanted{false};
  char errorBuffer[256] = {};

  // Main thread only: the request to finish, null once it is gone.
  WebRequest* request = nullptr;
};
}  // namespace detail

class HttpClient {
 public:
  static HttpClient& Get();
  ~HttpClient();

  void Start(std::shared_ptr<detail::Transfer> transfer);
  void Abort(const std::shared_ptr<detail::Transfer>& transfer);

  // Main thread: requests in flight with an owner, checked every frame.
  void Track(WebRequest* request);
  void Untrack(WebRequest* request);
  void CheckOwners();
  // Main thread: a finished transfer's results move into its request.
  static void Finish(WebRequest& request) { request.Finish(); }

 private:
  HttpClient();
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace engine::http
