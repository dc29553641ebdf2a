// A socket.io channel to the game server: connects after login with the ordered query, backs off while
// down, pings every 30 s, queues decoded pushes one a frame, and sends commands answered by acknowledgement.
#pragma once
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>

#include <google/protobuf/message.h>

#include "engine/platform/net/WebSocketClient.h"
#include "engine/routines/Routine.h"
#include "network/proto/error_code.pb.h"

namespace QuenlowSDK::Network::API {

// A pushed body as the channel reads it: deciphered under the secret (an empty body stays empty), then
// parsed as the protocol message of that short name. Null, with one line naming the type in `error`,
// when the name is no protocol message or the body does not parse.
std::unique_ptr<google::protobuf::Message> DecodePush(const std::string& secret, const std::string& typeName,
                                                      const std::string& body, std::string& error);

class SocketIOManager {
 public:
  using Message = google::protobuf::Message;
  using ReplyHandler = std::function<void(std::shared_ptr<Message> reply)>;
  using ErrorHandler = std::function<void(Protocol::ErrorCode code, std::string text, std::shared_ptr<Message> reply)>;

  static constexpr float pingInterval = 30.0f;
  static constexpr float INITIAL_RECONNECT_DELAY = 8.0f;
  static constexpr float MAX_RECONNECT_DELAY = 256.0f;
  // How long a connection stays up before it counts as made: only then does the back-off start again
  // from its first delay, and does its loss reconnect at once. A server that accepts and cuts at once is
  // tried again by the back-off alone.
  static constexpr float STABLE_CONNECTION_TIME = 30.0f;

  SocketIOManager(std::string host, std::string secret, std::string path);
  SocketIOManager(const SocketIOManager&) = delete;
  SocketIOManager& operator=(const SocketIOManager&) = delete;

  bool Connected() const;
  bool Connecting() const { return connecting; }
  void Connect();
  void Disconnect();
  // Once a frame, from the API client's update.
  void Update();

  template <typename T>
  void RegisterPushCallbacks(std::function<void(const T&)> callback) {
    Register(T::descriptor()->name(), [callback](const Message& m) {
      if (auto* typed = dynamic_cast<const T*>(&m); typed && callback) callback(*typed);
    });
  }

  // The command's task, to be started on the API client's object: emits the request named after its type
  // and waits the larger of `configuredTimeout` and the route's time. The adapters give the caller its one
  // answer; later ones are theirs to drop.
  engine::Routine Send(const Message& request, int32_t configuredTimeout, ReplyHandler onResponse,
                       ErrorHandler onError);

  const std::string& path() const { return path_; }
  float ReconnectDelay() const { return reconnectDelay; }
  size_t QueuedPushes() const { return pushCallbackQueue.size(); }

 private:
  struct Push {
    std::function<void(const Message&)> callback;
    std::shared_ptr<Message> message;
    std::string name;
  };
  void Register(const std::string& name, std::function<void(const Message&)> callback);
  void OnConnected();
  void OnDisconnected();
  void OnPush(const engine::websocket::Packet& packet);
  // Reads an acknowledgement into one answer; throws for one that does not read.
  static void ReadAck(const std::string& secret, const std::string& reqName, const engine::websocket::Packet& ack,
                      const ReplyHandler& onResponse, const ErrorHandler& onError);

  std::string host;
  std::string secret;
  std::string path_;
  float pingTimer = 0;
  std::unordered_map<std::string, std::function<void(const Message&)>> pushCallbacks;
  std::deque<Push> pushCallbackQueue;
  // One client for the run; each attempt replaces its connection, and events of a replaced one never arrive.
  std::unique_ptr<engine::websocket::Client> socketManager;
  float websocketAutoReconnectTimer = 0;
  float reconnectDelay = INITIAL_RECONNECT_DELAY;
  bool connecting = false;
  // Time the current connection has been up; and whether this client closed it (a new login's token),
  // which reconnects at once however short it was up.
  float upTime = 0;
  bool closedHere = false;
};

}  // namespace QuenlowSDK::Network::API
