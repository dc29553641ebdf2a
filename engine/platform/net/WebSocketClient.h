// A web-socket client with named events and acknowledgements; every handler runs on the main thread,
// in the input phase of a frame. The wire framing is pluggable (Socket.IO by default).
#pragma once
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/platform/net/SocketFraming.h"

namespace engine::websocket {

struct ConnectOptions {
  QueryList query;                     // sent with the handshake, in this order
  std::vector<std::string> authorities;  // extra certificate authorities (PEM files) for wss; verification stays on
  // From the start until the server has accepted the namespace join: name resolution, TCP, TLS, the
  // upgrade, the server's open packet and the join's answer, all within this one limit.
  std::chrono::milliseconds connectTimeout{20000};
  // From Close until the disconnect handler, whether or not the server answers the close.
  std::chrono::milliseconds closeTimeout{2000};
  std::string nsp = "/";     // the namespace joined; packets of any other are ignored
  nlohmann::json auth;       // an object sent with the join (credentials), or null for none
};

// No automatic reconnection: every attempt ends with the connect handler or the disconnect handler
// (an error handler may come first), and an open connection ends with the disconnect handler.
class Client {
 public:
  explicit Client(std::unique_ptr<Framing> framing = nullptr);  // null: Socket.IO
  ~Client();  // closes without calling anything
  Client(const Client&) = delete;
  Client& operator=(const Client&) = delete;

  // "ws://", "wss://", "http://" or "https://" host, port and path. Drops any current connection first
  // (its handlers are not called).
  void Connect(const std::string& url, ConnectOptions options = {});
  // Closes an open or opening connection; the disconnect handler follows in a later frame, within the
  // close time-out even when the server does not answer the close.
  void Close();
  // The connect handler has run and the disconnect handler has not.
  bool IsOpen() const;

  void OnConnect(std::function<void()> handler);
  void OnDisconnect(std::function<void(const std::string& reason)> handler);
  void OnError(std::function<void(const std::string& text)> handler);
  // A named event from the server; one handler per name (a new one replaces the old). An event that
  // asks for an acknowledgement (an id of 0 or more) is answered with Ack.
  void On(const std::string& event, std::function<void(const Packet&)> handler);
  // Answers a server's event that asked for an acknowledgement, once, while the connection that
  // brought it is open; false (and nothing sent) otherwise.
  bool Ack(const Packet& event, std::vector<Arg> args);

  using AckHandler = std::function<void(const Packet&)>;
  // Sends an event while open; false (and nothing sent) otherwise. The acknowledgement, when asked
  // for, runs once; one that has not come when the connection ends never runs.
  bool Emit(const std::string& event, std::vector<Arg> args, AckHandler onAck = {});

 private:
  struct Core;
  std::shared_ptr<Core> core_;
};

}  // namespace engine::websocket
