// Starting the game test server with its secret and certificate, and its line protocol in JSON.
#include "support/GameServer.h"

#include <cstdlib>
#include <stdexcept>

namespace engine::testing {

// Runs a Node child process and talks to it in lines of JSON: Start builds its arguments from the
// stored options, Op sends one command and parses the line that comes back, and Script and
// AddPlayer are built on Op. A non-null node_ is what marks the server as running, so Op throws
// after Stop or a failed Start. The constructor already calls Start, and how that went is read
// from skip() and error().
GameServer::GameServer(Options options) : options_(std::move(options)) { Start(); }

bool GameServer::Start() {
  if (node_) return true;
  std::vector<std::string> args = {"--secret", options_.secret};
  if (!options_.certPem.empty()) args.insert(args.end(), {"--cert", options_.certPem, "--key", options_.keyPem});
  if (!options_.dataDir.empty()) args.insert(args.end(), {"--data", options_.dataDir});
  if (!options_.resDir.empty()) args.insert(args.end(), {"--res", options_.resDir});
  // port_ is 0 until a start has succeeded, so the first run names no port; a later one asks for
  // the port it had before, which keeps Url() the same across Stop and Start.
  if (port_ > 0) args.insert(args.end(), {"--port", std::to_string(port_)});
  if (!options_.logFile.empty()) args.push_back("--log");
  node_ = std::make_unique<NodeProcess>("game-server.js", args, std::vector<std::string>{"protobufjs", "socket.io"},
                                        options_.logFile);
  // Both texts are copied out before node_ may be reset below, and a successful start also
  // overwrites those of an earlier failure.
  skip_ = node_->skip();
  error_ = node_->error();
  if (!skip_.empty() || !error_.empty()) {
    node_.reset();
    return false;
  }
  port_ = node_->port();
  return true;
}

void GameServer::Stop(bool kill) {
  if (!node_) return;
  if (kill) node_->Kill();
  else node_->Close();
  node_.reset();
}

bool GameServer::UnderCI() {
  const char* ci = std::getenv("CI");
  return ci && *ci && std::string(ci) != "0" && std::string(ci) != "false";
}

std::string GameServer::Url() const {
  return std::string(options_.certPem.empty() ? "http" : "https") + "://127.0.0.1:" + std::to_string(port_);
}

nlohmann::json GameServer::Op(nlohmann::json command) {
  if (!node_) throw std::runtime_error("game test server: stopped, no answer to " + command.dump());
  // A generous bound: a busy machine answers late, a server that has died at once.
  std::string line = node_->Ask(command.dump(), 60.0);
  if (line.empty()) throw std::runtime_error("game test server: no answer to " + command.dump());
  nlohmann::json answer = nlohmann::json::parse(line);
  if (answer.is_object() && answer.contains("error"))
    throw std::runtime_error("game test server: " + answer["error"].get<std::string>());
  return answer;
}

void GameServer::Script(const std::string& route, nlohmann::json fault) {
  fault["op"] = "script";
  fault["route"] = route;
  Op(std::move(fault));
}

nlohmann::json GameServer::AddPlayer(const std::string& id, int64_t tokenLifetimeMs) {
  return Op({{"op", "player"}, {"id", id}, {"tokenLifetime", tokenLifetimeMs}});
}

}  // namespace engine::testing
