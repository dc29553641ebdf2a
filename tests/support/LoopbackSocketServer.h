// A web-socket server on 127.0.0.1 with an ephemeral port for tests, speaking the Socket.IO framing:
// it answers the handshake, records what clients send, acknowledges events as scripted and can push,
// send raw frames, close or drop. It stops, and drops every connection, when it goes out of scope.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/platform/net/SocketFraming.h"

namespace engine::testing {

class LoopbackSocketServer {
 public:
  struct Options {
    bool refuseConnect = false;  // answer the namespace join with a connect error
    int pingIntervalMs = 25000, pingTimeoutMs = 20000;
    std::string certPem, keyPem;  // given: the server speaks TLS (see TestCertificates.h)
  };
  // The acknowledgement's arguments for an event that asked for one; none sends no acknowledgement.
  using Answer = std::function<std::optional<std::vector<websocket::Arg>>(const websocket::Packet&)>;

  LoopbackSocketServer() : LoopbackSocketServer(Options{}) {}
  explicit LoopbackSocketServer(Options options);
  ~LoopbackSocketServer();
  LoopbackSocketServer(const LoopbackSocketServer&) = delete;
  LoopbackSocketServer& operator=(const LoopbackSocketServer&) = delete;

  uint16_t port() const;
  std::string Url(const std::string& path) const;  // "ws(s)://127.0.0.1:<port>" + path

  void OnEvent(const std::string& event, Answer answer);

  std::vector<std::string> Handshakes() const;         // request targets, in order
  std::vector<websocket::Packet> Received() const;      // complete events and acknowledgements from clients
  std::vector<websocket::Packet> Joins() const;         // namespace joins (connect packets), with their data
  std::vector<std::string> TextFrames() const;          // every text frame received
  int openConnections() const;

  // To every open connection, from the test's thread.
  // An event to a namespace; with an id of 0 or more it asks for an acknowledgement.
  void Emit(const std::string& event, std::vector<websocket::Arg> args, int64_t id = -1, const std::string& nsp = "/");
  void Send(std::vector<websocket::Frame> frames);
  void Close();  // a web-socket close
  void Drop();   // the TCP connection cut without a close

  struct Impl;  // named here so that the server's connections can reach it

 private:
  std::shared_ptr<Impl> impl_;
};

}  // namespace engine::testing
