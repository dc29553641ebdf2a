// The web-socket client against the loopback socket server: handshake query, events and acknowledgements
// with attachments, pushes in order, main-thread delivery, and how every fault ends a connection.
#include "engine/platform/net/WebSocketClient.h"

#include <thread>

#include "engine/core/Application.h"
#include "support/LoopbackSocketServer.h"
#include "support/NetTest.h"
#include "support/TestCertificates.h"

using namespace engine;
using namespace engine::websocket;
using engine::testing::LoopbackSocketServer;

namespace {

// What a client's handlers saw, in order: "connect", "error:<text>", "disconnect:<reason>", "<event>:<arg0>".
struct Journal {
  // Kept in call order, so a test can compare the whole sequence or pick a position, such as
  // lines[1] for an error between connect and disconnect.
  std::vector<std::string> lines;
  // Set by the first call made from the wrong place and not reset by later good ones, so one check
  // at the end covers the whole run.
  bool offMainThread = false;
  // Taken when the journal is constructed, so a journal has to be made on the thread that runs the
  // frames.
  std::thread::id main = std::this_thread::get_id();
  void Add(std::string line) {
    // The right thread alone is not enough: a handler run directly from Connect or Close, outside
    // a frame, would set the flag too.
    if (std::this_thread::get_id() != main || !Application::IsTicking()) offMainThread = true;
    lines.push_back(std::move(line));
  }
  // rfind from position 0 can match only at the start, so "disconnect" finds "disconnect:ping
  // timeout" whatever the reason is.
  bool Has(const std::string& prefix) const {
    for (auto& l : lines)
      if (l.rfind(prefix, 0) == 0) return true;
    return false;
  }
};

class WebSocketClientTest : public engine::testing::NetTest {
 protected:
  // The handlers refer to the journal and do not own it, so it must live through every frame in
  // which the client may still call them.
  void Watch(Client& client, Journal& journal) {
    client.OnConnect([&] { journal.Add("connect"); });
    client.OnError([&](const std::string& text) { journal.Add("error:" + text); });
    client.OnDisconnect([&](const std::string& reason) { journal.Add("disconnect:" + reason); });
  }
  // Sets the handlers before connecting, so that even the first event is recorded, then runs
  // frames until the client is open. Callers assert the result, since the rest of their test needs
  // an open connection.
  bool Open(Client& client, LoopbackSocketServer& server, Journal& journal, QueryList query = {}) {
    Watch(client, journal);
    ConnectOptions options;
    options.query = std::move(query);
    client.Connect(server.Url("/socket.io/"), options);
    return FramesUntil([&] { return client.IsOpen(); });
  }
};

TEST_F(WebSocketClientTest, ConnectsWithTheQueryInOrderOnTheMainThread) {
  LoopbackSocketServer server;
  Client client;
  Journal journal;
  ASSERT_TRUE(Open(client, server, journal,
                   {{"x-token", "t0k"}, {"x-type", "protobuf"}, {"User-Agent", "App/Google/1.0 b"}}));
  // The caller's pairs come first and in the given order, then the client's own EIO and transport.
  // Values are percent-encoded: "App/Google/1.0 b" becomes "App%2FGoogle%2F1.0%20b", with the
  // space as %20 and not as a plus sign.
  EXPECT_EQ(server.Handshakes(),
            (std::vector<std::string>{
                "/socket.io/?x-token=t0k&x-type=protobuf&User-Agent=App%2FGoogle%2F1.0%20b&EIO=4&transport=websocket"}));
  // Comparing the whole list also shows that connect was reported once and that no error came with
  // it.
  EXPECT_EQ(journal.lines, (std::vector<std::string>{"connect"}));
  EXPECT_FALSE(journal.offMainThread);

  // The server's ping is answered by the client on its own.
  server.Send({{false, "2"}});
  // In the Engine.IO protocol "2" is a ping and "3" the pong that must answer it. No test code
  // sends the pong, so finding it shows that the client did.
  ASSERT_TRUE(FramesUntil([&] {
    auto t = server.TextFrames();
    return std::find(t.begin(), t.end(), "3") != t.end();
  }));

  client.Close();
  // The handler is called from a frame and not from inside Close, so frames have to run before the
  // journal can be read.
  ASSERT_TRUE(FramesUntil([&] { return journal.Has("disconnect"); }));
  EXPECT_EQ(journal.lines.back(), "disconnect:io client disconnect");
  EXPECT_FALSE(client.IsOpen());
  // The server notices the end of the socket on its own time, so its count is awaited instead of
  // being checked at once.
  ASSERT_TRUE(FramesUntil([&] { return server.openConnections() == 0; }));
  auto t = server.TextFrames();
  // "41" is an Engine.IO message (4) holding a Socket.IO disconnect (1): the client took its leave
  // before the socket went.
  EXPECT_NE(std::find(t.begin(), t.end(), "41"), t.end());
  // An event emitted after the close is refused with false, not kept for a later connection.
  EXPECT_FALSE(client.Emit("late", {}));
}

TEST_F(WebSocketClientTest, EmitsWithAttachmentsAndReadsTheAcknowledgement) {
  LoopbackSocketServer server;
  server.OnEvent("CHeartBeat", [](const Packet& p) -> std::optional<std::vector<Arg>> {
    // The returned arguments become the acknowledgement. They mix text, null, a boolean and a
    // binary, and the binary echoes the bytes received, so one comparison covers both directions.
    return std::vector<Arg>{"0", "ok", nullptr, true, Arg::Binary("reply:" + p.ArgBinary(0))};
  });
  Client client;
  Journal journal;
  ASSERT_TRUE(Open(client, server, journal));
  std::vector<Packet> acks;
  // The explicit length keeps the zero byte: made from the bare literal, the string would end
  // after \x01.
  ASSERT_TRUE(client.Emit("CHeartBeat", {Arg::Binary(std::string("\x01\x00\xff", 3)), false},
                          [&](const Packet& p) { acks.push_back(p); }));
  ASSERT_TRUE(client.Emit("/ping", {}));
  // The acknowledgement and the arrival of the second event do not depend on each other, so both
  // are awaited before anything is read.
  ASSERT_TRUE(FramesUntil([&] { return acks.size() == 1 && server.Received().size() == 2; }));

  auto seen = server.Received();
  EXPECT_EQ(seen[0].event, "CHeartBeat");
  EXPECT_EQ(seen[0].ArgBinary(0), std::string("\x01\x00\xff", 3));
  EXPECT_FALSE(seen[0].ArgBool(1));
  EXPECT_EQ(seen[1].event, "/ping");
  // No callback was given for this event, so it asked for no acknowledgement and carries -1 in
  // place of an id.
  EXPECT_EQ(seen[1].id, -1);

  const Packet& ack = acks[0];
  EXPECT_EQ(ack.kind, Packet::Kind::Ack);
  // The null and the binary count as arguments too, although the bytes of the binary are kept
  // apart in attachments.
  EXPECT_EQ(ack.ArgCount(), 5u);
  EXPECT_EQ(ack.ArgText(0), "0");
  EXPECT_EQ(ack.ArgText(1), "ok");
  EXPECT_TRUE(ack.ArgBool(3));
  ASSERT_EQ(ack.attachments.size(), 1u);
  // Six characters of "reply:" and the three echoed bytes make 9, the zero byte among them.
  EXPECT_EQ(ack.attachments[0], std::string("reply:\x01\x00\xff", 9));
  // Further frames give a repeated callback the chance to show itself.
  RunFrames(3);
  EXPECT_EQ(acks.size(), 1u);  // once only
}

TEST_F(WebSocketClientTest, JoinsANamespaceWithAuthAndAcknowledgesTheServersEvents) {
  LoopbackSocketServer server;
  server.OnEvent("CHello", [](const Packet&) -> std::optional<std::vector<Arg>> { return std::vector<Arg>{"hi"}; });
  Client client;
  Journal journal;
  Watch(client, journal);
  ConnectOptions options;
  options.nsp = "/game";
  options.auth = {{"token", "t0k"}};
  client.Connect(server.Url("/socket.io/"), options);
  ASSERT_TRUE(FramesUntil([&] { return client.IsOpen(); }));
  auto joins = server.Joins();
  ASSERT_EQ(joins.size(), 1u);
  EXPECT_EQ(joins[0].nsp, "/game");
  // The auth pairs travel as one JSON object, which ArgText gives back as compact JSON text.
  EXPECT_EQ(joins[0].ArgText(0), "{\"token\":\"t0k\"}");

  std::vector<Packet> asked;
  client.On("/ask", [&](const Packet& p) {
    asked.push_back(p);
    // An id of 0 or more means the server asked for an answer. The first Ack is sent, a second for
    // the same packet is refused, and without an id there is nothing to answer.
    if (p.id >= 0) {
      EXPECT_TRUE(client.Ack(p, {"yes", Arg::Binary("b1")}));
      EXPECT_FALSE(client.Ack(p, {"twice"}));
    } else {
      EXPECT_FALSE(client.Ack(p, {"unasked"}));
    }
  });
  // Sent before the others on purpose of order: were it delivered, it would be asked[0] and the
  // check for "plain" below would fail.
  server.Emit("/ask", {"root namespace"}, 1);  // not this connection's namespace: unheard
  server.Emit("/ask", {"plain"}, -1, "/game");
  // A binary inside an object, as a server library writes it.
  server.Send({{false, "451-/game,7[\"/ask\",{\"file\":{\"name\":\"a\",\"data\":{\"_placeholder\":true,\"num\":0}}}]"},
               {true, std::string("\x00\x01", 2)}});
  std::vector<Packet> acks;
  ASSERT_TRUE(client.Emit("CHello", {}, [&](const Packet& p) { acks.push_back(p); }));
  // The server should receive two packets: the CHello event and the client's answer to id 7.
  ASSERT_TRUE(FramesUntil([&] { return asked.size() == 2 && acks.size() == 1 && server.Received().size() == 2; }))
      << asked.size() << " " << acks.size() << " " << server.Received().size();
  EXPECT_EQ(asked[0].ArgText(0), "plain");
  // Looks up the attachment that a placeholder nested in the arguments refers to. The result is a
  // pointer, so it is asserted before it is read.
  const std::string* file = asked[1].Binary(asked[1].args[0]["file"]["data"]);
  ASSERT_TRUE(file);
  EXPECT_EQ(*file, std::string("\x00\x01", 2));
  EXPECT_EQ(acks[0].ArgText(0), "hi");

  auto r = server.Received();
  // The answer and the CHello event may arrive in either order, so the acknowledgement is picked
  // by its kind.
  const Packet& answer = r[0].kind == Packet::Kind::Ack ? r[0] : r[1];
  EXPECT_EQ(answer.kind, Packet::Kind::Ack);
  EXPECT_EQ(answer.nsp, "/game");
  EXPECT_EQ(answer.id, 7);
  EXPECT_EQ(answer.ArgText(0), "yes");
  EXPECT_EQ(answer.ArgBinary(1), "b1");
  client.Close();
  ASSERT_TRUE(FramesUntil([&] { return journal.Has("disconnect"); }));
  auto t = server.TextFrames();
  // Outside the root namespace the disconnect packet names its namespace, followed by a comma.
  EXPECT_NE(std::find(t.begin(), t.end(), "41/game,"), t.end());
}

TEST_F(WebSocketClientTest, PushesArriveInOrderWithTheirAttachments) {
  LoopbackSocketServer server;
  Client client;
  Journal journal;
  ASSERT_TRUE(Open(client, server, journal));
  std::vector<std::string> pushes;
  client.On("/push", [&](const Packet& p) {
    journal.Add("push");
    pushes.push_back(p.ArgText(0) + "=" + (p.attachments.empty() ? "" : p.attachments[0]));
  });
  // The push without an attachment sits between two that have one, so bytes carried over from a
  // neighbour would show as "PSecond=one" or the like.
  server.Emit("/push", {"PFirst", Arg::Binary("one")});
  server.Emit("/push", {"PSecond"});
  server.Emit("/push", {"PThird", Arg::Binary("three")});
  // No handler is set for this event; it must disturb neither the connection nor the pushes.
  server.Emit("/unheard", {"x"});
  ASSERT_TRUE(FramesUntil([&] { return pushes.size() == 3; }));
  EXPECT_EQ(pushes, (std::vector<std::string>{"PFirst=one", "PSecond=", "PThird=three"}));
  EXPECT_FALSE(journal.offMainThread);
}

TEST_F(WebSocketClientTest, EveryFaultEndsWithTheDisconnectHandler) {
  struct Case {
    const char* name;
    std::function<void(LoopbackSocketServer&)> fault;
    std::string reason;
    std::string errorHas;  // empty: no error handler
  };
  // The first case announces an attachment that never comes, so its push is still incomplete when
  // the socket closes. "42{not json" is an event whose data cannot be parsed, "stray" a binary
  // frame that no packet announced, and "41" the server's own disconnect packet.
  const std::vector<Case> cases = {
      {"closed mid-message", [](LoopbackSocketServer& s) {
         s.Send({{false, "451-[\"/push\",\"PCut\",{\"_placeholder\":true,\"num\":0}]"}});
         s.Close();
       }, "transport close", ""},
      {"dropped", [](LoopbackSocketServer& s) { s.Drop(); }, "transport close", ""},
      {"malformed packet", [](LoopbackSocketServer& s) { s.Send({{false, "42{not json"}}); }, "parse error",
       "socket packet refused: data is not JSON"},
      {"unannounced attachment", [](LoopbackSocketServer& s) { s.Send({{true, "stray"}}); }, "parse error",
       "socket packet refused: an attachment"},
      {"server disconnect", [](LoopbackSocketServer& s) { s.Send({{false, "41"}}); }, "io server disconnect", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    LoopbackSocketServer server;
    Client client;
    Journal journal;
    ASSERT_TRUE(Open(client, server, journal));
    int pushes = 0, acks = 0;
    client.On("/push", [&](const Packet&) { ++pushes; });
    // Leaves an acknowledgement pending when the fault strikes; the end of the connection must not
    // run its callback.
    client.Emit("CNeverAnswered", {}, [&](const Packet&) { ++acks; });
    c.fault(server);
    ASSERT_TRUE(FramesUntil([&] { return journal.Has("disconnect"); }));
    // Two more frames let any late handler run, so that back() below shows disconnect to be the
    // last one called.
    RunFrames(2);
    EXPECT_EQ(journal.lines.back(), "disconnect:" + c.reason);
    if (c.errorHas.empty()) {
      EXPECT_FALSE(journal.Has("error:"));
    } else {
      // Connect, error and disconnect, in that order, which puts the error at index 1.
      ASSERT_EQ(journal.lines.size(), 3u);
      EXPECT_NE(journal.lines[1].find(c.errorHas), std::string::npos) << journal.lines[1];
    }
    EXPECT_EQ(pushes, 0);
    EXPECT_EQ(acks, 0);
    EXPECT_FALSE(client.IsOpen());
  }
}

TEST_F(WebSocketClientTest, AFailedAttemptEndsWithErrorThenDisconnect) {
  LoopbackSocketServer::Options refuse, quiet;
  refuse.refuseConnect = true;
  // The client may hear nothing for the interval plus the time-out, here 100 + 100 = 200 ms,
  // before it gives the connection up.
  quiet.pingIntervalMs = quiet.pingTimeoutMs = 100;
  LoopbackSocketServer refusing(refuse);
  LoopbackSocketServer silent(quiet);
  int closedPort;
  {
    // Borrows a port that could be bound a moment ago; once this server is destroyed at the end of
    // the block, nothing listens there.
    LoopbackSocketServer gone;
    closedPort = gone.port();
  }
  struct Case {
    const char* name;
    std::string url;
    std::string reason, errorHas;
  };
  // Even an address with a scheme the client does not speak is reported through the handlers, so a
  // caller has one path for every failure listed here.
  const std::vector<Case> cases = {
      {"nothing listens", "ws://127.0.0.1:" + std::to_string(closedPort) + "/socket.io/", "transport error",
       "could not connect"},
      {"join refused", refusing.Url("/socket.io/"), "io server disconnect", "refused"},
      {"bad address", "ftp://127.0.0.1/", "transport error", "scheme"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Client client;
    Journal journal;
    Watch(client, journal);
    client.Connect(c.url);
    ASSERT_TRUE(FramesUntil([&] { return journal.Has("disconnect"); }));
    // No connect line appears, since none of these attempts got as far as open.
    ASSERT_EQ(journal.lines.size(), 2u);
    EXPECT_NE(journal.lines[0].find(c.errorHas), std::string::npos) << journal.lines[0];
    EXPECT_EQ(journal.lines[1], "disconnect:" + c.reason);
  }
  log.clear();

  // A server that goes quiet past its own ping interval and time-out counts as lost.
  Client client;
  Journal journal;
  ASSERT_TRUE(Open(client, silent, journal));
  ASSERT_TRUE(FramesUntil([&] { return journal.Has("disconnect"); }));
  EXPECT_EQ(journal.lines.back(), "disconnect:ping timeout");
}

TEST_F(WebSocketClientTest, ADestroyedClientIsNeverCalledAgain) {
  LoopbackSocketServer server;
  // Lives outside the block because the handlers count into it and it is read after the client is
  // gone.
  int calls = 0;
  {
    Client client;
    Journal journal;
    ASSERT_TRUE(Open(client, server, journal));
    client.On("/push", [&](const Packet&) { ++calls; });
    client.OnDisconnect([&](const std::string&) { ++calls; });
    server.Emit("/push", {"PLate"});
    ASSERT_TRUE(FramesUntil([&] { return server.Received().empty() && calls == 1; }));
    // No frame runs from here to the end of the block, so the push and the close can reach the
    // client but not its handlers before it is destroyed.
    server.Emit("/push", {"PAfter"});
    server.Close();
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  // Whatever the destroyed client left waiting for the main thread would run here and raise the
  // count.
  RunFrames(5);
  EXPECT_EQ(calls, 1);
}

TEST_F(WebSocketClientTest, SecureSocketsVerifyTheServer) {
  auto certs = engine::testing::MakeTestCertificates(dataDir);
  LoopbackSocketServer::Options secure;
  secure.certPem = certs.serverCertPem;
  secure.keyPem = certs.serverKeyPem;
  LoopbackSocketServer server(secure);

  Client trusting;
  Journal trustingJournal;
  Watch(trusting, trustingJournal);
  ConnectOptions withAuthority;
  withAuthority.authorities = {certs.authorityPem};
  trusting.Connect(server.Url("/socket.io/"), withAuthority);

  Client doubting;
  Journal doubtingJournal;
  Watch(doubting, doubtingJournal);
  // Same server but no authority given, so the certificate cannot be traced to a known issuer and
  // the handshake fails.
  doubting.Connect(server.Url("/socket.io/"));

  ASSERT_TRUE(FramesUntil([&] { return trusting.IsOpen() && doubtingJournal.Has("disconnect"); }));
  EXPECT_EQ(trustingJournal.lines, (std::vector<std::string>{"connect"}));
  ASSERT_EQ(doubtingJournal.lines.size(), 2u);
  EXPECT_NE(doubtingJournal.lines[0].find("certificate verify failed"), std::string::npos) << doubtingJournal.lines[0];
}

}  // namespace

// What the replaced connection had already sent, but the main thread had not yet run, is dropped.
TEST_F(WebSocketClientTest, LateEventsOfAReplacedConnectionAreIgnored) {
  LoopbackSocketServer server;
  Client client;
  Journal journal;
  ASSERT_TRUE(Open(client, server, journal));
  std::vector<std::string> pushes;
  client.On("/push", [&](const Packet& p) { pushes.push_back(p.ArgText(0)); });
  server.Emit("/push", {"old"});
  // Time for the push to reach the client's I/O thread and wait for the main thread, which does not run.
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  // Connecting again replaces the open connection while "old" is still waiting. The handler set
  // earlier stays in force for the new one.
  client.Connect(server.Url("/socket.io/"));
  ASSERT_TRUE(FramesUntil([&] { return client.IsOpen(); }));
  server.Emit("/push", {"new"});
  // Waits for any push, not for "new" in particular, so an "old" that slipped through would end
  // the wait and fail the comparison.
  ASSERT_TRUE(FramesUntil([&] { return !pushes.empty(); }));
  EXPECT_EQ(pushes, (std::vector<std::string>{"new"}));
}
