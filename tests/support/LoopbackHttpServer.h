// An HTTP server on 127.0.0.1 with an ephemeral port for tests: routes answer as the test scripts them,
// faults included. It stops, and drops every connection, when it goes out of scope.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine::testing {

using HttpHeaders = std::vector<std::pair<std::string, std::string>>;

struct HttpSeen {
  std::string method, target;
  HttpHeaders headers;  // in the order received
  std::string body;
  std::string Header(std::string_view name) const;  // the first value, or empty
};

struct HttpReply {
  enum class Fault {
    None,
    Drop,          // close without answering
    CutBody,       // announce the whole body, send half, close
    ResetMidBody,  // send half the body, then reset the connection
    NeverAnswer,   // keep the connection open and silent until the server stops
    Endless,       // no length, the body (or filler when empty) sent again and again until the peer leaves
    Drip,          // the announced body one byte every 50 ms
  };
  int status = 200;
  HttpHeaders headers;  // Content-Length is added unless given
  std::string body;
  int delayMs = 0;  // before answering
  Fault fault = Fault::None;
};

class LoopbackHttpServer {
 public:
  using Handler = std::function<HttpReply(const HttpSeen&)>;

  struct Tls {
    std::string certPem, keyPem;  // the server's certificate and key (see TestCertificates.h)
  };

  LoopbackHttpServer() : LoopbackHttpServer(std::nullopt) {}
  explicit LoopbackHttpServer(std::optional<Tls> tls);
  ~LoopbackHttpServer();
  LoopbackHttpServer(const LoopbackHttpServer&) = delete;
  LoopbackHttpServer& operator=(const LoopbackHttpServer&) = delete;

  uint16_t port() const;
  std::string Url(std::string_view path) const;  // "http(s)://127.0.0.1:<port>" + path

  // A path without its query; an unknown path answers 404.
  void Route(std::string path, HttpReply reply);
  void Route(std::string path, Handler handler);

  std::vector<HttpSeen> Seen() const;
  int connections() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace engine::testing
