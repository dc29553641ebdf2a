// The send task (checks, login wait, envelope, reply reading), the socket channels, delivery one answer a
// frame per queue, reachability, heartbeat and the server clock.
#include "network/APIManager.h"

#include "network/ProtoWire.h"

#include <algorithm>
#include <unordered_set>

#include "engine/core/Application.h"
#include "engine/core/Time.h"
#include "engine/platform/net/Reachability.h"
#include "engine/routines/Wait.h"
#include "network/ApiEnvelope.h"
#include "sdk/account/AccountManager.h"
#include "sdk/platform/DeviceHelper.h"
#include "sdk/platform/QuenlowNativeBridge.h"
#include "sdk/plugins/SDK.h"
#include "sdk/util/DebugUtil.h"
#include "network/proto/notification_api.pb.h"
#include "network/proto/others.pb.h"

namespace QuenlowSDK::Network::API {

using Account::AccountManager;
using Account::LoginStatus;

// Carries a request from its typed message to a queued callback. Send checks the route and
// StartSend picks the socket channel or SendTask, which waits for a login, builds the envelope and
// hands it to the HTTP client; HandleResult then sorts the outcome. Both paths end in Answer or
// Fail, which share one Exchange per request so that the first outcome wins, and Update later runs
// the queued callbacks. Configure sets the host, secret and channels that all of this depends on,
// and an empty host turns the client offline.
std::string ErrorCodeName(int32_t code) {
  // A number outside the enumeration has no name to convert, so 99999 would come back as "99999"
  // if unassigned.
  if (!Protocol::ErrorCode_IsValid(code)) return std::to_string(code);
  const std::string& schema = Protocol::ErrorCode_Name(static_cast<ErrorCode>(code));
  std::string out;
  bool upper = true;
  for (char c : schema) {
    if (c == '_') {
      upper = true;
      continue;
    }
    // The first letter of each word is kept as it is and the rest are lowered by ASCII arithmetic:
    // "HTTP_TIMEOUT_ERROR" becomes "HttpTimeoutError". Digits pass through unchanged.
    out += upper ? c : static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    upper = false;
  }
  return out;
}

namespace {

// The hooks in this group are function-local statics, so they can be set before a client exists
// and outlive it. Each starts empty and is tested before it is called.
std::function<APISettings()>& SettingsSource() {
  static std::function<APISettings()> source;
  return source;
}
std::function<std::optional<int32_t>()>& UserGroupSource() {
  static std::function<std::optional<int32_t>()> source;
  return source;
}
APIManager::ExceptionReporter& Reporter() {
  static APIManager::ExceptionReporter reporter;
  return reporter;
}
// Reports with depth 0, and does nothing while no reporter is set.
void Report(const std::exception& e, const std::string& name) {
  if (Reporter()) Reporter()(e, 0, name);
}
std::function<void(int32_t)>& GameEventReporter() {
  static std::function<void(int32_t)> reporter;
  return reporter;
}

// The engine's web requests; one owned by the client is never called back once the client is gone.
class WebHttpClient : public IApiHttpClient {
 public:
  explicit WebHttpClient(engine::Object* owner) : owner_(owner) {}
  void Send(ApiHttpRequest request, std::function<void(ApiHttpResult)> done) override {
    // The HTTP verb is POST for every route; the route's own method is in the "x-method" header.
    auto web = engine::http::WebRequest::Create("POST", request.url);
    for (auto& [name, value] : request.headers) web->SetRequestHeader(name, value);
    if (!request.body.empty()) web->SetBody(std::move(request.body));
    web->SetTimeout(static_cast<float>(request.timeoutSeconds));
    if (!request.certificateAuthority.empty()) web->AddCertificateAuthority(request.certificateAuthority);
    if (request.maxReplyBytes > 0) web->SetMaxBodySize(request.maxReplyBytes);
    web->SetAtMostOnce(request.atMostOnce);
    // Holds a reference to the request until its callback has run.
    inFlight_.insert(web);
    auto* self = this;
    web->Send(
        [self, done = std::move(done)](engine::http::WebRequest& r) {
          ApiHttpResult out;
          out.state = r.state();
          out.error = r.error();
          // A finished request with status code 0 counts as having no response, which HandleResult
          // turns into "empty response".
          out.hasResponse = r.state() == engine::http::RequestState::Finished && r.response().statusCode != 0;
          out.response = r.response();
          out.tooLarge = r.bodyTooLarge();
          // Keeps the request alive through the rest of this callback, because the erase below may
          // drop the last other reference to it.
          auto keep = r.shared_from_this();
          self->inFlight_.erase(keep);
          done(std::move(out));
        },
        owner_);
  }

 private:
  engine::Object* owner_;
  std::unordered_set<std::shared_ptr<engine::http::WebRequest>> inFlight_;
};

}  // namespace

// The state of one request, shared by its success and failure adapters. callbakInvoked is the
// single flag both of them test, so a late timeout cannot follow an answer or the other way round.
struct APIManager::Exchange {
  bool callbakInvoked = false;
  std::string ReqName;
  ReplyCallback onResponse;
  ErrorCallback onError;
};

void APIManager::SetSettingsSource(std::function<APISettings()> source) { SettingsSource() = std::move(source); }
void APIManager::SetUserGroupSource(std::function<std::optional<int32_t>()> source) {
  UserGroupSource() = std::move(source);
}
void APIManager::SetExceptionReporter(ExceptionReporter reporter) { Reporter() = std::move(reporter); }
void APIManager::ReportException(const std::exception& e, const std::string& name) { Report(e, name); }
void APIManager::SetCommonGameEventReporter(std::function<void(int32_t)> reporter) {
  GameEventReporter() = std::move(reporter);
}
void APIManager::SendCommonGameEvent(int32_t type) {
  if (GameEventReporter()) GameEventReporter()(type);
}
// Without a source the result is empty, the same as a source that has no group to give.
std::optional<int32_t> APIManager::UserGroup() {
  return UserGroupSource() ? UserGroupSource()() : std::nullopt;
}

// A client set earlier through SetHttpClient is kept, here and in init.
void APIManager::Awake() {
  if (!http_) http_ = std::make_shared<WebHttpClient>(this);
  ReadReachability();
}

// Initialization also happens lazily: Admit and the untyped Send call init themselves when it has
// not run.
void APIManager::InitImmediately() {
  if (!Inited) init();
}

// Calling it again reads the settings and rebuilds the channels, but the stored token keeps a
// second login listener from being added.
void APIManager::init() {
  if (!http_) http_ = std::make_shared<WebHttpClient>(this);
  // A granted login reconnects the channels with its token.
  if (!loginListener_)
    loginListener_ = AccountManager::Instance()->OnLoginTokenSet.Add([] {
      // The listener captures no pointer and looks the client up on each call, so a login granted
      // after the client is gone does nothing.
      if (HasInstance()) Instance()->CloseWebsockets();
    });
  // With no settings source the defaults apply, and their empty host means offline play.
  Configure(SettingsSource() ? SettingsSource()() : APISettings{});
  Inited = true;
}

// The account manager may already be gone at shutdown, so it is checked before the listener is
// removed. Clearing the token lets a later init register again.
void APIManager::OnDestroy() {
  if (loginListener_ && AccountManager::HasInstance()) AccountManager::Instance()->OnLoginTokenSet.Remove(*loginListener_);
  loginListener_.reset();
}

// The API channel first, then the notification channel; with no server there is nothing to connect to.
void APIManager::MakeChannels(const APISettings& settings) {
  // Old channels are dropped before the host check, so reconfiguring to an empty host also ends
  // them.
  socketIOManager.reset();
  serverNotificaitonManager.reset();
  if (host_.empty()) return;
  if (settings.socketIOEnabled) socketIOManager = std::make_unique<SocketIOManager>(host_, secret, "/socket.io/");
  if (settings.serverNotificationEnabled) {
    serverNotificaitonManager = std::make_unique<SocketIOManager>(host_, secret, "/api/notification/socket.io/");
    // Pushes are handed to OnNotification, whose handler map belongs to this client and not to the
    // channel, so registered handlers survive a rebuild of the channels.
    serverNotificaitonManager->RegisterPushCallbacks<Protocol::PNotificationMessage>(
        [this](const Protocol::PNotificationMessage& m) { OnNotification(m.notification_type(), m.notification_data()); });
  }
}

void APIManager::CloseWebsockets() {
  if (socketIOManager) socketIOManager->Disconnect();
  if (serverNotificaitonManager) serverNotificaitonManager->Disconnect();
}

// Needs a connected notification channel; otherwise the join is logged and dropped, not kept for
// later. The request skips Admit and the route table, and its outcome is only logged.
void APIManager::JoinNotificationChannel(const std::string& channelId) {
  if (!serverNotificaitonManager || !serverNotificaitonManager->Connected()) {
    DebugUtil::LogError("serverNotificaitonManager null or disconnected");
    return;
  }
  Protocol::CJoinNotificationChannel request;
  request.set_channel_id(channelId);
  auto exchange = std::make_shared<Exchange>();
  exchange->ReqName = ShortName(request.GetTypeName());
  exchange->onResponse = [channelId](const Message*) { DebugUtil::Log("joined channel " + channelId); };
  exchange->onError = [channelId](ErrorCode, const std::string&, const Message*) {
    DebugUtil::LogError("failed to join channel " + channelId);
  };
  StartSocketSend(*serverNotificaitonManager, request, std::move(exchange));
}

// The channel's task with this client's two adapters, so the first answer alone is queued.
void APIManager::StartSocketSend(SocketIOManager& channel, const Message& request, std::shared_ptr<Exchange> exchange) {
  // Both adapters hold the same Exchange, which keeps it alive for as long as the channel may
  // still answer.
  StartCoroutine(channel.Send(
      request, timeout_, [this, exchange](std::shared_ptr<Message> reply) { Answer(*exchange, std::move(reply)); },
      [this, exchange](ErrorCode code, std::string text, std::shared_ptr<Message> reply) {
        Fail(*exchange, code, std::move(text), std::move(reply));
      }));
}

// Checks the host before anything uses it. A refused host is cleared, which has the same effect as
// none being configured: no network status, no channels, and requests that fail as offline.
void APIManager::Configure(const APISettings& settings) {
  host_ = settings.host;
  // rfind with position 0 tests only the start of the string, and the match is case-sensitive, so
  // the scheme must be written in lower case.
  if (settings.release && !host_.empty() && host_.rfind("https://", 0) != 0 && !engine::http::IsLoopbackUrl(host_)) {
    DebugUtil::LogError("api server host = {0} refused: the release environment speaks https only", host_);
    host_.clear();
  }
  // Every body is enciphered under the secret, and the cipher has no key schedule without one.
  if (!host_.empty() && settings.secret.empty()) {
    DebugUtil::LogError("api server host = {0} refused: no api server secret is set; the game plays offline", host_);
    host_.clear();
  }
  secret = settings.secret;
  // Acts as a lower bound for HTTP requests, since SendTask takes the larger of this and the
  // route's own timeout.
  timeout_ = settings.timeout;
  certificateAuthority_ = settings.certificateAuthority;
  DebugUtil::Log("api server host = {0}", host_);
  // Must follow the host checks, because the status depends on whether host_ is empty; otherwise
  // HasNetwork would describe the previous host until the next poll.
  ReadReachability();
  // Comes last because the channels are built from the host_ and secret members set above.
  MakeChannels(settings);
}

// Passing null puts the engine's own client back, so http_ is not left empty.
void APIManager::SetHttpClient(std::shared_ptr<IApiHttpClient> client) {
  http_ = client ? std::move(client) : std::make_shared<WebHttpClient>(this);
}

// Without a server to reach there is no network to speak of: the game plays offline.
void APIManager::ReadReachability() {
  m_NetworkStatus = host_.empty() ? 0 : static_cast<int32_t>(engine::Reachability::internetReachability());
  // Any nonzero reachability value counts as a network, whatever its kind.
  m_hasNetwork = m_NetworkStatus != 0;
}

bool APIManager::HasLogin() const { return AccountManager::Instance()->HasLogin(); }
LoginStatus APIManager::loginStatus() const { return AccountManager::Instance()->GetLoginStatus(); }
void APIManager::Clear() { AccountManager::Instance()->Clear(); }

void APIManager::RunInMainThread(std::function<void()> action) {
  // The action is passed as a parameter, not captured: the routine's frame keeps its parameters,
  // while the lambda object and its captures are gone at the end of this statement. An empty
  // action is skipped.
  StartCoroutine([](std::function<void()> run) -> engine::Routine {
    if (run) run();
    co_await engine::NextFrame{};
  }(std::move(action)));
}

// Drops the package, so "some.package.CLogin" becomes "CLogin", the key form of the route table. A
// name without a dot is returned whole.
std::string APIManager::ShortName(const std::string& fullName) {
  auto dot = fullName.rfind('.');
  return dot == std::string::npos ? fullName : fullName.substr(dot + 1);
}

void APIManager::LogPushReplaced() { DebugUtil::Log("push callback duplicated, replacing..."); }

// Errors found here call onError directly, inside the caller's Send, and do not pass through the
// queues that Update empties.
bool APIManager::Admit(const std::string& requestName, const std::string& responseName, bool general,
                       const ErrorCallback& onError) {
  if (!Inited) init();
  // A general reply type has no name to compare, so it skips the pair check. Otherwise the names
  // must agree after the first letter: CLogin with SLogin passes, CLogin with SLogout does not.
  // The size tests come first so that the characters read exist.
  if (general) {
    DebugUtil::LogWarning(
        "QuenlowSDK.Network.API.APIManager.Send is deprecated, please use QuenlowSDK.Network.API.APIManager.Send<T1,T2> "
        "instead.");
  } else if (requestName.size() < 2 || responseName.size() < 2 || requestName[0] != 'C' || responseName[0] != 'S' ||
             requestName.compare(1, std::string::npos, responseName, 1) != 0) {
    DebugUtil::LogError("request type {0} response type {1} not match", requestName, responseName);
    onError(ErrorCode::PARAMETER_ERROR, "request and response type not match", nullptr);
    return false;
  }
  // The typed Send calls DescriptorUsed before this, so the rows of the request's own schema file
  // are already loaded.
  if (!APIConfig::APIEntries().count(requestName)) {
    onError(ErrorCode::API_NOT_EXISTS_ERROR, "api mapping dosen't contain the " + requestName, nullptr);
    return false;
  }
  return true;
}

void APIManager::Send(const Message& request, std::function<void(const Message&)> onResponse,
                      std::function<void(ErrorCode, const std::string&, const Message*)> onError) {
  DebugUtil::LogError(
      "不要在用这个接口了，使用楼下的那个↓↓↓↓↓↓↓↓↓↓↓↓↓↓↓↓↓↓↓↓↓，显示的指定一下Req和Resp的类型，谢谢↓↓↓↓↓↓↓↓↓↓↓↓↓↓↓↓↓↓↓↓");
  // Admit is not used on this path, so initialization happens here, and an unknown route is
  // reported by SendTask through the error queue rather than at once.
  if (!Inited) init();
  APIConfig::DescriptorUsed(request.GetDescriptor()->file()->name());
  StartSend(
      request,
      [onResponse](const Message* reply) {
        if (onResponse && reply) onResponse(*reply);
      },
      [onError](ErrorCode code, const std::string& text, const Message* reply) {
        if (onError) onError(code, text, reply);
      },
      false);
}

// The socket path needs all three: permission from the caller, a connected API channel and a "ws"
// or "wss" route. If one is missing the request goes over HTTP, so CHeartBeat still works while
// the channel is down.
void APIManager::StartSend(const Message& request, ReplyCallback onResponse, ErrorCallback onError, bool overSocket) {
  auto exchange = std::make_shared<Exchange>();
  exchange->ReqName = ShortName(request.GetTypeName());
  exchange->onResponse = std::move(onResponse);
  exchange->onError = std::move(onError);
  if (overSocket && socketIOManager && socketIOManager->Connected()) {
    auto row = APIConfig::APIEntries().find(exchange->ReqName);
    if (row != APIConfig::APIEntries().end() && (row->second.scheme == "ws" || row->second.scheme == "wss")) {
      StartSocketSend(*socketIOManager, request, std::move(exchange));
      return;
    }
  }
  // The message is serialized before the routine starts, so the caller's request need not outlive
  // this call while the routine waits for a login.
  StartCoroutine(SendTask(std::move(exchange), ProtoWire::Serialize(request)));
}

// Each early exit goes through fail, so the caller hears of it from the error queue. The login
// wait is the only place where the routine suspends.
engine::Routine APIManager::SendTask(std::shared_ptr<Exchange> exchange, std::string body) {
  auto fail = [this, exchange](ErrorCode code, std::string text, std::shared_ptr<Message> reply) {
    Fail(*exchange, code, std::move(text), std::move(reply));
  };
  // The reference stays valid across the wait because the routine's own parameter keeps the
  // Exchange alive.
  const std::string& name = exchange->ReqName;

  if (!HasNetwork()) {
    // One warning covers a whole offline stretch, while each request in it still fails with
    // NETWORK_ERROR.
    if (!saidOffline_) {
      saidOffline_ = true;
      DebugUtil::LogWarning("no network: the game plays offline and sends its requests later");
    }
    fail(ErrorCode::NETWORK_ERROR, "no network", nullptr);
    co_return;
  }
  auto found = APIConfig::APIEntries().find(name);
  if (found == APIConfig::APIEntries().end()) {
    fail(ErrorCode::API_NOT_EXISTS_ERROR, "api mapping dosen't contain the " + name, nullptr);
    co_return;
  }
  // Copied, because other requests can add rows or a reset can replace the table while this
  // routine waits, which may invalidate the iterator.
  const APIEntry row = found->second;
  // With the default of 15 seconds, a route with 10 gets 15 and CUpdateProfile keeps its 60. The
  // same value limits the login wait and then, counted afresh, the HTTP exchange.
  const int32_t timeout = std::max(timeout_, row.timeout);
  const std::string url = host_ + row.uri;

  if (!row.ignoreAuth) {
    // Read anew on each call, since the login moves on in the frames this routine waits.
    auto status = [] { return AccountManager::Instance()->GetLoginStatus(); };
    if (status() == LoginStatus::LOGIN_LOCKING || status() == LoginStatus::TOKEN_EXPIRED) {
      int32_t frames = 0;
      // The wait is measured in frames, not in time: 60 frames a second and 15 seconds give 900,
      // and a lower real frame rate makes it last longer.
      const int32_t stopFrames = engine::Application::targetFrameRate() * timeout;
      while (true) {
        // Post-increment leaves frames one ahead of f. With a limit of 900, a login seen at f =
        // 898 leaves 899 and goes on, while one seen at f = 899 leaves 900 and times out.
        int32_t f = frames++;
        if (f > stopFrames || status() == LoginStatus::LOGIN) break;
        co_await engine::NextFrame{};
      }
      // The frames counted decide: a login first seen at the last two checks is still a timeout.
      if (frames >= stopFrames) {
        fail(ErrorCode::HTTP_TIMEOUT_ERROR, "timeout wating for login lock", nullptr);
        co_return;
      }
    } else if (status() == LoginStatus::LOGOUT) {
      // Logged out means no login is under way to wait for, so the request fails at once.
      fail(ErrorCode::TOKEN_EXPIRE_ERROR, "not login", nullptr);
      co_return;
    }
  }

  // Built only after the wait, so the token header below carries what the finished login granted.
  ApiHttpRequest request;
  request.url = url;
  request.timeoutSeconds = timeout;
  request.certificateAuthority = certificateAuthority_;
  request.maxReplyBytes = static_cast<int64_t>(kMaxCommandReplyBytes);
  // Decided by the route's method, because the HTTP verb is POST even for a route that only reads.
  request.atMostOnce = row.method != "GET";
  auto& h = request.headers;
  h.emplace_back("x-type", "protobuf");
  h.emplace_back("content-type", "application/octet-stream");
  h.emplace_back("x-method", row.method);
  h.emplace_back("x-accept-gzip", "1");
  h.emplace_back("x-platform", DeviceHelper::GetPlatformString());
  h.emplace_back("x-client-version-name", DeviceHelper::GetAppVersion());
  h.emplace_back("x-client-version-code", std::to_string(QuenlowNativeBridge::GetVersionCode()));
  h.emplace_back("User-Agent", DeviceHelper::GetUserAgent());
  h.emplace_back("x-device-id", DeviceHelper::GetDeviceId());
  if (UserGroupSource())
    if (auto group = UserGroupSource()()) h.emplace_back("x-user-group", std::to_string(*group));
  // The header is left out when there is no token, as for a first CLogin.
  if (const std::string& token = AccountManager::Instance()->Token(); !token.empty()) h.emplace_back("x-token", token);
  EncodedRequest encoded = EncodeRequest(secret, body, row.gzip);
  // Follows what the encoder did, not what the route asked for, so the server is told of
  // compression only when the body has it.
  if (encoded.gzipped) h.emplace_back("x-gzip", "1");
  request.body = std::move(encoded.body);
  // The request is going out, so the next offline stretch warns again.
  saidOffline_ = false;

  // Answered in the HTTP client's callback, so a reply is queued in the frame it arrives.
  http_->Send(std::move(request), [alive = std::weak_ptr<bool>(alive_), this, exchange](ApiHttpResult result) {
    if (alive.lock()) HandleResult(*exchange, result);
  });
}

// The two adapters: the first answer is queued, any later one is dropped.
void APIManager::Fail(Exchange& exchange, ErrorCode code, std::string text, std::shared_ptr<Message> reply) {
  // The flag is set when the answer is queued, not when it is delivered, so a second outcome in
  // the same frame is dropped too.
  if (exchange.callbakInvoked) return;
  exchange.callbakInvoked = true;
  // The entry holds its own copy of the callback and a share of the reply, so both last until
  // Update reaches it, even after the Exchange is gone.
  errorCallbackQueue.push_back(
      {[cb = exchange.onError, code, text = std::move(text), reply] { cb(code, text, reply.get()); }, exchange.ReqName});
}

void APIManager::Answer(Exchange& exchange, std::shared_ptr<Message> reply) {
  if (exchange.callbakInvoked) return;
  exchange.callbakInvoked = true;
  respCallbakQueue.push_back({[cb = exchange.onResponse, reply] { cb(reply.get()); }, exchange.ReqName});
}

// Works from the outside in: transport state, presence of a response, HTTP status, decoding, then
// the server's own code. Each stage returns on failure, so the later ones can rely on the earlier.
void APIManager::HandleResult(Exchange& exchange, ApiHttpResult& done) {
  using engine::http::RequestState;
  const std::string& name = exchange.ReqName;
  // Capturing the Exchange by reference is enough because this lambda is used only during the
  // call, while the HTTP callback holds its shared pointer.
  auto fail = [this, &exchange](ErrorCode code, std::string text, std::shared_ptr<Message> reply) {
    Fail(exchange, code, std::move(text), std::move(reply));
  };
  switch (done.state) {
    case RequestState::Finished:
      break;
    case RequestState::Error:
      // An oversized reply arrives as an ordinary error state; the flag only adds a log line that
      // names the request and the limit.
      if (done.tooLarge) DebugUtil::LogError("{0}: the reply is refused: larger than {1} bytes", name, kMaxCommandReplyBytes);
      fail(ErrorCode::UNKNOWN_ERROR, done.error.empty() ? "http request error withou exception" : done.error, nullptr);
      return;
    case RequestState::Aborted:
      fail(ErrorCode::HTTP_ERROR, "http request aborted", nullptr);
      return;
    case RequestState::ConnectionTimedOut:
    case RequestState::TimedOut:
      fail(ErrorCode::HTTP_TIMEOUT_ERROR, "http request timeout", nullptr);
      return;
    default: {
      // Not over yet: reported, and the client calls again when it is.
      std::runtime_error e(std::string("http state = ") + engine::http::RequestStateName(done.state));
      // The Exchange stays unanswered here, so the final result can still be queued.
      Report(e, "");
      return;
    }
  }
  if (!done.hasResponse) {
    fail(ErrorCode::HTTP_ERROR, "empty response", nullptr);
    return;
  }
  if (!done.response.IsSuccess()) {
    // The error text is the bare status number, for example "503".
    fail(ErrorCode::HTTP_ERROR, std::to_string(done.response.statusCode), nullptr);
    return;
  }

  DecodedReply decoded = DecodeReply(secret, name, done.response);
  if (!decoded.reply) {
    // A body that does not read says nothing: its outcome headers are not taken either.
    DebugUtil::LogError("{0}: the reply does not read: {1}", name, decoded.bodyError);
    // A failed CSendEvents is logged and answered like the others but not passed to the exception
    // reporter.
    if (name != "CSendEvents") Report(std::runtime_error(decoded.bodyError), name);
    fail(ErrorCode::UNKNOWN_ERROR, decoded.bodyError, nullptr);
    return;
  }
  // Done before the code is examined, so a reply that carries an error sets the clock too. With
  // several times the last one stands, as each call overwrites the one before.
  for (uint64_t ms : decoded.serverTimes) SaveServerTime(ms);
  std::shared_ptr<Message> reply = std::move(decoded.reply);
  // Below 1 is success, a negative number too.
  if (decoded.code < 1) {
    Answer(exchange, std::move(reply));
    return;
  }
  // The account manager hears of an expired token before the error is queued, so it has been told
  // by the time the caller's callback runs. The decoded reply goes along with the error.
  if (decoded.code == ErrorCode::REFRESH_TOKEN_EXPIRE_ERROR) AccountManager::Instance()->OnRefreshTokenExpire();
  if (decoded.code == ErrorCode::TOKEN_EXPIRE_ERROR) AccountManager::Instance()->OnTokenExpire();
  fail(static_cast<ErrorCode>(decoded.code), decoded.text, std::move(reply));
}

void APIManager::SaveServerTime(uint64_t serverTime) {
  uint64_t local = DeviceHelper::CurrentTimeMillis();
  lastSyncServerTime = serverTime;
  lastSyncLocalTime = local;
  // The unsigned subtraction wraps when the server is behind, and the cast brings back the sign:
  // server 1000 and local 1500 give -500.
  serverTimeOffset = static_cast<int64_t>(serverTime - local);
}

// Before the first sync both the offset and the sync time are 0, so this returns the device's own
// time.
uint64_t APIManager::GetServerTime() const {
  uint64_t now = DeviceHelper::CurrentTimeMillis();
  // A device clock behind the last sync, or more than two hours (7,200,000 ms) past it, is not
  // used.
  if (now < lastSyncLocalTime || (lastSyncLocalTime != 0 && now - lastSyncLocalTime > 7200000)) {
    DebugUtil::LogError("时间前调");
    // Adding the offset to the last local sync time gives exactly the last server time, so the
    // result stands still at that value until a new sync or a plausible device clock.
    now = lastSyncLocalTime;
  }
  // Adding a negative offset as unsigned wraps to the right value: 2000 with -500 gives 1500.
  return now + static_cast<uint64_t>(serverTimeOffset);
}

// The reply's timestamp sets the server clock, which matters on the socket path, where
// HandleResult does not run. A failure only logs a warning and leaves the clock as it was.
void APIManager::HeartBeat() {
  Send<Protocol::CHeartBeat, Protocol::SHeartBeat>(
      Protocol::CHeartBeat(), [this](const Protocol::SHeartBeat& reply) { SaveServerTime(reply.timestamp()); },
      [](ErrorCode code, const std::string& text, const Protocol::SHeartBeat*) {
        DebugUtil::LogWarning("heart beat errno = {0} errmsg = {1}", ErrorCodeName(code), text);
      });
  // Tracked when the heartbeat is sent, whatever its outcome, and skipped when the SDK or its
  // plugin is absent.
  if (auto* sdk = Pluvex::SDK::GetInstance(); sdk && sdk->adjustPlugin) sdk->adjustPlugin->TrackEvent("heart_beat", 0, "{}");
}

void APIManager::OnNotification(const std::string& notificationType, const std::string& data) {
  // The handler is looked up before the data is parsed, so a type nobody registered for costs one
  // log line and cannot throw.
  auto handler = notificationCallbacks.find(notificationType);
  if (handler == notificationCallbacks.end()) {
    DebugUtil::Log("notification callback for " + notificationType + " not found");
    return;
  }
  std::shared_ptr<Message> message = NewMessageByName(notificationType);
  if (!message) throw std::runtime_error("no notification type " + notificationType);
  // An unknown type or unreadable data throws to the caller; nothing has been queued at that
  // point.
  if (!message->ParseFromString(data)) throw std::runtime_error("the data is not a " + notificationType + " message");
  // The handler is copied into the entry, so a notification already queued still goes to the old
  // handler if another replaces it before delivery.
  notificationCallbackQueue.push_back({[call = handler->second, message] { call(*message); }, notificationType});
}

// Keeps one throwing callback from stopping the rest of Update. Only exceptions derived from
// std::exception are caught; others pass through.
void APIManager::Deliver(const char* what, const std::string& name, const std::function<void()>& call) {
  try {
    call();
  } catch (const std::exception& e) {
    DebugUtil::LogError("{0} callback of {1} threw: {2}", what, name, e.what());
    Report(e, name);
  }
}

// The message is an argument and not the format string, so braces inside it are not taken for
// placeholders.
void APIManager::LogRequestError(const std::string& message) { DebugUtil::LogError("{0}", message); }

void APIManager::Update() {
  // Unscaled time keeps the timers running when the game's time is slowed or paused.
  float dt = engine::Time::unscaledDeltaTime();
  networkTimer += dt;
  if (networkTimer >= 1.0f) {
    ReadReachability();
    // Reset to zero instead of reduced by one second, so a long frame causes one poll and not a
    // series of them.
    networkTimer = 0;
  }
  heartBeatTimer += dt;
  // The timer starts at zero, so the first automatic heartbeat comes more than 60 seconds after
  // updates begin.
  if (heartBeatTimer > HEART_BEAT_INTERVAL) {
    heartBeatTimer = 0;
    HeartBeat();
  }
  // The channels after the timers, the API channel first.
  if (socketIOManager) socketIOManager->Update();
  if (serverNotificaitonManager) serverNotificaitonManager->Update();
  // One answer of each kind a frame; an element is taken out before it runs, so its callback may send.
  if (!respCallbakQueue.empty()) {
    Reply r = std::move(respCallbakQueue.front());
    respCallbakQueue.pop_front();
    Deliver("reply", r.name, r.call);
  }
  // The queues are independent: a reply and an error can both be delivered in one frame, and their
  // relative order of arrival is not kept. Within one queue order holds, and three waiting replies
  // need three frames.
  if (!errorCallbackQueue.empty()) {
    Reply r = std::move(errorCallbackQueue.front());
    errorCallbackQueue.pop_front();
    Deliver("error", r.name, r.call);
  }
  if (!notificationCallbackQueue.empty()) {
    Reply r = std::move(notificationCallbackQueue.front());
    notificationCallbackQueue.pop_front();
    Deliver("notification", r.name, r.call);
  }
}

}  // namespace QuenlowSDK::Network::API
