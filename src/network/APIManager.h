// The game's one client of the game server: route lookup, the HTTP send task with its login wait, the
// reply reading, the two socket channels, the three delivery queues, reachability, the heartbeat and the
// server clock.
#pragma once
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <unordered_map>

#include <google/protobuf/message.h>

#include "engine/platform/net/WebRequest.h"
#include "engine/routines/Routine.h"
#include "framework/core/Manager.h"
#include "network/APIConfig.h"
#include "network/SocketIOManager.h"
#include "sdk/account/AccountManager.h"
#include "network/proto/error_code.pb.h"

namespace QuenlowSDK::Network::API {

using Protocol::ErrorCode;

// The enumeration name in upper camel case ("ProfileNotExistsError"); an unassigned number as decimal text.
std::string ErrorCodeName(int32_t code);

// What the start-up configures. An empty host is no server: the game plays offline.
struct APISettings {
  std::string host;
  std::string secret;  // never logged
  int32_t timeout = 15;
  // The release environment speaks https only, loopback addresses aside.
  bool release = false;
  // An extra certificate authority (PEM file) to trust besides the system's; empty for none.
  std::string certificateAuthority;
  // The API socket channel and the notification channel (none without a host).
  bool socketIOEnabled = false;
  bool serverNotificationEnabled = false;
};

// One HTTP exchange of the send task: always a POST with these headers, body and overall wait.
struct ApiHttpRequest {
  std::string url;
  engine::http::HeaderList headers;
  std::string body;
  int32_t timeoutSeconds = 0;
  std::string certificateAuthority;
  // The largest reply body read; a larger one ends the exchange as an error.
  int64_t maxReplyBytes = 0;
  // A command that changes the server's state goes out once: never resent by the HTTP library.
  bool atMostOnce = false;
};
struct ApiHttpResult {
  engine::http::RequestState state = engine::http::RequestState::Error;
  std::string error;
  bool hasResponse = false;
  engine::http::Response response;
  bool tooLarge = false;  // the reply passed maxReplyBytes
};

// The HTTP client the send task uses (the engine's web requests unless a test sets another).
class IApiHttpClient {
 public:
  virtual ~IApiHttpClient() = default;
  // `done` runs on the main thread when the exchange has ended in any state; a client that calls it with
  // a state still initial, queued or processing calls it again later.
  virtual void Send(ApiHttpRequest request, std::function<void(ApiHttpResult)> done) = 0;
};

class APIManager : public Framework::Manager<APIManager> {
 public:
  template <typename TResp>
  using OnResponse = std::function<void(const TResp& reply)>;
  // `reply` is null when the server's reply did not come or did not read.
  template <typename TResp>
  using OnError = std::function<void(ErrorCode code, const std::string& message, const TResp* reply)>;

  static constexpr float HEART_BEAT_INTERVAL = 60.0f;

  void Awake() override;
  void InitImmediately() override;
  bool Inited = false;
  void init();
  // The start-up's settings, read by `init` (none: offline).
  static void SetSettingsSource(std::function<APISettings()> source);
  // Replaces the host, secret and timeout (what `init` does with the settings).
  void Configure(const APISettings& settings);
  const std::string& host() const { return host_; }
  void SetHttpClient(std::shared_ptr<IApiHttpClient> client);

  // The header "x-user-group", given by the start-up from the common save record; none leaves it out.
  static void SetUserGroupSource(std::function<std::optional<int32_t>()> source);
  // Exceptions of replies and callbacks, for the analytics exception report.
  using ExceptionReporter = std::function<void(const std::exception& e, int depth, const std::string& name)>;
  static void SetExceptionReporter(ExceptionReporter reporter);
  static void ReportException(const std::exception& e, const std::string& name);
  // The analytics common game events of the socket channels, by number.
  static void SetCommonGameEventReporter(std::function<void(int32_t type)> reporter);
  static void SendCommonGameEvent(int32_t type);
  static std::optional<int32_t> UserGroup();

  bool HasNetwork() const { return m_hasNetwork; }
  int32_t GetNetworkStatus() const { return m_NetworkStatus; }
  // Reads the platform's reachability now (the client does so once a second by itself).
  void ReadReachability();

  void SaveServerTime(uint64_t serverTime);
  uint64_t GetServerTime() const;
  uint64_t GetLastSyncServerTime() const { return lastSyncServerTime; }
  int64_t GetServerTimeOffset() const { return serverTimeOffset; }
  uint64_t GetLastSyncLocalTime() const { return lastSyncLocalTime; }
  void HeartBeat();

  bool HasLogin() const;
  Account::LoginStatus loginStatus() const;
  void Clear();
  // Runs the action now, as the first step of a routine on this client that then waits one frame.
  void RunInMainThread(std::function<void()> action);

  // Exactly one callback runs, from this manager's Update on the main thread; a request whose reply type
  // is not its pair, or that has no route, is answered before Send returns.
  template <typename TReq, typename TResp>
  void Send(const TReq& request, OnResponse<TResp> onResponse, OnError<TResp> onError);

  // The older untyped form: no name check, never the socket channel; the reply arrives as the general
  // message type (its S<Name>).
  void Send(const google::protobuf::Message& request, std::function<void(const google::protobuf::Message&)> onResponse,
            std::function<void(ErrorCode, const std::string&, const google::protobuf::Message*)> onError);

  // Notification handlers by message type; a second one for a type replaces the first.
  template <typename T>
  void RegisterNotification(std::function<void(const T&)> callback);
  // A push of that type with its data (already deciphered): parsed and queued for its handler.
  void OnNotification(const std::string& notificationType, const std::string& data);

  // The socket channels: a push handler on the API channel, a join over the notification channel, and
  // closing both (they reconnect at once, with the current token).
  template <typename T>
  void OnPush(std::function<void(const T&)> callback) {
    if (socketIOManager) socketIOManager->RegisterPushCallbacks<T>(std::move(callback));
  }
  void JoinNotificationChannel(const std::string& channelId);
  void CloseWebsockets();
  SocketIOManager* apiChannel() const { return socketIOManager.get(); }
  SocketIOManager* notificationChannel() const { return serverNotificaitonManager.get(); }
  void OnDestroy() override;

  void Update() override;

  // Logs a failed request's error line as an error, whatever the code (offline and not logged in too).
  static void LogRequestError(const std::string& message);
  static void LogPushReplaced();

 private:
  using Message = google::protobuf::Message;
  using ReplyCallback = std::function<void(const Message* reply)>;
  using ErrorCallback = std::function<void(ErrorCode code, const std::string& text, const Message* reply)>;
  struct Exchange;

  static std::string ShortName(const std::string& fullName);
  // Name check and route lookup, answered at once; true when the send task may start.
  bool Admit(const std::string& requestName, const std::string& responseName, bool general,
             const ErrorCallback& onError);
  // `overSocket`: a socket route goes over the API channel while it is connected.
  void StartSend(const Message& request, ReplyCallback onResponse, ErrorCallback onError, bool overSocket);
  void MakeChannels(const APISettings& settings);
  void StartSocketSend(SocketIOManager& channel, const Message& request, std::shared_ptr<Exchange> exchange);
  engine::Routine SendTask(std::shared_ptr<Exchange> exchange, std::string body);
  void Fail(Exchange& exchange, ErrorCode code, std::string text, std::shared_ptr<Message> reply);
  void Answer(Exchange& exchange, std::shared_ptr<Message> reply);
  void HandleResult(Exchange& exchange, ApiHttpResult& result);
  void Deliver(const char* what, const std::string& name, const std::function<void()>& call);

  bool m_hasNetwork = false;
  int32_t m_NetworkStatus = 0;
  std::string host_;
  std::string secret;
  int32_t timeout_ = 15;
  std::string certificateAuthority_;
  float networkTimer = 0;
  float heartBeatTimer = 0;
  int64_t serverTimeOffset = 0;
  uint64_t lastSyncServerTime = 0;
  uint64_t lastSyncLocalTime = 0;

  struct Reply {
    std::function<void()> call;
    std::string name;
  };
  std::deque<Reply> respCallbakQueue;
  std::deque<Reply> errorCallbackQueue;
  std::deque<Reply> notificationCallbackQueue;
  std::unordered_map<std::string, std::function<void(const Message&)>> notificationCallbacks;
  std::shared_ptr<IApiHttpClient> http_;
  std::unique_ptr<SocketIOManager> socketIOManager;
  std::unique_ptr<SocketIOManager> serverNotificaitonManager;
  std::optional<engine::EventToken> loginListener_;
  // Answers that arrive after this client is gone are dropped.
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
  // Set once the offline warning is said; cleared when a request goes out again.
  bool saidOffline_ = false;
};

template <typename TReq, typename TResp>
void APIManager::Send(const TReq& request, OnResponse<TResp> onResponse, OnError<TResp> onError) {
  constexpr bool general = std::is_same_v<TResp, google::protobuf::Message>;
  // A reply of the general type arrives as it is; a typed one is the parsed S<Name> itself.
  auto as = [](const Message* m) -> const TResp* {
    if constexpr (general) return m;
    else return dynamic_cast<const TResp*>(m);
  };
  ErrorCallback error = [onError, as](ErrorCode code, const std::string& text, const Message* reply) {
    if (onError) onError(code, text, reply ? as(reply) : nullptr);
  };
  std::string responseName;
  if constexpr (!general) responseName = ShortName(TResp::descriptor()->full_name());
  APIConfig::DescriptorUsed(request.GetDescriptor()->file()->name());
  if (!Admit(ShortName(request.GetTypeName()), responseName, general, error)) return;
  ReplyCallback response = [onResponse, error, as](const Message* reply) {
    const TResp* typed = reply ? as(reply) : nullptr;
    if (!typed) {
      error(ErrorCode::UNKNOWN_ERROR, "reply of another type", nullptr);
      return;
    }
    if (onResponse) onResponse(*typed);
  };
  StartSend(request, std::move(response), std::move(error), true);
}

template <typename T>
void APIManager::RegisterNotification(std::function<void(const T&)> callback) {
  std::string key = ShortName(T::descriptor()->full_name());
  auto handler = [callback](const Message& m) {
    if (auto* typed = dynamic_cast<const T*>(&m); typed && callback) callback(*typed);
  };
  if (notificationCallbacks.count(key)) {
    LogPushReplaced();
    notificationCallbacks[key] = std::move(handler);
  } else {
    notificationCallbacks.emplace(std::move(key), std::move(handler));
  }
}

}  // namespace QuenlowSDK::Network::API
