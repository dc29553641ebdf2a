// The Socket.IO framing: packets read (and refused with a reason), the Engine.IO frames, attachments gathered,
// and what an emit writes.
#include "engine/platform/net/SocketIoFraming.h"

#include <gtest/gtest.h>

using namespace engine::websocket;

namespace {

TEST(SocketIoFramingTest, ReadsEveryPacketKind) {
  struct Case {
    const char* text;
    Packet::Kind kind;
    const char* nsp;
    int64_t id;
    const char* event;
    size_t args, attachments;
  };
  const std::vector<Case> cases = {
      {"0", Packet::Kind::Connect, "/", -1, "", 0, 0},
      {"0{\"sid\":\"x\"}", Packet::Kind::Connect, "/", -1, "", 1, 0},
      {"1", Packet::Kind::Disconnect, "/", -1, "", 0, 0},
      {"2[\"/push\",\"PType\",7]", Packet::Kind::Event, "/", -1, "/push", 2, 0},
      {"2/admin,5[\"e\"]", Packet::Kind::Event, "/admin", 5, "e", 0, 0},
      {"312[\"0\",\"ok\"]", Packet::Kind::Ack, "/", 12, "", 2, 0},
      {"51-[\"e\",{\"_placeholder\":true,\"num\":0}]", Packet::Kind::Event, "/", -1, "e", 1, 1},
      {"62-/n,3[{\"_placeholder\":true,\"num\":1},{\"_placeholder\":true,\"num\":0}]", Packet::Kind::Ack, "/n", 3, "", 2, 2},
      {"4{\"message\":\"no\"}", Packet::Kind::ConnectError, "/", -1, "", 1, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    std::string error;
    auto p = SocketIoFraming::ParsePacket(c.text, error);
    ASSERT_TRUE(p) << error;
    EXPECT_EQ(p->kind, c.kind);
    EXPECT_EQ(p->nsp, c.nsp);
    EXPECT_EQ(p->id, c.id);
    EXPECT_EQ(p->event, c.event);
    EXPECT_EQ(p->ArgCount(), c.args);
    EXPECT_EQ(p->expectedAttachments, c.attachments);
  }
}

TEST(SocketIoFramingTest, RefusesMalformedPacketsNamingWhatAndWhere) {
  const std::vector<std::pair<const char*, const char*>> cases = {
      {"", "unknown packet type at offset 0"},
      {"9[]", "unknown packet type at offset 0"},
      {"5-[\"e\"]", "attachment count at offset 1"},
      {"51[\"e\"]", "attachment count at offset 1"},
      {"599-[\"e\"]", "too many attachments"},
      {"2{not", "data is not JSON at offset 1"},
      {"2[]", "event data is not a list starting with a name"},
      {"2[1]", "event data is not a list starting with a name"},
      {"3[\"x\"]", "acknowledgement without a number"},
      {"31{}", "acknowledgement data is not a list"},
      {"21234567890123456[\"e\"]", "acknowledgement number too long"},
      {"51-[\"e\",{\"_placeholder\":true,\"num\":1}]", "placeholder beyond the attachments"},
      {"0[1]", "connect data is not an object"},
  };
  for (const auto& [text, why] : cases) {
    SCOPED_TRACE(text);
    std::string error;
    EXPECT_FALSE(SocketIoFraming::ParsePacket(text, error));
    EXPECT_EQ(error.rfind("socket packet refused: ", 0), 0u) << error;
    EXPECT_NE(error.find(why), std::string::npos) << error;
  }
}

TEST(SocketIoFramingTest, RefusesDeepNestingWithoutRecursingAndReadsWideData) {
  // A hundred thousand levels would overflow the I/O thread's stack in a recursive reader.
  std::string deep = "2[\"e\"," + std::string(100000, '[') + std::string(100000, ']') + "]";
  std::string error;
  EXPECT_FALSE(SocketIoFraming::ParsePacket(deep, error));
  EXPECT_NE(error.find("data nested deeper than 32 levels at offset 37"), std::string::npos) << error;
  EXPECT_EQ(error.find('\n'), std::string::npos);

  SocketIoFraming framing;
  Framing::Output out;
  framing.OnFrame({false, "0{\"sid\":" + std::string(100000, '[') + "}"}, out);
  EXPECT_NE(out.error.find("open packet without a session"), std::string::npos) << out.error;

  // Brackets inside texts do not count; the limit itself is allowed.
  std::string atLimit = "2[\"e\"," + std::string(31, '[') + "\"]]]\\\"[[[\"" + std::string(31, ']') + "]";
  ASSERT_TRUE(SocketIoFraming::ParsePacket(atLimit, error)) << error;

  std::string wide = "2[\"e\"";
  for (int i = 0; i < 20000; ++i) wide += ",{\"k\":[" + std::to_string(i) + "]}";
  auto p = SocketIoFraming::ParsePacket(wide + "]", error);
  ASSERT_TRUE(p) << error;
  EXPECT_EQ(p->ArgCount(), 20000u);
}

TEST(SocketIoFramingTest, RefusesAnOpenPacketWhosePingTimesAreNotNumbers) {
  const char* cases[] = {
      R"(0{"sid":"a","pingInterval":"25000","pingTimeout":20000})",
      R"(0{"sid":"a","pingInterval":25000,"pingTimeout":null})",
      R"(0{"sid":"a","pingInterval":[1],"pingTimeout":20000})",
      R"(0{"sid":"a","pingInterval":-5,"pingTimeout":20000})",
      R"(0{"sid":"a","pingInterval":1e300,"pingTimeout":20000})",
  };
  for (const char* text : cases) {
    SCOPED_TRACE(text);
    SocketIoFraming framing;
    Framing::Output out;
    framing.OnFrame({false, text}, out);
    EXPECT_NE(out.error.find("open packet whose \"ping"), std::string::npos) << out.error;
    EXPECT_TRUE(out.replies.empty());
  }
  SocketIoFraming framing;
  Framing::Output out;
  framing.OnFrame({false, R"(0{"sid":"a","pingInterval":25000,"pingTimeout":20000})"}, out);
  EXPECT_TRUE(out.error.empty()) << out.error;
  EXPECT_EQ(out.replies.size(), 1u);
}

// A silent peer ends the connection whatever its open packet names: missing times are the protocol's
// defaults (25 s and 20 s). A second open packet on an open connection is a fault at once, until a reset.
TEST(SocketIoFramingTest, AnOpenPacketWithoutPingTimesTakesTheDefaultsAndASecondOneIsRefused) {
  const std::pair<const char*, int64_t> cases[] = {
      {R"(0{"sid":"a"})", 45000},
      {R"(0{"sid":"a","pingInterval":1000})", 21000},
      {R"(0{"sid":"a","pingTimeout":500})", 25500},
      {R"(0{"sid":"a","pingInterval":0,"pingTimeout":0})", 45000},
      {R"(0{"sid":"a","pingInterval":300,"pingTimeout":200})", 500},
  };
  for (const auto& [text, limit] : cases) {
    SCOPED_TRACE(text);
    SocketIoFraming framing;
    Framing::Output out;
    framing.OnFrame({false, text}, out);
    EXPECT_TRUE(out.error.empty()) << out.error;
    ASSERT_EQ(out.replies.size(), 1u);
    EXPECT_EQ(framing.SilenceLimit(), std::chrono::milliseconds(limit));

    out = {};
    framing.OnFrame({false, R"(0{"sid":"b","pingInterval":1,"pingTimeout":1})"}, out);
    EXPECT_NE(out.error.find("a second open packet on an open connection"), std::string::npos) << out.error;
    EXPECT_TRUE(out.replies.empty()) << "no second join";
    EXPECT_EQ(framing.SilenceLimit(), std::chrono::milliseconds(limit)) << "the refused packet changed nothing";

    framing.Reset("/", nullptr);
    EXPECT_EQ(framing.SilenceLimit(), std::chrono::milliseconds(0));
    out = {};
    framing.OnFrame({false, text}, out);
    EXPECT_TRUE(out.error.empty()) << "a new connection opens again: " << out.error;
  }
}

TEST(SocketIoFramingTest, AnswersOpenAndPingAndGathersAttachments) {
  SocketIoFraming framing;
  Framing::Output out;
  framing.OnFrame({false, "0{\"sid\":\"s\",\"pingInterval\":25000,\"pingTimeout\":20000}"}, out);
  ASSERT_EQ(out.replies.size(), 1u);
  EXPECT_EQ(out.replies[0].data, "40");
  EXPECT_EQ(framing.SilenceLimit(), std::chrono::milliseconds(45000));

  out = {};
  framing.OnFrame({false, "2"}, out);
  ASSERT_EQ(out.replies.size(), 1u);
  EXPECT_EQ(out.replies[0].data, "3");

  out = {};
  framing.OnFrame({false, "452-[\"/push\",\"P\",{\"_placeholder\":true,\"num\":1},{\"_placeholder\":true,\"num\":0}]"}, out);
  framing.OnFrame({true, "zero"}, out);
  EXPECT_TRUE(out.packets.empty());
  framing.OnFrame({true, "one"}, out);
  ASSERT_EQ(out.packets.size(), 1u);
  EXPECT_EQ(out.packets[0].ArgText(0), "P");
  EXPECT_EQ(out.packets[0].ArgBinary(1), "one");
  EXPECT_EQ(out.packets[0].ArgBinary(2), "zero");
  EXPECT_EQ(out.packets[0].ArgBinary(0), "");  // text, not binary
  EXPECT_TRUE(out.error.empty());

  out = {};
  framing.OnFrame({false, "1"}, out);
  EXPECT_TRUE(out.closed);
  for (const char* bad : {"", "0{}", "7", "4x"}) {
    out = {};
    framing.OnFrame({false, bad}, out);
    EXPECT_FALSE(out.error.empty()) << bad;
  }
}

TEST(SocketIoFramingTest, JoinsItsNamespaceWithAuthAndAnswersInIt) {
  struct Case {
    const char* nsp;
    nlohmann::json auth;
    const char* join;
    const char* ack;
  };
  const std::vector<Case> cases = {
      {"/", nullptr, "40", "461-3[\"ok\",{\"_placeholder\":true,\"num\":0}]"},
      {"/", {{"token", "t"}}, "40{\"token\":\"t\"}", "461-3[\"ok\",{\"_placeholder\":true,\"num\":0}]"},
      {"game", nullptr, "40/game,", "461-/game,3[\"ok\",{\"_placeholder\":true,\"num\":0}]"},
      {"/game", {{"token", "t"}}, "40/game,{\"token\":\"t\"}", "461-/game,3[\"ok\",{\"_placeholder\":true,\"num\":0}]"},
      {"/game", "not an object", "40/game,", "461-/game,3[\"ok\",{\"_placeholder\":true,\"num\":0}]"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.join);
    SocketIoFraming framing;
    framing.Reset(c.nsp, c.auth);
    Framing::Output out;
    framing.OnFrame({false, "0{\"sid\":\"s\",\"pingInterval\":1,\"pingTimeout\":1}"}, out);
    ASSERT_EQ(out.replies.size(), 1u);
    EXPECT_EQ(out.replies[0].data, c.join);
    std::vector<Frame> frames;
    framing.EncodeAck(3, {"ok", Arg::Binary("b")}, frames);
    ASSERT_EQ(frames.size(), 2u);
    EXPECT_EQ(frames[0].data, c.ack);
  }

  // Another namespace's packets, attachments included, never reach this connection.
  SocketIoFraming framing;
  framing.Reset("/game", nullptr);
  Framing::Output out;
  for (const char* text : {"42[\"root\"]", "451-[\"root\",{\"_placeholder\":true,\"num\":0}]"}) framing.OnFrame({false, text}, out);
  framing.OnFrame({true, "bytes"}, out);
  framing.OnFrame({false, "42/game,[\"mine\"]"}, out);
  EXPECT_TRUE(out.error.empty()) << out.error;
  ASSERT_EQ(out.packets.size(), 1u);
  EXPECT_EQ(out.packets[0].event, "mine");
}

TEST(SocketIoFramingTest, EmitsEventsWithPlaceholdersAndAcknowledgementNumbers) {
  SocketIoFraming framing;
  std::vector<Frame> frames;
  framing.EncodeEvent("CHeartBeat", {Arg::Binary("body"), false}, 7, frames);
  ASSERT_EQ(frames.size(), 2u);
  EXPECT_EQ(frames[0].data, "451-7[\"CHeartBeat\",{\"_placeholder\":true,\"num\":0},false]");
  EXPECT_FALSE(frames[0].binary);
  EXPECT_TRUE(frames[1].binary);
  EXPECT_EQ(frames[1].data, "body");

  frames.clear();
  framing.EncodeEvent("/ping", {}, -1, frames);
  ASSERT_EQ(frames.size(), 1u);
  EXPECT_EQ(frames[0].data, "42[\"/ping\"]");
  EXPECT_EQ(framing.HandshakeTarget("/socket.io/", {{"a b", "c&d"}}), "/socket.io/?a%20b=c%26d&EIO=4&transport=websocket");
}

}  // namespace
