// The web-socket client against a hostile peer written byte by byte: attempts that stall at each stage end
// within the one connect time-out, protocol violations and close frames end the connection at once, and
// a close the peer never answers ends within the close time-out.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <openssl/evp.h>
#include <openssl/sha.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>

#include "engine/platform/net/WebSocketClient.h"
#include "support/NetTest.h"

using namespace engine::websocket;
using Clock = std::chrono::steady_clock;

namespace {

// One connection at a time on 127.0.0.1: it goes as far as its stage, then sends what the test queues
// and otherwise stays silent, holding the connection open until it is destroyed.
class HostilePeer {
 public:
  // The order counts, because Run compares stages with >=. Each stage goes one step further:
  // Accept answers nothing, Upgrade answers the HTTP request, Open adds the open packet, and Join
  // also confirms the join.
  enum class Stage { Accept, Upgrade, Open, Join };
  // The default ping times allow 25 + 20 = 45 s of silence, so a quiet peer is not given up for
  // its pings while a test waits for something else.
  explicit HostilePeer(Stage stage, std::string open = "0{\"sid\":\"h\",\"pingInterval\":25000,\"pingTimeout\":20000}")
      : stage_(stage), open_(std::move(open)) {
    listener_ = socket(AF_INET, SOCK_STREAM, 0);
    // The zeroed address leaves the port at 0, which lets the system choose a free one.
    // getsockname below reads the choice back, and ntohs turns it into host byte order.
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(listener_, reinterpret_cast<sockaddr*>(&a), sizeof a);
    listen(listener_, 4);
    socklen_t len = sizeof a;
    getsockname(listener_, reinterpret_cast<sockaddr*>(&a), &len);
    port_ = ntohs(a.sin_port);
    // Started in the body and not in the initialiser list: stop_, mutex_ and queued_ are declared
    // after thread_ and would not exist yet.
    thread_ = std::thread([this] { Run(); });
  }
  ~HostilePeer() {
    // The flag goes first, so the loops in Run leave after their current receive, which waits 20
    // ms at most. Shutting the listener down wakes an accept that no client ever reached, and the
    // join comes last because the thread uses the members until it ends.
    stop_ = true;
    shutdown(listener_, SHUT_RDWR);
    close(listener_);
    thread_.join();
  }
  std::string Url() const { return "ws://127.0.0.1:" + std::to_string(port_) + "/socket.io/"; }
  std::string SecureUrl() const { return "wss://127.0.0.1:" + std::to_string(port_) + "/socket.io/"; }
  bool joined() const { return joined_; }
  // Hands the bytes to the peer's thread unchanged, so a test can send frames that break the
  // protocol. Bytes queued before the stage is reached wait until then.
  void SendRaw(std::string bytes) {
    std::lock_guard lock(mutex_);
    queued_ += bytes;
  }
  // A final unmasked frame of the opcode, as a server writes it.
  static std::string ServerFrame(uint8_t opcode, const std::string& payload) {
    std::string f;
    // 0x80 marks the final frame of a message, so a text frame (opcode 1) starts with 0x81.
    f += static_cast<char>(0x80 | opcode);
    // One byte holds the length, so the payload must stay below 126 bytes: 126 and 127 announce a
    // longer length field, and the top bit a mask.
    f += static_cast<char>(payload.size());
    return f + payload;
  }

 private:
  void Run() {
    int c = accept(listener_, nullptr, nullptr);
    if (c < 0) return;
    // A receive gives up after 20 ms, which lets the loops look at stop_ and at the queue although
    // the client sends nothing.
    timeval tv{0, 20000};
    setsockopt(c, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
    std::string in;
    // A time-out or a closed socket adds nothing to the buffer, and the loop around the call
    // decides whether to go on.
    auto readSome = [&] {
      char buf[4096];
      ssize_t n = recv(c, buf, sizeof buf, 0);
      if (n > 0) in.append(buf, static_cast<size_t>(n));
    };
    // The client may have closed already; without MSG_NOSIGNAL such a send would raise SIGPIPE and
    // end the test process.
    auto sendAll = [&](const std::string& s) { (void)::send(c, s.data(), s.size(), MSG_NOSIGNAL); };
    if (stage_ != Stage::Accept) {
      while (!stop_ && in.find("\r\n\r\n") == std::string::npos) readSome();
      size_t k = in.find("Sec-WebSocket-Key: ");
      if (stage_ >= Stage::Open || stage_ == Stage::Upgrade) {
        // The 19 characters skipped are the header name with its colon and space; the key runs to
        // the end of that line.
        std::string key = k == std::string::npos ? "" : in.substr(k + 19, in.find("\r\n", k) - k - 19);
        sendAll("HTTP/1.1 101 Switching Protocols\r\nUpgrade: websocket\r\nConnection: Upgrade\r\nSec-WebSocket-Accept: " +
                Accept(key) + "\r\n\r\n");
      }
      // Drops the HTTP request, so that what is left in the buffer is web-socket data, which the
      // size check for the join relies on.
      in.erase(0, in.find("\r\n\r\n") + 4);
      if (stage_ >= Stage::Open) sendAll(ServerFrame(1, open_));
      // No frame is shorter than two bytes, so two are enough to show that the client has begun
      // its join; the content is not looked at.
      if (stage_ == Stage::Join) {
        while (!stop_ && in.size() < 2) readSome();  // the client's join, masked
        sendAll(ServerFrame(1, "40{\"sid\":\"j\"}"));
        joined_ = true;
      }
    }
    while (!stop_) {
      std::string out;
      {
        std::lock_guard lock(mutex_);
        // Swapping empties the queue under the lock, and the send then happens without holding it,
        // so SendRaw does not wait for the network.
        out.swap(queued_);
      }
      if (!out.empty()) sendAll(out);
      readSome();  // read and ignore, so the client's writes never block
    }
    close(c);
  }

  // The proof the web-socket standard demands of a server: the key with a fixed suffix, hashed
  // with SHA-1 and written in Base64. The 20 bytes of the hash become 28 characters, and the count
  // returned leaves out the closing zero. A wrong value would make the client refuse the upgrade.
  static std::string Accept(const std::string& key) {
    std::string text = key + "258EAFA5-E914-47DA-95CA-C5AB0DC85B11";
    unsigned char digest[SHA_DIGEST_LENGTH];
    SHA1(reinterpret_cast<const unsigned char*>(text.data()), text.size(), digest);
    unsigned char out[64];
    int n = EVP_EncodeBlock(out, digest, SHA_DIGEST_LENGTH);
    return std::string(reinterpret_cast<char*>(out), static_cast<size_t>(n));
  }

  Stage stage_;
  std::string open_;
  int listener_ = -1;
  uint16_t port_ = 0;
  std::thread thread_;
  std::atomic<bool> stop_{false}, joined_{false};
  std::mutex mutex_;
  // Shared between the test and the peer's thread, so it is touched only under mutex_.
  std::string queued_;
};

class WebSocketHostileTest : public engine::testing::NetTest {
 protected:
  struct Seen {
    std::vector<std::string> lines;
    bool Has(const std::string& prefix) const {
      for (auto& l : lines)
        if (l.rfind(prefix, 0) == 0) return true;
      return false;
    }
  };
  // The handlers refer to the record, which therefore has to outlive the frames that may call
  // them.
  void Watch(Client& client, Seen& seen) {
    client.OnConnect([&] { seen.lines.push_back("connect"); });
    client.OnError([&](const std::string& text) { seen.lines.push_back("error:" + text); });
    client.OnDisconnect([&](const std::string& reason) { seen.lines.push_back("disconnect:" + reason); });
  }
};

TEST_F(WebSocketHostileTest, OneConnectTimeOutCoversEveryStageOfTheAttempt) {
  struct Case {
    HostilePeer::Stage stage;
    bool secure;
    const char* stalled;
  };
  // A secure client gets no TLS answer from a peer that only accepts, while a plain one gets past
  // that point and stalls at the upgrade. A missing open packet and a missing join answer are
  // reported in the same words.
  const std::vector<Case> cases = {
      {HostilePeer::Stage::Accept, true, "TLS handshake"},
      {HostilePeer::Stage::Accept, false, "web socket upgrade"},
      {HostilePeer::Stage::Upgrade, false, "open and join packets"},
      {HostilePeer::Stage::Open, false, "open and join packets"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.stalled);
    HostilePeer peer(c.stage);
    Client client;
    Seen seen;
    Watch(client, seen);
    ConnectOptions options;
    options.connectTimeout = std::chrono::milliseconds(300);
    // Taken before Connect, so the measured time covers the whole attempt.
    auto start = Clock::now();
    client.Connect(c.secure ? peer.SecureUrl() : peer.Url(), options);
    // Ended by the 300 ms given, not the default 20 s (the bound leaves a busy machine its time).
    ASSERT_TRUE(FramesUntil([&] { return seen.Has("disconnect"); }, 15.0));
    auto took = Clock::now() - start;
    // The lower bound catches an attempt that fails early for some other cause than the time-out.
    EXPECT_GE(took, std::chrono::milliseconds(290));
    EXPECT_LT(took, std::chrono::seconds(10));
    ASSERT_EQ(seen.lines.size(), 2u);
    EXPECT_NE(seen.lines[0].find("within 300 ms: no answer to the " + std::string(c.stalled)), std::string::npos)
        << seen.lines[0];
    EXPECT_EQ(seen.lines[1], "disconnect:transport error");
  }
}

TEST_F(WebSocketHostileTest, ProtocolViolationsAndCloseFramesEndTheConnectionAtOnce) {
  auto frame = HostilePeer::ServerFrame;
  struct Case {
    const char* name;
    // Raw bytes where the frame itself is broken. In the first case the second \x81 is the mask
    // bit with length 1, followed by four mask bytes. 0xc1 adds a reserved bit to a text frame, 3
    // is no defined opcode, 0x09 is a ping without the final bit, and \x7e\x00\x80 gives a ping
    // 128 bytes where control frames may have 125. Some literals are split because "\x01a" would
    // be read as the single byte 0x1a.
    std::string bytes;
    std::string reason, errorHas;  // empty errorHas: no error handler
  };
  // Close codes are two bytes, high byte first: \x03\xe7 is 999, below the valid range, \x03\xe8
  // is 1000, a normal close, and \x0f\xa1 is 15 * 256 + 161 = 4001. A close frame may be empty or
  // carry at least a whole code, so one byte alone is an error.
  const std::vector<Case> cases = {
      {"masked frame", std::string("\x81\x81\x01\x02\x03\x04x", 7), "transport error", "protocol error"},
      {"reserved bit", std::string("\xc1\x01x", 3), "transport error", "protocol error"},
      {"unknown opcode", std::string("\x83\x01x", 3), "transport error", "protocol error"},
      {"fragmented ping", std::string("\x09\x01x", 3), "transport error", "protocol error"},
      {"long ping", std::string("\x89\x7e\x00\x80", 4) + std::string(128, 'p'), "transport error", "protocol error"},
      {"stray continuation", std::string("\x80\x01x", 3), "transport error", "protocol error"},
      {"message inside a message", std::string("\x01\x01" "a" "\x81\x01" "b", 6), "transport error", "protocol error"},
      {"text not UTF-8", frame(1, "\xc3\x28"), "transport error", "protocol error"},
      {"close with a reserved code", frame(8, std::string("\x03\xe7", 2)), "transport error", "protocol error"},
      {"close of one byte", frame(8, std::string("\x03", 1)), "transport error", "protocol error"},
      {"length beyond 2^63", std::string("\x82\x7f\x80\x00\x00\x00\x00\x00\x00\x00", 10), "transport error", ""},
      {"second open packet", frame(1, R"(0{"sid":"again","pingInterval":25000,"pingTimeout":20000})"), "parse error",
       "a second open packet on an open connection"},
      {"close", frame(8, std::string("\x03\xe8", 2)), "transport close", ""},
      {"close with a reason", frame(8, std::string("\x0f\xa1", 2) + "kicked"), "transport close", "code 4001: kicked"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    HostilePeer peer(HostilePeer::Stage::Join);
    Client client;
    Seen seen;
    Watch(client, seen);
    client.Connect(peer.Url());
    ASSERT_TRUE(FramesUntil([&] { return client.IsOpen(); }));
    auto start = Clock::now();
    // Sent only once the client is open, so the violation meets an established connection and not
    // the handshake.
    peer.SendRaw(c.bytes);
    // At once, not after the 45 s of the open packet's ping times (the bound leaves a busy machine its time).
    ASSERT_TRUE(FramesUntil([&] { return seen.Has("disconnect"); }, 15.0));
    EXPECT_LT(Clock::now() - start, std::chrono::seconds(10));
    EXPECT_FALSE(client.IsOpen());
    EXPECT_EQ(seen.lines.back(), "disconnect:" + c.reason);
    // With an error text the list must be connect, error, disconnect. For the oversized length
    // only the reason is checked.
    if (!c.errorHas.empty()) {
      ASSERT_EQ(seen.lines.size(), 3u);
      EXPECT_NE(seen.lines[1].find(c.errorHas), std::string::npos) << seen.lines[1];
    } else if (c.reason == "transport close") {
      EXPECT_EQ(seen.lines.size(), 2u);
    }
  }
}

TEST_F(WebSocketHostileTest, AClosePeerThatNeverAnswersEndsWithinTheCloseTimeOut) {
  // Two closes at once, of 200 ms and of 5 s: the short one has ended while the long one still waits, however
  // busy the machine.
  HostilePeer quickPeer(HostilePeer::Stage::Join), patientPeer(HostilePeer::Stage::Join);
  Client quick, patient;
  Seen quickSeen, patientSeen;
  Watch(quick, quickSeen);
  Watch(patient, patientSeen);
  ConnectOptions options;
  options.closeTimeout = std::chrono::milliseconds(200);
  quick.Connect(quickPeer.Url(), options);
  options.closeTimeout = std::chrono::seconds(5);
  patient.Connect(patientPeer.Url(), options);
  ASSERT_TRUE(FramesUntil([&] { return quick.IsOpen() && patient.IsOpen(); }));
  auto start = Clock::now();
  quick.Close();
  // Both closes start from the same moment, so a single start time serves the two measurements
  // below.
  patient.Close();
  ASSERT_TRUE(FramesUntil([&] { return quickSeen.Has("disconnect"); }, 30.0));
  EXPECT_GE(Clock::now() - start, std::chrono::milliseconds(190));
  // Checked as soon as the short close has ended: each client keeps its own time-out.
  EXPECT_FALSE(patientSeen.Has("disconnect"));
  ASSERT_TRUE(FramesUntil([&] { return patientSeen.Has("disconnect"); }, 30.0));
  EXPECT_GE(Clock::now() - start, std::chrono::milliseconds(4990));
  // Running out of time while closing is no error: the reason is the same as for a close that the
  // peer answers.
  for (auto* seen : {&quickSeen, &patientSeen})
    EXPECT_EQ(seen->lines, (std::vector<std::string>{"connect", "disconnect:io client disconnect"}));
}

TEST_F(WebSocketHostileTest, AnOpenPacketWithPingTimesOfTheWrongTypeEndsTheAttemptWithALine) {
  // One number is given as text and one as null, so each of the two ping fields is wrong once
  // while the other is right.
  for (const char* open : {R"(0{"sid":"h","pingInterval":"25000","pingTimeout":20000})",
                           R"(0{"sid":"h","pingInterval":25000,"pingTimeout":null})"}) {
    SCOPED_TRACE(open);
    HostilePeer peer(HostilePeer::Stage::Open, open);
    Client client;
    Seen seen;
    Watch(client, seen);
    client.Connect(peer.Url());
    ASSERT_TRUE(FramesUntil([&] { return seen.Has("disconnect"); }));
    EXPECT_FALSE(client.IsOpen());
    // The attempt must fail with an error and without ever having reported connect.
    EXPECT_TRUE(seen.Has("error:") && !seen.Has("connect"));
    bool named = false;
    // The search text stops after "ping, so it matches whichever of the two fields the error
    // names.
    for (const auto& line : seen.lines) named = named || line.find("open packet whose \"ping") != std::string::npos;
    EXPECT_TRUE(named);
  }
}

}  // namespace
