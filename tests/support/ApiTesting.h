// Pointing the server API client at a test server, and the client's own test double: an HTTP client that
// reads each command as the server would (route, deciphered body) and answers when the test says so.
#pragma once
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/platform/net/Reachability.h"
#include "network/APIManager.h"
#include "network/ApiEnvelope.h"
#include "support/LoopbackHttpServer.h"
#include "support/NetTest.h"

namespace engine::testing {

// Reachable or not, as the client reads it from now on.
inline void SetApiNetwork(bool on) {
  engine::Reachability::SetOverride(on ? engine::NetworkReachability::ReachableViaLocalAreaNetwork
                                       : engine::NetworkReachability::NotReachable);
  engine::Reachability::Refresh();
  QuenlowSDK::Network::API::APIManager::Instance()->ReadReachability();
}

// The secret a loopback server's bodies are enciphered under (the client refuses an address without one).
inline constexpr const char* kLoopbackSecret = "loopback-secret";

// The client speaks to the server at `host` over the engine's web requests.
inline void ConnectApiTo(const std::string& host, const std::string& secret = kLoopbackSecret,
                         const std::string& certificateAuthority = "") {
  auto* api = QuenlowSDK::Network::API::APIManager::Instance();
  QuenlowSDK::Network::API::APISettings settings;
  settings.host = host;
  settings.secret = secret;
  settings.certificateAuthority = certificateAuthority;
  api->Configure(settings);
  api->SetHttpClient(nullptr);
  SetApiNetwork(true);
}

// A loopback server's reply to a command: success with that plain body, enciphered under kLoopbackSecret.
inline HttpReply ApiOk(const std::string& body, int delayMs = 0) {
  HttpReply reply{200, {{"x-errno", "0"}}, QuenlowSDK::Network::API::Rc4(kLoopbackSecret, body)};
  reply.delayMs = delayMs;
  return reply;
}

// A request body a loopback server received, deciphered.
inline std::string ApiBody(const std::string& received) { return QuenlowSDK::Network::API::Rc4(kLoopbackSecret, received); }

class ApiServerDouble : public QuenlowSDK::Network::API::IApiHttpClient,
                        public std::enable_shared_from_this<ApiServerDouble> {
 public:
  static constexpr const char* kHost = "http://api.test";
  static constexpr const char* kSecret = "double-secret";
  // The server's answer: its error number (0 = success), text and plain reply body.
  using Done = std::function<void(int32_t errorCode, std::string message, std::string replyBody)>;
  struct Request {
    std::string name;  // the request type the route and "x-method" name
    std::string body;  // deciphered and gunzipped
    Done done;
  };
  std::deque<Request> pending;
  std::vector<std::string> sent;  // request names in order

  // Makes this the client's HTTP client, over a reachable network.
  static std::shared_ptr<ApiServerDouble> Install() {
    auto d = std::make_shared<ApiServerDouble>();
    d->Reinstall();
    return d;
  }
  void Reinstall() {
    auto* api = QuenlowSDK::Network::API::APIManager::Instance();
    QuenlowSDK::Network::API::APISettings settings;
    settings.host = kHost;
    settings.secret = kSecret;
    api->Configure(settings);
    api->SetHttpClient(shared_from_this());
    SetApiNetwork(network_);
  }
  void SetNetwork(bool on) {
    network_ = on;
    SetApiNetwork(on);
  }
  bool network() const { return network_; }

  void Send(QuenlowSDK::Network::API::ApiHttpRequest request,
            std::function<void(QuenlowSDK::Network::API::ApiHttpResult)> done) override {
    using namespace QuenlowSDK::Network::API;
    std::string method, name;
    bool gzipped = false;
    for (auto& [k, v] : request.headers) {
      if (k == "x-method") method = v;
      if (k == "x-gzip") gzipped = v == "1";
    }
    for (auto& [request_name, row] : APIConfig::APIEntries())
      if (kHost + row.uri == request.url && row.method == method) name = request_name;
    std::string body = Rc4(kSecret, request.body);
    if (gzipped) body = gunzip(body);
    sent.push_back(name);
    pending.push_back({name, std::move(body), [done](int32_t code, std::string message, std::string reply) {
                         ApiHttpResult result;
                         result.state = engine::http::RequestState::Finished;
                         result.hasResponse = true;
                         result.response.statusCode = 200;
                         result.response.headers.emplace_back("x-errno", std::to_string(code));
                         if (!message.empty()) result.response.headers.emplace_back("x-errmsg", message);
                         result.response.body = Rc4(kSecret, reply);
                         done(std::move(result));
                       }});
  }
  Request Take() {
    Request r = std::move(pending.front());
    pending.pop_front();
    return r;
  }

 private:
  bool network_ = true;
};

// A network that is there, whose server never answers: every exchange stays in flight.
class UnreachableApiServer : public QuenlowSDK::Network::API::IApiHttpClient {
 public:
  static void Install() {
    auto* api = QuenlowSDK::Network::API::APIManager::Instance();
    QuenlowSDK::Network::API::APISettings settings;
    settings.host = ApiServerDouble::kHost;
    settings.secret = ApiServerDouble::kSecret;
    api->Configure(settings);
    api->SetHttpClient(std::make_shared<UnreachableApiServer>());
    SetApiNetwork(true);
  }
  void Send(QuenlowSDK::Network::API::ApiHttpRequest,
            std::function<void(QuenlowSDK::Network::API::ApiHttpResult)>) override {}
};

}  // namespace engine::testing
