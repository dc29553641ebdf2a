// The game test server (tests/interop/game-server.js) for one test: started on a free loopback port,
// scripted and read back through its stdin, stopped when this goes out of scope.
#pragma once
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "support/NodeProcess.h"

namespace engine::testing {

class GameServer {
 public:
  struct Options {
    std::string secret = "halvory-test-secret";
    // Serve https with this certificate and key (PEM files); empty: plain http.
    std::string certPem, keyPem;
    // Keep what the server holds in this folder (it survives Stop and Start); empty: memory only.
    std::string dataDir;
    // Serve the resource folder at "/res/"; empty: none until ResFolder.
    std::string resDir;
    // Append the server's request log (one line per request) and its error lines to this file.
    std::string logFile;
  };
  GameServer() : GameServer(Options{}) {}
  explicit GameServer(Options options);

  // Why it cannot run on this machine; under CI (the CI variable set) a server that cannot start is an
  // error instead, so the tests fail rather than skip.
  const std::string& skip() const { return skip_; }
  const std::string& error() const { return error_; }
  static bool UnderCI();

  const std::string& secret() const { return options_.secret; }
  // "http://127.0.0.1:<port>" (or https), the client's host.
  std::string Url() const;

  // One command of the server's stdin protocol and its answer; an answer carrying "error" throws
  // std::runtime_error with it.
  nlohmann::json Op(nlohmann::json command);
  // Every request the server has seen, oldest first.
  nlohmann::json Requests() { return Op({{"op", "requests"}})["requests"]; }
  // A fault for the route's next answer: {"errno", "errmsg", "status", "delay", "garbage", "drop",
  // "dropAfter" (handled, then cut before the answer), "noErrno", "gzip", "bodyBytes", "times"}.
  void Script(const std::string& route, nlohmann::json fault);
  // The resource folder served at "/res/", and a fault for a file of it (res.js: "404", "ignoreRange",
  // "wrongBytes", "cut" with "bytes", "stall", "noLength"; "method", "times").
  void ResFolder(const std::string& dir) { Op({{"op", "resFolder"}, {"dir", dir}}); }
  void ResFault(const std::string& path, nlohmann::json fault) {
    fault["op"] = "resFault";
    fault["path"] = path;
    Op(std::move(fault));
  }
  // A new player and its token pair {"token", "refreshToken", "tokenExpire"}.
  nlohmann::json AddPlayer(const std::string& id, int64_t tokenLifetimeMs = 3600 * 1000);

  // Ends the server: SIGKILL when `kill`, else its stdin is closed and it exits. Start brings it back on the
  // same port with the same data folder (the scripts, faults and request list start empty); false with
  // error() set when it does not come up.
  void Stop(bool kill = true);
  bool Start();
  bool running() const { return node_ != nullptr; }
  // Faults for every request from now on: {"delay" ms, "errorRate" 0..1, "seed", "errno" or "status",
  // "bodyBytes", "garbage", "socketCut"}; {} ends them.
  void Faults(nlohmann::json faults) {
    faults["op"] = "faults";
    Op(std::move(faults));
  }
  // What the server holds for the player, by module ("players", "profile", "mail", "payment", ...).
  nlohmann::json Dump(const std::string& id) { return Op({{"op", "dump"}, {"id", id}}); }

 private:
  Options options_;
  std::unique_ptr<NodeProcess> node_;
  int port_ = 0;
  std::string skip_, error_;
};

}  // namespace engine::testing

// Starts `server` in a fixture's SetUp: skips with one line where it cannot run, fails under CI.
#define HALVORY_REQUIRE_GAME_SERVER(server)                                                        \
  do {                                                                                             \
    if (!(server).skip().empty()) {                                                                \
      if (::engine::testing::GameServer::UnderCI()) FAIL() << "game test server: " << (server).skip(); \
      GTEST_SKIP() << "game test server: " << (server).skip();                                     \
    }                                                                                              \
    ASSERT_TRUE((server).error().empty()) << (server).error();                                     \
  } while (0)
