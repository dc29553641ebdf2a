// The web-socket client and web requests against real peers: the Socket.IO server package and Node's
// HTTP server (tests/interop). Skipped when node or the package is missing.

#include <chrono>

#include "engine/platform/net/WebRequest.h"
#include "engine/platform/net/WebSocketClient.h"
#include "support/NetTest.h"
#include "support/NodeProcess.h"

using namespace engine;
using namespace engine::websocket;

namespace {

// tests/interop/server.js in a child process; it ends when its standard input closes or when killed.
class NodePeer : public engine::testing::NodeProcess {
 public:
  NodePeer() : NodeProcess("server.js", {}, {"socket.io"}) {}
  std::string Url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port()) + path; }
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
    options.connectTimeout = std::chrono::milliseconds(30000);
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

  // The server pings every 200 ms: the client answers ping after ping and stays connected.
  std::vector<int> ponged;
  client.On("ponged", [&](const Packet& p) { ponged.push_back(p.args[0].get<int>()); });
  ASSERT_TRUE(client.Emit("tell-pongs", {}));
  ASSERT_TRUE(FramesUntil([&] { return ponged.size() >= 3; }, 60.0));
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
  peer_->Kill();
  ASSERT_TRUE(FramesUntil([&] { return Saw("disconnect"); }));
  // The closed transport ends it, not the server's silence (its ping timeout is ten seconds).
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
