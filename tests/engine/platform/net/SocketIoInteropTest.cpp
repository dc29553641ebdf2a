// The web-socket client and web requests against real peers: the Socket.IO server package and Node's
// HTTP server (tests/interop). Skipped when node or the package is missing.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>

#include "engine/platform/net/WebRequest.h"
#include "engine/platform/net/WebSocketClient.h"
#include "support/NetTest.h"

using namespace engine;
using namespace engine::websocket;
namespace fs = std::filesystem;

namespace {

// An executable of that name on the PATH, or empty.
std::string OnPath(const std::string& name) {
  const char* path = std::getenv("PATH");
  std::string rest = path ? path : "";
  for (size_t at = 0; at <= rest.size();) {
    size_t end = rest.find(':', at);
    if (end == std::string::npos) end = rest.size();
    fs::path candidate = fs::path(rest.substr(at, end - at)) / name;
    if (end > at && access(candidate.c_str(), X_OK) == 0) return candidate.string();
    at = end + 1;
  }
  return {};
}

// tests/interop/server.js in a child process; it ends when its standard input closes or when killed.
class NodePeer {
 public:
  NodePeer() {
    std::string node = OnPath("node");
    if (node.empty()) {
      skip_ = "node is not installed";
      return;
    }
    if (!fs::exists(fs::path(HALVORY_INTEROP_DIR) / "node_modules/socket.io/package.json")) {
      skip_ = "the socket.io package is not installed in tests/interop (run scripts/setup)";
      return;
    }
    int in[2], out[2];
    if (pipe2(in, O_CLOEXEC) != 0 || pipe2(out, O_CLOEXEC) != 0) {
      skip_ = "no pipes for node";
      return;
    }
    pid_ = fork();
    if (pid_ == 0) {
      dup2(in[0], 0);
      dup2(out[1], 1);
      if (chdir(HALVORY_INTEROP_DIR) != 0) _exit(127);
      execl(node.c_str(), "node", "server.js", static_cast<char*>(nullptr));
      _exit(127);
    }
    close(in[0]);
    close(out[1]);
    stdin_ = in[1];
    stdout_ = out[0];
    std::string line;
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (line.find('\n') == std::string::npos && std::chrono::steady_clock::now() < deadline) {
      pollfd p{stdout_, POLLIN, 0};
      if (poll(&p, 1, 100) <= 0) continue;
      char buf[64];
      ssize_t n = read(stdout_, buf, sizeof buf);
      if (n <= 0) break;
      line.append(buf, static_cast<size_t>(n));
    }
    if (line.rfind("port ", 0) == 0) port_ = std::stoi(line.substr(5));
    else error_ = "node server.js did not start: \"" + line + "\"";
  }
  ~NodePeer() {
    if (pid_ <= 0) return;
    close(stdin_);
    close(stdout_);
    Kill();
  }
  void Kill() {
    if (pid_ <= 0 || killed_) return;
    killed_ = true;
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
  }
  const std::string& skip() const { return skip_; }
  const std::string& error() const { return error_; }
  std::string Url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }

 private:
  pid_t pid_ = -1;
  int stdin_ = -1, stdout_ = -1, port_ = 0;
  bool killed_ = false;
  std::string skip_, error_;
};

class SocketIoInteropTest : public engine::testing::NetTest {
 protected:
  void SetUp() override {
    NetTest::SetUp();
    peer_ = std::make_unique<NodePeer>();
    if (!peer_->skip().empty()) GTEST_SKIP() << peer_->skip();
    ASSERT_TRUE(peer_->error().empty()) << peer_->error();
  }
  void TearDown() override {
    peer_.reset();
    NetTest::TearDown();
  }
  void Watch(Client& client) {
    client.OnConnect([this] { lines_.push_back("connect"); });
    client.OnError([this](const std::string& text) { lines_.push_back("error:" + text); });
    client.OnDisconnect([this](const std::string& reason) { lines_.push_back("disconnect:" + reason); });
  }
  bool Saw(const std::string& prefix) const {
    for (auto& l : lines_)
      if (l.rfind(prefix, 0) == 0) return true;
    return false;
  }
  ConnectOptions GameOptions(const std::string& token) {
    ConnectOptions options;
    options.query = {{"room", "r1"}};
    options.nsp = "/game";
    options.auth = {{"token", token}};
    options.connectTimeout = std::chrono::milliseconds(3000);
    return options;
  }

  std::unique_ptr<NodePeer> peer_;
  std::vector<std::string> lines_;
};

TEST_F(SocketIoInteropTest, TradesEventsAcknowledgementsAndBinariesBothWaysAndKeepsUpWithPings) {
  Client client;
  Watch(client);
  std::vector<Packet> welcome, answered, echoes, bins;
  client.On("welcome", [&](const Packet& p) { welcome.push_back(p); });
  client.On("question", [&](const Packet& p) { EXPECT_TRUE(client.Ack(p, {"yes", Arg::Binary("xyz")})); });
  client.On("answered", [&](const Packet& p) { answered.push_back(p); });
  client.Connect(peer_->Url("/socket.io/"), GameOptions("t0k"));
  ASSERT_TRUE(FramesUntil([&] { return client.IsOpen() && !welcome.empty(); })) << ::testing::PrintToString(lines_);
  ASSERT_EQ(welcome[0].ArgCount(), 1u);
  EXPECT_EQ(welcome[0].args[0]["room"], "r1");
  EXPECT_EQ(welcome[0].args[0]["auth"]["token"], "t0k");

  ASSERT_TRUE(client.Emit("echo", {"a", 1, nlohmann::json{{"k", "v"}}}, [&](const Packet& p) { echoes.push_back(p); }));
  ASSERT_TRUE(client.Emit("bin", {Arg::Binary(std::string("\x00\x01\x02", 3))}, [&](const Packet& p) { bins.push_back(p); }));
  ASSERT_TRUE(client.Emit("ask-me", {}));
  ASSERT_TRUE(FramesUntil([&] { return echoes.size() == 1 && bins.size() == 1 && answered.size() == 1; }));
  EXPECT_EQ(echoes[0].args.dump(), R"(["a",1,{"k":"v"}])");
  const Packet& bin = bins[0];
  ASSERT_EQ(bin.ArgCount(), 1u);
  EXPECT_EQ(bin.args[0]["size"], 3);
  const std::string* back = bin.Binary(bin.args[0]["back"]);
  const std::string* nested = bin.Binary(bin.args[0]["nested"]["file"]);
  ASSERT_TRUE(back && nested);
  EXPECT_EQ(*back, std::string("\x02\x01\x00", 3));
  EXPECT_EQ(*nested, std::string("\x00\x01\x02", 3));
  EXPECT_EQ(answered[0].args.dump(), R"(["yes",3])");

  // The server pings every 200 ms and drops a client silent for 300 ms more: a second outlasts both.
  auto until = std::chrono::steady_clock::now() + std::chrono::seconds(1);
  FramesUntil([&] { return std::chrono::steady_clock::now() > until; }, 2.0);
  EXPECT_TRUE(client.IsOpen());

  ASSERT_TRUE(client.Emit("kick", {}));
  ASSERT_TRUE(FramesUntil([&] { return Saw("disconnect"); }));
  EXPECT_EQ(lines_, (std::vector<std::string>{"connect", "disconnect:io server disconnect"}));
}

TEST_F(SocketIoInteropTest, ARefusedJoinAndADeadServerEndInTheDisconnectHandler) {
  Client client;
  Watch(client);
  client.Connect(peer_->Url("/socket.io/"), GameOptions("wrong"));
  ASSERT_TRUE(FramesUntil([&] { return Saw("disconnect"); }));
  ASSERT_EQ(lines_.size(), 2u);
  EXPECT_NE(lines_[0].find("connection refused by the server: {\"message\":\"bad token\"}"), std::string::npos)
      << lines_[0];
  EXPECT_EQ(lines_[1], "disconnect:io server disconnect");

  lines_.clear();
  client.Connect(peer_->Url("/socket.io/"), GameOptions("t0k"));
  ASSERT_TRUE(FramesUntil([&] { return client.IsOpen(); }));
  auto killed = std::chrono::steady_clock::now();
  peer_->Kill();
  ASSERT_TRUE(FramesUntil([&] { return Saw("disconnect"); }));
  EXPECT_LT(std::chrono::steady_clock::now() - killed, std::chrono::seconds(1));
  EXPECT_EQ(lines_.back(), "disconnect:transport close");
  EXPECT_FALSE(client.IsOpen());
}

TEST_F(SocketIoInteropTest, WebRequestsReadPlainAndGzipBodiesFromNodesHttpServer) {
  auto plain = http::WebRequest::Get(peer_->Url("/hello"));
  auto gzip = http::WebRequest::Get(peer_->Url("/gzip"));
  plain->Send();
  gzip->Send();
  ASSERT_TRUE(FramesUntil([&] { return plain->isDone() && gzip->isDone(); }));
  EXPECT_EQ(plain->response().statusCode, 200);
  EXPECT_EQ(plain->response().body, "hello from node");
  const std::string* peer = http::FindHeader(plain->response().headers, "X-Peer");
  ASSERT_TRUE(peer);
  EXPECT_EQ(*peer, "node");
  EXPECT_EQ(gzip->state(), http::RequestState::Finished);
  EXPECT_EQ(gzip->response().body, std::string(10000, 'z'));
}

}  // namespace
