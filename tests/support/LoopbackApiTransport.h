// A server API transport for tests: posts each command's body to a loopback HTTP server under its route's path.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/platform/net/WebRequest.h"
#include "network/APIManager.h"
#include "network/proto/error_code.pb.h"
#include "support/NetTest.h"
#include "tests/support/LoopbackHttpServer.h"

namespace engine::testing {

// Turns each API command into an HTTP POST to the loopback server and maps the request's end onto
// the API's error codes and the `done` callback. The server is held by reference and must outlive
// the transport.
class LoopbackApiTransport : public QuenlowSDK::Network::API::IApiTransport {
 public:
  explicit LoopbackApiTransport(LoopbackHttpServer& s) : server(s) {}
  bool HasNetwork() const override { return true; }
  void Send(const std::string&, const QuenlowSDK::Network::API::ApiRoute& route, std::string body, Done done) override {
    auto request = engine::http::WebRequest::Post(server.Url(route.path), std::move(body));
    request->Send([done](engine::http::WebRequest& r) {
      // An HTTP answer without success, say a 404, gives UNKNOWN_ERROR with "status 404"; a
      // request that did not finish gives NETWORK_ERROR with its own error text.
      if (r.state() == engine::http::RequestState::Finished && r.response().IsSuccess())
        done(0, "", r.response().body);
      else if (r.state() == engine::http::RequestState::Finished)
        done(static_cast<int32_t>(QuenlowSDK::Network::API::Protocol::UNKNOWN_ERROR),
             "status " + std::to_string(r.response().statusCode), "");
      else
        done(static_cast<int32_t>(QuenlowSDK::Network::API::Protocol::NETWORK_ERROR), r.error(), "");
    });
    // Nothing is taken out again, so the list holds each request sent, in order.
    inFlight.push_back(std::move(request));
  }
  LoopbackHttpServer& server;
  std::vector<std::shared_ptr<engine::http::WebRequest>> inFlight;
};

}  // namespace engine::testing
