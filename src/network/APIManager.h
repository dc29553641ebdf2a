// The server API client in its least form: route lookup, a pluggable transport, replies delivered on the main thread.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "framework/core/Manager.h"
#include "network/proto/error_code.pb.h"

namespace QuenlowSDK::Network::API {

using Protocol::ErrorCode;

// The enumeration name in upper camel case ("ProfileNotExistsError"); an unassigned number as decimal text.
std::string ErrorCodeName(int32_t code);

struct ApiRoute {
  std::string path;
  std::string method;
  std::string scheme;
};

// Carries one serialised command to the server and its answer back.
class IApiTransport {
 public:
  virtual ~IApiTransport() = default;
  virtual bool HasNetwork() const = 0;
  // `done` runs exactly once, from any thread, with the server's error number (0 = success),
  // its text and the reply body.
  using Done = std::function<void(int32_t errorCode, std::string message, std::string replyBody)>;
  virtual void Send(const std::string& requestName, const ApiRoute& route, std::string body, Done done) = 0;
};

class APIManager : public Framework::Manager<APIManager> {
 public:
  template <typename TResp>
  using OnResponse = std::function<void(const TResp& reply)>;
  template <typename TResp>
  using OnError = std::function<void(ErrorCode code, const std::string& message, const TResp* reply)>;

  // Without a transport the game is offline: no network.
  void SetTransport(std::shared_ptr<IApiTransport> transport) { transport_ = std::move(transport); }
  bool HasNetwork() const { return transport_ && transport_->HasNetwork(); }
  static const ApiRoute* FindRoute(const std::string& requestName);

  // Exactly one callback runs, from this manager's Update on the main thread; a request whose
  // type has no route or whose reply type is not its pair is answered before Send returns.
  template <typename TReq, typename TResp>
  void Send(const TReq& request, OnResponse<TResp> onResponse, OnError<TResp> onError) {
    SendRaw(
        ShortName(request.GetTypeName()), ShortName(TResp().GetTypeName()), request.SerializeAsString(),
        [onResponse](const std::string& body) -> bool {
          TResp reply;
          if (!reply.ParseFromString(body)) return false;
          if (onResponse) onResponse(reply);
          return true;
        },
        [onError](int32_t code, const std::string& message, const std::string* body) {
          if (!onError) return;
          TResp reply;
          bool has = body && !body->empty() && reply.ParseFromString(*body);
          onError(static_cast<ErrorCode>(code), message, has ? &reply : nullptr);
        });
  }

  void Update() override;

  // Logs a failed request's error. Being offline is expected: the manager says so once, as a warning,
  // when it first refuses a request, and the refusals themselves are not logged again.
  static void LogRequestError(ErrorCode code, const std::string& message);

 private:
  static std::string ShortName(const std::string& fullName);
  void SendRaw(const std::string& requestName, const std::string& responseName, std::string body,
               std::function<bool(const std::string&)> onResponse,
               std::function<void(int32_t, const std::string&, const std::string*)> onError);
  // Shared with pending transport answers, so one arriving after this manager is gone is dropped safely.
  struct Queue {
    std::mutex lock;
    std::vector<std::function<void()>> completions;
    void Push(std::function<void()> completion) {
      std::lock_guard<std::mutex> guard(lock);
      completions.push_back(std::move(completion));
    }
  };

  std::shared_ptr<IApiTransport> transport_;
  std::shared_ptr<Queue> queue_ = std::make_shared<Queue>();
  // Swapped with the queue each frame, so both keep their storage and a quiet frame allocates nothing.
  std::vector<std::function<void()>> ready_;
  // Set once the offline warning is said; cleared when a request goes out again.
  bool saidOffline_ = false;
};

}  // namespace QuenlowSDK::Network::API
