// The channel's connection, back-off, ping, push queue and acknowledged commands.
#include "network/SocketIOManager.h"

#include <algorithm>
#include <charconv>
#include <stdexcept>

#include "engine/core/Time.h"
#include "engine/routines/Wait.h"
#include "network/APIConfig.h"
#include "network/APIManager.h"
#include "network/ApiEnvelope.h"
#include "network/ProtoWire.h"
#include "sdk/account/AccountManager.h"
#include "sdk/account/FacebookManager.h"
#include "sdk/core/EventManager.h"
#include "sdk/core/SDKEvents.h"
#include "sdk/platform/DeviceHelper.h"
#include "sdk/platform/QuenlowNativeBridge.h"
#include "sdk/util/DebugUtil.h"

namespace QuenlowSDK::Network::API {

namespace {

// The analytics common game events of the channel's state changes.
constexpr int32_t kSocketIoConnected = 39;
constexpr int32_t kSocketIoDisconnected = 40;
constexpr int32_t kSocketIoError = 41;

int32_t ReadErrno(const std::string& text) {
  int32_t value = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || ec != std::errc() || end != text.data() + text.size())
    throw std::runtime_error("websocket ack errno is not a number: " + text.substr(0, 64));
  return value;
}

}  // namespace

std::unique_ptr<google::protobuf::Message> DecodePush(const std::string& secret, const std::string& typeName,
                                                      const std::string& body, std::string& error) {
  std::unique_ptr<google::protobuf::Message> message = NewMessageByName(typeName);
  if (!message) {
    // Not echoed: a name that is no type may hold anything.
    error = "websocket push: no message type of that name (" + std::to_string(typeName.size()) + " bytes)";
    return nullptr;
  }
  if (!body.empty() && secret.empty()) {
    error = "websocket push " + typeName + ": no secret to decipher its body (" + std::to_string(body.size()) +
            " bytes)";
    return nullptr;
  }
  if (!message->ParseFromString(body.empty() ? body : Rc4(secret, body))) {
    error = "websocket push " + typeName + ": the body (" + std::to_string(body.size()) + " bytes) is not a " +
            typeName + " message";
    return nullptr;
  }
  return message;
}

SocketIOManager::SocketIOManager(std::string host_, std::string secret_, std::string path)
    : host(std::move(host_)), secret(std::move(secret_)), path_(std::move(path)),
      socketManager(std::make_unique<engine::websocket::Client>()) {
  socketManager->OnConnect([this] { OnConnected(); });
  socketManager->OnDisconnect([this](const std::string&) { OnDisconnected(); });
  socketManager->OnError([](const std::string&) {
    DebugUtil::LogError("SocketIO Error");
    EventManager::Instance()->Trigger<SDKEvents::SocketIOError>()->Trigger();
    APIManager::SendCommonGameEvent(kSocketIoError);
  });
  socketManager->On("/debug", [](const engine::websocket::Packet& p) { DebugUtil::Log("websocket debug: {0}", p.payloadText); });
  socketManager->On("/error", [](const engine::websocket::Packet& p) {
    DebugUtil::LogError("websocket error: {0}", p.payloadText);
  });
  socketManager->On("/push", [this](const engine::websocket::Packet& p) { OnPush(p); });
  Connect();
}

bool SocketIOManager::Connected() const { return socketManager && socketManager->IsOpen(); }

void SocketIOManager::Connect() {
  if (!APIManager::HasInstance() || !APIManager::Instance()->Inited) return;
  if (!Account::AccountManager::Instance()->HasLogin() || connecting || Connected()) return;
  connecting = true;
  upTime = 0;
  closedHere = false;
  engine::websocket::ConnectOptions options;
  // Read at every attempt, so the token is the current one.
  auto& q = options.query;
  q.emplace_back("x-token", Account::AccountManager::Instance()->Token());
  q.emplace_back("x-type", "protobuf");
  q.emplace_back("x-encrypted", "true");
  q.emplace_back("x-accept-gzip", "1");
  q.emplace_back("x-platform", DeviceHelper::GetPlatformString());
  q.emplace_back("x-client-version-name", DeviceHelper::GetAppVersion());
  q.emplace_back("x-client-version-code", std::to_string(QuenlowNativeBridge::GetVersionCode()));
  q.emplace_back("x-device-id", DeviceHelper::GetDeviceId());
  if (auto group = APIManager::UserGroup()) q.emplace_back("x-user-group", std::to_string(*group));
  q.emplace_back("User-Agent", DeviceHelper::GetUserAgent());
  // The query carries the token: the address is logged without it.
  DebugUtil::Log("SocketIO Connect {0}", host + path_);
  socketManager->Connect(host + path_, std::move(options));
}

void SocketIOManager::Disconnect() {
  if (!Connected()) return;
  closedHere = true;
  socketManager->Close();
}

void SocketIOManager::OnConnected() {
  connecting = false;
  upTime = 0;
  reconnectDelay = INITIAL_RECONNECT_DELAY;
  DebugUtil::Log("SocketIO Connected");
  EventManager::Instance()->Trigger<SDKEvents::SocketIOConnected>()->Trigger();
  APIManager::SendCommonGameEvent(kSocketIoConnected);
}

void SocketIOManager::OnDisconnected() {
  connecting = false;
  DebugUtil::Log("SocketIO Disconnect");
  EventManager::Instance()->Trigger<SDKEvents::SocketIODisconnected>()->Trigger();
  APIManager::SendCommonGameEvent(kSocketIoDisconnected);
  // A connection that had stayed up, or that this client closed, comes back at once. A failed attempt or one
  // cut straight away is retried by the back-off only: reconnecting at every disconnect would spin without a
  // pause against a server that refuses or cuts every connection.
  const bool again = std::exchange(closedHere, false) || upTime >= STABLE_CONNECTION_TIME;
  upTime = 0;
  if (again) Connect();
}

void SocketIOManager::Register(const std::string& name, std::function<void(const Message&)> callback) {
  auto [it, added] = pushCallbacks.try_emplace(name, callback);
  if (!added) {
    APIManager::LogPushReplaced();
    it->second = std::move(callback);
  }
}

void SocketIOManager::OnPush(const engine::websocket::Packet& packet) {
  if (packet.ArgCount() == 0) return;
  std::string name = packet.ArgText(0);
  auto callback = pushCallbacks.find(name);
  if (callback == pushCallbacks.end()) {
    DebugUtil::LogError("websocket push {0} no callbacks", name);
    return;
  }
  std::string error;
  std::shared_ptr<Message> message =
      DecodePush(secret, name, packet.attachments.empty() ? std::string() : packet.attachments.front(), error);
  if (!message) {
    DebugUtil::LogError("{0}", error);
    return;
  }
  pushCallbackQueue.push_back({callback->second, std::move(message), std::move(name)});
}

void SocketIOManager::Update() {
  if (!pushCallbackQueue.empty()) {
    Push push = std::move(pushCallbackQueue.front());
    pushCallbackQueue.pop_front();
    try {
      push.callback(*push.message);
    } catch (const std::exception& e) {
      DebugUtil::LogError("push callback of {0} threw: {1}", push.name, e.what());
      APIManager::ReportException(e, push.name);
    }
  }
  const float dt = engine::Time::unscaledDeltaTime();
  if (Connected()) {
    upTime += dt;
  } else {
    websocketAutoReconnectTimer += dt;
    if (websocketAutoReconnectTimer > reconnectDelay) {
      if (reconnectDelay < MAX_RECONNECT_DELAY) reconnectDelay *= 2;
      websocketAutoReconnectTimer = 0;
      Connect();
    }
  }
  pingTimer += dt;
  if (pingTimer > pingInterval && Connected()) {
    pingTimer = 0;
    socketManager->Emit("/ping", {});
  }
}

engine::Routine SocketIOManager::Send(const Message& request, int32_t configuredTimeout, ReplyHandler onResponse,
                                      ErrorHandler onError) {
  const std::string reqName = request.GetDescriptor()->name();
  auto found = APIConfig::APIEntries().find(reqName);
  if (found == APIConfig::APIEntries().end()) {
    onError(Protocol::ErrorCode::API_NOT_EXISTS_ERROR, "api mapping dosen't contain the " + reqName, nullptr);
    co_return;
  }
  const int32_t wait = std::max(configuredTimeout, found->second.timeout);
  EncodedRequest encoded = EncodeRequest(secret, ProtoWire::Serialize(request), found->second.gzip);
  std::vector<engine::websocket::Arg> args;
  args.push_back(engine::websocket::Arg::Binary(std::move(encoded.body)));
  args.emplace_back(encoded.gzipped);
  socketManager->Emit(reqName, std::move(args),
                      [secret = secret, reqName, onResponse, onError](const engine::websocket::Packet& ack) {
                        try {
                          ReadAck(secret, reqName, ack, onResponse, onError);
                        } catch (const std::exception& e) {
                          onError(Protocol::ErrorCode::UNKNOWN_ERROR, e.what(), nullptr);
                          DebugUtil::LogError("APIManager Exception {0} ", e.what());
                          APIManager::ReportException(e, reqName);
                        }
                      });
  // The wait runs to its end; an answered exchange drops this timeout.
  co_await engine::WaitForSecondsRealtime{static_cast<float>(wait)};
  onError(Protocol::ErrorCode::HTTP_TIMEOUT_ERROR, "websocket timeout", nullptr);
}

void SocketIOManager::ReadAck(const std::string& secret, const std::string& reqName,
                              const engine::websocket::Packet& ack, const ReplyHandler& onResponse,
                              const ErrorHandler& onError) {
  const bool gzipped = ack.ArgCount() > 3 && ack.ArgBool(3);
  std::string body = ack.attachments.empty() ? std::string() : ack.attachments.front();
  if (!body.empty()) {
    body = Rc4(secret, body);
    if (!body.empty() && gzipped) body = gunzip(body, kMaxCommandReplyBytes);
  }
  const std::string replyName = ReplyNameOf(reqName);
  std::shared_ptr<Message> reply = NewMessageByName(replyName);
  if (!reply) throw std::runtime_error("no reply type " + replyName + " for " + reqName);
  if (!reply->ParseFromString(body)) throw std::runtime_error("the body is not a " + replyName + " message");
  if (ack.ArgCount() < 2) throw std::runtime_error("websocket ack of " + reqName + " has no errno and errmsg");
  const int32_t code = ReadErrno(ack.ArgText(0));
  std::string text = ack.ArgText(1);
  // Only 0 is success here; any other number, a negative one too, is the server's error.
  if (code == Protocol::ErrorCode::SUCCESS) {
    onResponse(std::move(reply));
    return;
  }
  if (code == Protocol::ErrorCode::TOKEN_EXPIRE_ERROR) Account::AccountManager::Instance()->OnTokenExpire();
  if (code == Protocol::ErrorCode::REFRESH_TOKEN_EXPIRE_ERROR)
    Account::AccountManager::Instance()->OnRefreshTokenExpire();
  if (code == Protocol::ErrorCode::FACEBOOK_AUTH_EXPIRE_ERROR) Account::FacebookManager::Instance()->OnFacebookAuthExpire();
  onError(static_cast<Protocol::ErrorCode>(code), std::move(text), std::move(reply));
}

}  // namespace QuenlowSDK::Network::API
