// The web-socket client: Beast on one I/O thread per client; framing on that thread; handlers on the main thread.
#include "engine/platform/net/WebSocketClient.h"

#include <openssl/ssl.h>
#include <openssl/x509v3.h>

#include <boost/asio/connect.hpp>
#include <boost/asio/executor_work_guard.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/ssl.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/ssl.hpp>
#include <boost/beast/websocket.hpp>
#include <boost/beast/websocket/ssl.hpp>
#include <deque>
#include <optional>
#include <thread>
#include <unordered_map>
#include <unordered_set>

#include "engine/core/Log.h"
#include "engine/platform/net/MainThreadQueue.h"
#include "engine/platform/net/SocketIoFraming.h"

namespace engine::websocket {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace ws = beast::websocket;
using tcp = asio::ip::tcp;
using error_code = boost::system::error_code;

namespace {

// Runs one web socket connection at a time per client, with reads and writes on the client's I/O
// thread and user handlers on the main thread. Connect parses the address, builds a plain or TLS
// session and posts its Start; the session resolves, connects, upgrades, then keeps reading frames
// through the framing. What it learns returns as notes through the main-thread queue to
// Core::Deliver, which drops notes of an earlier connection by their generation. Calls the other
// way are posted to the I/O thread, so session state carries no lock.
struct Address {
  bool tls = false;
  std::string host, port, path;
};

// "scheme://host[:port][/path]"; false with the reason in `error` otherwise.
bool ParseAddress(const std::string& url, Address& a, std::string& error) {
  size_t sep = url.find("://");
  std::string scheme = sep == std::string::npos ? "" : url.substr(0, sep);
  if (scheme == "wss" || scheme == "https") a.tls = true;
  else if (scheme != "ws" && scheme != "http") {
    error = "web socket address refused: scheme \"" + scheme + "\" of " + url;
    return false;
  }
  // sep is a real position here: an address without "://" got an empty scheme and was refused
  // above.
  std::string rest = url.substr(sep + 3);
  size_t slash = rest.find('/');
  std::string authority = rest.substr(0, slash);
  a.path = slash == std::string::npos ? "/" : rest.substr(slash);
  size_t colon = authority.rfind(':');
  a.host = authority.substr(0, colon);
  a.port = colon == std::string::npos ? (a.tls ? "443" : "80") : authority.substr(colon + 1);
  if (a.host.empty() || a.port.empty() || a.port.find_first_not_of("0123456789") != std::string::npos) {
    error = "web socket address refused: host or port of " + url;
    return false;
  }
  return true;
}

// What a session tells the main thread.
struct Note {
  // Decides which fields count: text is the message of an Error or the reason of a Disconnected,
  // packet is filled for Packet alone, and Connected carries neither.
  enum class Kind { Connected, Packet, Error, Disconnected } kind;
  std::string text;
  Packet packet;
};
using Notify = std::function<void(Note)>;

// The TCP layer under the web socket. Its teardown closes at once: after a close frame either way, or
// after a protocol error, Beast would otherwise wait for the peer to end the TCP connection, which a
// hostile or stuck peer never does, and the disconnect would wait with it.
class PeerStream : public beast::tcp_stream {
 public:
  using beast::tcp_stream::tcp_stream;
};

// The shutdown error is dropped because the peer may already have ended the connection, and the
// close follows either way.
void CloseAtOnce(PeerStream& stream) {
  error_code ec;
  stream.socket().shutdown(tcp::socket::shutdown_both, ec);
  stream.close();
}

// Beast finds this overload by argument-dependent lookup on the stream type. The handler is
// posted, not called here, because an asynchronous operation must not complete inside the call
// that starts it.
template <class Handler>
void async_teardown(beast::role_type, PeerStream& stream, Handler&& handler) {
  CloseAtOnce(stream);
  asio::post(stream.get_executor(), beast::bind_front_handler(std::forward<Handler>(handler), error_code{}));
}

// Closes the TCP layer under TLS directly, skipping the TLS closing exchange, which would again
// wait for the peer.
template <class Handler>
void async_teardown(beast::role_type, beast::ssl_stream<PeerStream>& stream, Handler&& handler) {
  CloseAtOnce(beast::get_lowest_layer(stream));
  asio::post(stream.get_executor(), beast::bind_front_handler(std::forward<Handler>(handler), error_code{}));
}

// Hides the stream type so that Core can hold a plain or a TLS session alike. The client calls
// these methods only through posts to the I/O thread.
class SessionBase : public std::enable_shared_from_this<SessionBase> {
 public:
  virtual ~SessionBase() = default;
  virtual void Start() = 0;
  virtual void Send(std::vector<Frame> frames) = 0;
  virtual void Close() = 0;    // politely; the disconnect note follows
  virtual void Abandon() = 0;  // at once and silently
};

struct SessionSettings {
  Address address;
  std::string target;
  std::chrono::milliseconds connectTimeout, closeTimeout;
  std::string nsp;
  nlohmann::json auth;
};

// Each asynchronous handler holds a shared pointer to the session, so it lives until its last
// handler has run, even after Core lets go. The flags mark progress: ready_ once the upgrade is
// done, joined_ once the framing reports the connect packet, closing_ once our close has begun,
// ended_ once nothing more may be reported.
template <typename Stream>
class Session : public SessionBase {
 public:
  Session(asio::io_context& io, std::optional<asio::ssl::context> tls, SessionSettings settings, Framing& framing,
          Notify notify)
      : io_(io),
        tls_(std::move(tls)),
        ws_(MakeStream(io, tls_)),
        resolver_(io),
        silence_(io),
        deadline_(io),
        settings_(std::move(settings)),
        address_(settings_.address),
        framing_(framing),
        notify_(std::move(notify)) {}

  void Start() override {
    // The framing object belongs to the client and serves one session after another, so whatever
    // the previous connection left in it has to go first.
    framing_.Reset(settings_.nsp, settings_.auth);
    auto self = Self();
    // One limit over every stage of the attempt; the join's answer ends it.
    deadline_.expires_after(settings_.connectTimeout);
    deadline_.async_wait([self](error_code ec) {
      // ec is set when the timer was cancelled or given a new expiry. The flags cover an expiry
      // that was already queued when the join or the end came.
      if (ec || self->ended_ || self->joined_) return;
      self->Fail("transport error", "could not connect to " + self->address_.host + ":" + self->address_.port +
                                        " within " + std::to_string(self->settings_.connectTimeout.count()) +
                                        " ms: no answer to the " + self->stage_);
    });
    stage_ = "name lookup";
    resolver_.async_resolve(address_.host, address_.port, [self](error_code ec, tcp::resolver::results_type r) {
      if (self->ended_) return;
      if (ec) return self->Fail("transport error", "could not resolve " + self->address_.host + ": " + ec.message());
      self->stage_ = "TCP connect";
      self->Lowest().async_connect(r, [self](error_code ec2, const tcp::endpoint&) { self->OnConnected(ec2); });
    });
  }

  void Send(std::vector<Frame> frames) override {
    if (ended_) return;
    // Frames handed over before the upgrade is done wait in the outbox; the handshake handler
    // starts writing them.
    for (auto& f : frames) outbox_.push_back(std::move(f));
    if (ready_) Write();
  }

  void Close() override {
    if (ended_ || closeWanted_) return;
    // Before the upgrade there is no web socket to say goodbye on, so the attempt simply ends,
    // without an error note.
    if (!ready_) return Fail("io client disconnect", "");
    std::vector<Frame> bye;
    framing_.EncodeDisconnect(bye);
    Send(std::move(bye));
    closeWanted_ = true;
    // The close handshake has its own limit: a peer that neither reads nor answers cannot hold it up.
    auto self = Self();
    // Setting a new expiry cancels the connect limit if it is still pending; its handler then sees
    // an error code and returns.
    deadline_.expires_after(settings_.closeTimeout);
    deadline_.async_wait([self](error_code ec) {
      if (!ec) self->Fail("io client disconnect", "");
    });
    // With a write under way, the write handler calls CloseNow once the outbox is empty, so the
    // goodbye packet leaves before the close frame.
    if (!writing_) CloseNow();
  }

  void Abandon() override {
    // Clearing the callback first is what makes this silent. ended_ then turns the handlers of the
    // cancelled operations into plain returns.
    notify_ = nullptr;
    ended_ = true;
    Shut();
  }

 private:
  static constexpr bool kTls = !std::is_same_v<Stream, PeerStream>;
  using Socket = ws::stream<Stream>;

  static Socket MakeStream(asio::io_context& io, std::optional<asio::ssl::context>& tls) {
    // The branch not taken is discarded at compile time, which is needed because a plain stream
    // cannot be built from a TLS context.
    if constexpr (kTls) return Socket(io, *tls);
    else return Socket(io);
  }
  std::shared_ptr<Session> Self() { return std::static_pointer_cast<Session>(shared_from_this()); }
  beast::tcp_stream& Lowest() { return beast::get_lowest_layer(ws_); }

  void OnConnected(error_code ec) {
    if (ended_) return;
    if (ec) return Fail("transport error", "could not connect to " + address_.host + ":" + address_.port + ": " + ec.message());
    auto self = Self();
    if constexpr (kTls) {
      stage_ = "TLS handshake";
      SSL* ssl = ws_.next_layer().native_handle();
      // Names the host in the TLS greeting (SNI), so a server with several sites can pick the
      // right certificate.
      SSL_set_tlsext_host_name(ssl, address_.host.c_str());
      // verify_peer alone checks the certificate chain; this also requires the certificate to be
      // issued for this host. Length 0 means the name is zero-terminated.
      X509_VERIFY_PARAM_set1_host(SSL_get0_param(ssl), address_.host.c_str(), 0);
      ws_.next_layer().async_handshake(asio::ssl::stream_base::client, [self](error_code e) {
        if (self->ended_) return;
        if (e) return self->Fail("transport error", "TLS handshake with " + self->address_.host + " failed: " + e.message());
        self->Handshake();
      });
    } else {
      Handshake();
    }
  }

  void Handshake() {
    stage_ = "web socket upgrade";
    // The attempt's deadline bounds the upgrade; once open, Beast's handshake limit is the close's.
    SetHandshakeLimit(ws::stream_base::none());
    // Caps one incoming message at 16 MiB (16777216 bytes). A larger one fails the read, which
    // OnRead reports as a protocol error.
    ws_.read_message_max(16 * 1024 * 1024);
    auto self = Self();
    ws_.async_handshake(address_.host, settings_.target, [self](error_code ec) {
      if (self->ended_) return;
      if (ec) return self->Fail("transport error", "web socket handshake failed: " + ec.message());
      self->stage_ = "open and join packets";
      self->SetHandshakeLimit(self->settings_.closeTimeout);
      // Set before the outbox is looked at; from here on Send writes directly. Beast allows one
      // read and one write to be pending together.
      self->ready_ = true;
      self->Read();
      if (!self->outbox_.empty()) self->Write();
    });
  }

  // Setting the option replaces all three values at once, so idle time-out and keep-alive pings
  // are switched off on every call; silence is watched by Watch instead.
  void SetHandshakeLimit(std::chrono::steady_clock::duration limit) {
    ws::stream_base::timeout limits{};
    limits.handshake_timeout = limit;
    limits.idle_timeout = ws::stream_base::none();
    limits.keep_alive_pings = false;
    ws_.set_option(limits);
  }

  void Read() {
    auto self = Self();
    ws_.async_read(buffer_, [self](error_code ec, size_t) { self->OnRead(ec); });
  }

  // Handles one read and starts the next only at the end, so there is never more than one read
  // pending. Each failure path returns without a new read, which ends the loop.
  void OnRead(error_code ec) {
    if (ended_) return;
    if (ec && closing_) return Fail("io client disconnect", "");  // the read ends with our own close
    if (ec == ws::error::closed) {
      const ws::close_reason& why = ws_.reason();
      std::string error;
      // A normal close, or one without a code, ends with just the disconnect note. Code 1001, say,
      // first gives an error note "... with code 1001" plus the server's reason if there is one.
      if (why.code != ws::close_code::normal && why.code != ws::close_code::none)
        error = "web socket closed by the server with code " + std::to_string(why.code) +
                (why.reason.empty() ? "" : ": " + std::string(why.reason.c_str()));
      return Fail("transport close", error);
    }
    // Beast's web socket errors share one category, so this separates a peer breaking the protocol
    // from a network failure, handled next.
    if (ec && ec.category() == ws::make_error_code(ws::error::closed).category())
      return Fail("transport error", "web socket protocol error from the server: " + ec.message());
    if (ec) return Fail("transport close", ec == asio::error::eof ? "" : "connection lost: " + ec.message());
    Frame frame{ws_.got_binary(), beast::buffers_to_string(buffer_.data())};
    // The buffer gathers across reads. Without this, the next message would be appended to the one
    // just copied out.
    buffer_.consume(buffer_.size());
    Framing::Output out;
    framing_.OnFrame(frame, out);
    if (!out.replies.empty()) Send(std::move(out.replies));
    for (auto& p : out.packets) {
      if (p.kind == Packet::Kind::Connect) {
        joined_ = true;
        // The join ends the connect limit. Otherwise the timer would stay pending until its
        // expiry.
        deadline_.cancel();
        Tell({Note::Kind::Connected, {}, {}});
      } else if (p.kind == Packet::Kind::Disconnect) {
        // Returning here drops any packets left in this batch; after Fail nothing more could be
        // told.
        return Fail("io server disconnect", "");
      } else if (p.kind == Packet::Kind::ConnectError) {
        return Fail("io server disconnect", "connection refused by the server: " + p.payloadText);
      } else {
        Tell({Note::Kind::Packet, {}, std::move(p)});
      }
    }
    // Checked after the loop, so packets decoded ahead of the fault still reach the main thread
    // before the disconnect.
    if (!out.error.empty()) return Fail("parse error", out.error);
    if (out.closed) return Fail("transport close", "");
    Watch();
    Read();
  }

  // A connection silent for longer than the framing allows counts as lost.
  void Watch() {
    auto limit = framing_.SilenceLimit();
    // Zero means the framing has no limit to apply, as with the Socket.IO framing's initial value.
    if (limit.count() <= 0) return;
    // Each handled frame moves the expiry on, which cancels the previous wait; that handler gets
    // an error code and does nothing.
    silence_.expires_after(limit);
    auto self = Self();
    silence_.async_wait([self](error_code ec) {
      if (!ec && !self->ended_) self->Fail("ping timeout", "");
    });
  }

  void Write() {
    // Beast permits a single pending write, so later frames stay queued and the handler below
    // carries on with them.
    if (writing_ || outbox_.empty() || ended_) return;
    writing_ = true;
    // Text or binary is a setting of the stream, not of the write call, so it has to be set anew
    // for each frame.
    ws_.binary(outbox_.front().binary);
    auto self = Self();
    // Beast reads straight from the frame's memory, so the frame stays at the front until the
    // handler pops it. A push_back on a deque leaves references to existing elements valid.
    ws_.async_write(asio::buffer(outbox_.front().data), [self](error_code ec, size_t) {
      self->writing_ = false;
      if (self->ended_) return;
      if (ec) return self->Fail("transport error", "could not send: " + ec.message());
      self->outbox_.pop_front();
      if (!self->outbox_.empty()) return self->Write();
      if (self->closeWanted_) self->CloseNow();
    });
  }

  void CloseNow() {
    if (closing_) return;
    closing_ = true;
    auto self = Self();
    // The result is ignored: answered or not, the close ends with the same reason. If the close
    // limit fired first, ended_ makes this call a no-op.
    ws_.async_close(ws::close_code::normal, [self](error_code) { self->Fail("io client disconnect", ""); });
  }

  void Tell(Note note) {
    if (notify_) notify_(std::move(note));
  }

  // Every attempt and every connection ends here once: an error note when there is one, then the disconnect.
  void Fail(const std::string& reason, const std::string& error) {
    if (ended_) return;
    // Set before anything else, so neither a nested call nor the handlers cancelled by Shut can
    // report a second end.
    ended_ = true;
    if (!error.empty()) Tell({Note::Kind::Error, error, {}});
    Tell({Note::Kind::Disconnected, reason, {}});
    notify_ = nullptr;
    Shut();
  }

  // Cancelled operations still run their handlers later, with an error code; those see ended_ and
  // return, and the last one releases the session.
  void Shut() {
    resolver_.cancel();
    silence_.cancel();
    deadline_.cancel();
    error_code ec;
    Lowest().socket().shutdown(tcp::socket::shutdown_both, ec);
    Lowest().close();
  }

  asio::io_context& io_;
  // Declared before ws_ because members are initialised in declaration order and MakeStream
  // dereferences this context. Empty for a plain connection.
  std::optional<asio::ssl::context> tls_;
  Socket ws_;
  tcp::resolver resolver_;
  asio::steady_timer silence_, deadline_;
  beast::flat_buffer buffer_;
  std::deque<Frame> outbox_;
  SessionSettings settings_;
  // Refers into this object's own settings_, which must therefore stay declared above it; the
  // constructor's argument has been moved from by then.
  const Address& address_;
  Framing& framing_;
  Notify notify_;
  std::string stage_;
  bool ready_ = false, joined_ = false, writing_ = false, closeWanted_ = false, closing_ = false, ended_ = false;
};

}  // namespace

struct Client::Core : std::enable_shared_from_this<Core> {
  std::unique_ptr<Framing> framing;  // the I/O thread's; declared first so the sessions go before it
  asio::io_context io;
  // Keeps io.run() from returning while no session has work pending, so the thread survives the
  // gaps between connections.
  std::optional<asio::executor_work_guard<asio::io_context::executor_type>> work;
  std::thread thread;

  // Main thread.
  std::shared_ptr<SessionBase> session;
  // Raised by each Connect. A note carries the number it was born with, so one from a replaced
  // session no longer matches.
  uint64_t generation = 0;
  bool open = false;
  std::function<void()> onConnect;
  std::function<void(const std::string&)> onDisconnect, onError;
  std::unordered_map<std::string, std::function<void(const Packet&)>> events;
  std::unordered_map<int64_t, AckHandler> acks;
  std::unordered_set<int64_t> unanswered;  // the server's events that asked for an acknowledgement
  int64_t nextAck = 0;

  void Stop() {
    if (!thread.joinable()) return;
    if (session) asio::post(io, [s = session] { s->Abandon(); });
    session.reset();
    work.reset();
    io.stop();
    // Once the join returns, nothing runs on the I/O thread any more, so Core and the framing can
    // be destroyed.
    thread.join();
  }

  void Deliver(uint64_t gen, Note note) {
    if (gen != generation) return;
    switch (note.kind) {
      case Note::Kind::Connected:
        open = true;
        // Runs a copy, here and for the other handlers, because a handler may replace itself
        // through OnConnect or On while it is running.
        if (auto h = onConnect) h();
        break;
      case Note::Kind::Error:
        if (auto h = onError) h(note.text);
        break;
      case Note::Kind::Disconnected:
        open = false;
        acks.clear();
        unanswered.clear();
        // Open flag, acknowledgements and session are cleared before the handler runs, so it can
        // call Connect at once from a clean state. Pending acknowledgement handlers are dropped
        // without being called.
        session.reset();
        if (auto h = onDisconnect) h(note.text);
        break;
      case Note::Kind::Packet: {
        const Packet& p = note.packet;
        if (p.kind == Packet::Kind::Ack) {
          auto it = acks.find(p.id);
          if (it == acks.end()) return;
          // Taken out of the map before the call, since the handler may Emit and change the map. A
          // second answer with the same id finds nothing and is ignored.
          AckHandler h = std::move(it->second);
          acks.erase(it);
          if (h) h(p);
        }
        if (p.kind != Packet::Kind::Event) return;
        // A negative id means the server wants no answer. Inserted before the handler runs, so the
        // handler can call Ack right away.
        if (p.id >= 0) unanswered.insert(p.id);
        if (auto it = events.find(p.event); it != events.end()) {
          auto h = it->second;
          h(p);
        }
        break;
      }
    }
  }
};

Client::Client(std::unique_ptr<Framing> framing) : core_(std::make_shared<Core>()) {
  core_->framing = framing ? std::move(framing) : std::make_unique<SocketIoFraming>();
  net::MainThreadQueue::Ready();
  // The guard must exist before the thread starts, or run() would find no work and return at once.
  core_->work.emplace(core_->io.get_executor());
  // A plain pointer is enough: the destructor joins the thread through Stop before the client
  // gives up its Core.
  core_->thread = std::thread([core = core_.get()] { core->io.run(); });
}

Client::~Client() { core_->Stop(); }

void Client::Connect(const std::string& url, ConnectOptions options) {
  Core& c = *core_;
  // Posted ahead of the new session's Start, because both sessions use the same framing object.
  if (c.session) asio::post(c.io, [s = c.session] { s->Abandon(); });
  c.session.reset();
  c.open = false;
  c.acks.clear();
  c.unanswered.clear();
  uint64_t gen = ++c.generation;
  std::weak_ptr<Core> weak = core_;
  Notify notify = [weak, gen](Note note) {
    net::MainThreadQueue::Post([weak, gen, note = std::move(note)]() mutable {
      // The weak pointer lets a queued note outlive the client harmlessly. While a note is
      // delivered, the locked pointer keeps Core alive, so a handler may destroy the client.
      if (auto core = weak.lock()) core->Deliver(gen, std::move(note));
    });
  };
  Address address;
  std::string error;
  if (!ParseAddress(url, address, error)) {
    Debug::LogError(error);
    // A refused address is reported through the same queue as a failed connection, so callers
    // handle one sequence: error, then disconnect.
    notify({Note::Kind::Error, error, {}});
    notify({Note::Kind::Disconnected, "transport error", {}});
    return;
  }
  std::string target = c.framing->HandshakeTarget(address.path, options.query);
  SessionSettings settings{std::move(address), std::move(target), options.connectTimeout, options.closeTimeout,
                           options.nsp, options.auth};
  if (settings.address.tls) {
    asio::ssl::context tls(asio::ssl::context::tls_client);
    tls.set_default_verify_paths();
    tls.set_verify_mode(asio::ssl::verify_peer);
    for (const auto& pem : options.authorities) {
      error_code ec;
      tls.load_verify_file(pem, ec);
      // A file that cannot be loaded is logged and skipped; the attempt goes on with the system's
      // authorities and the files that did load.
      if (ec) Debug::LogError("web socket certificate authority refused: " + pem + ": " + ec.message());
    }
    c.session = std::make_shared<Session<beast::ssl_stream<PeerStream>>>(c.io, std::move(tls), std::move(settings),
                                                                        *c.framing, notify);
  } else {
    c.session = std::make_shared<Session<PeerStream>>(c.io, std::nullopt, std::move(settings), *c.framing, notify);
  }
  asio::post(c.io, [s = c.session] { s->Start(); });
}

void Client::Close() {
  if (core_->session) asio::post(core_->io, [s = core_->session] { s->Close(); });
}

bool Client::IsOpen() const { return core_->open; }

void Client::OnConnect(std::function<void()> handler) { core_->onConnect = std::move(handler); }
void Client::OnDisconnect(std::function<void(const std::string&)> handler) { core_->onDisconnect = std::move(handler); }
void Client::OnError(std::function<void(const std::string&)> handler) { core_->onError = std::move(handler); }
void Client::On(const std::string& event, std::function<void(const Packet&)> handler) {
  core_->events[event] = std::move(handler);
}

bool Client::Ack(const Packet& event, std::vector<Arg> args) {
  Core& c = *core_;
  // erase returns how many ids it removed, so an event with id 7 can be answered once and a second
  // Ack returns false. It comes last in the condition, so a refusal for another reason leaves the
  // id in place.
  if (!c.open || !c.session || event.kind != Packet::Kind::Event || !c.unanswered.erase(event.id)) return false;
  Framing* framing = c.framing.get();
  asio::post(c.io, [s = c.session, framing, id = event.id, args = std::move(args)] {
    std::vector<Frame> frames;
    framing->EncodeAck(id, args, frames);
    s->Send(std::move(frames));
  });
  return true;
}

bool Client::Emit(const std::string& event, std::vector<Arg> args, AckHandler onAck) {
  Core& c = *core_;
  if (!c.open || !c.session) return false;
  int64_t id = -1;
  if (onAck) {
    // Ids start at 0 and continue across reconnects, so an id is not reused for a later
    // connection; -1 marks an event that wants no answer.
    id = c.nextAck++;
    // Registered before the frames are posted, so the handler is in place however quickly the
    // answer comes.
    c.acks.emplace(id, std::move(onAck));
  }
  Framing* framing = c.framing.get();
  asio::post(c.io, [s = c.session, framing, event, args = std::move(args), id] {
    std::vector<Frame> frames;
    framing->EncodeEvent(event, args, id, frames);
    s->Send(std::move(frames));
  });
  // True means the event was handed to the I/O thread, not that it was sent; a later failure shows
  // up as an error and a disconnect.
  return true;
}

}  // namespace engine::websocket
