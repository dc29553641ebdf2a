// A server API transport for tests: posts each command's body to a loopback HTTP server under its route's path.
#pragma once
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/platform/net/WebRequest.h"
#include "network/APIManager.h"
#include "network/proto/error_code.pb.h"
#include "tests/support/LoopbackHttpServer.h"

namespace engine::testing {

// Runs `frame` until `done` holds, giving the loopback threads a moment between frames; false when `seconds`
// of wall time pass first.
inline bool RunUntil(const std::function<bool()>& done, const std::function<void()>& frame, double seconds = 5.0) {
  auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  while (!done()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    frame();
    std::this_thread::sleep_for(std::chrono::microseconds(200));
  }
  return true;
}

class LoopbackApiTransport : public QuenlowSDK::Network::API::IApiTransport {
 public:
  explicit LoopbackApiTransport(LoopbackHttpServer& s) : server(s) {}
  bool HasNetwork() const override { return true; }
  void Send(const std::string&, const QuenlowSDK::Network::API::ApiRoute& route, std::string body, Done done) override {
    auto request = engine::http::WebRequest::Post(server.Url(route.path), std::move(body));
    request->Send([done](engine::http::WebRequest& r) {
      if (r.state() == engine::http::RequestState::Finished && r.response().IsSuccess())
        done(0, "", r.response().body);
      else if (r.state() == engine::http::RequestState::Finished)
        done(static_cast<int32_t>(QuenlowSDK::Network::API::Protocol::UNKNOWN_ERROR),
             "status " + std::to_string(r.response().statusCode), "");
      else
        done(static_cast<int32_t>(QuenlowSDK::Network::API::Protocol::NETWORK_ERROR), r.error(), "");
    });
    inFlight.push_back(std::move(request));
  }
  LoopbackHttpServer& server;
  std::vector<std::shared_ptr<engine::http::WebRequest>> inFlight;
};

}  // namespace engine::testing
