// The test socket server: asynchronous Beast on one thread; packets read and written with the engine's framing.
#include "support/LoopbackSocketServer.h"

#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/ssl.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/ssl.hpp>
#include <boost/beast/http.hpp>
#include <boost/beast/websocket.hpp>
#include <deque>
#include <map>
#include <mutex>
#include <set>
#include <thread>

#include "engine/platform/net/SocketIoFraming.h"

namespace engine::testing {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace ws = beast::websocket;
using tcp = asio::ip::tcp;
using error_code = boost::system::error_code;
using websocket::Frame;
using websocket::Packet;
using websocket::SocketIoFraming;

namespace {
// Runs a Socket.IO server on one io_context thread: each accepted socket becomes a connection that
// goes through an optional TLS handshake, the HTTP upgrade and the open packet, then reads frames
// until it ends. Incoming events are recorded and, when a test has set an answer for them,
// acknowledged. Connections and their set belong to the server thread, so calls from a test are
// posted to it, while the records and scripted answers are shared under the mutex. This base lets
// plain and TLS connections live in one set.
class ConnectionBase {
 public:
  virtual ~ConnectionBase() = default;
  virtual void Start() = 0;
  virtual void Send(std::vector<Frame> frames) = 0;
  virtual void Close() = 0;
  virtual void Drop() = 0;
};
}  // namespace

struct LoopbackSocketServer::Impl {
  Options options;
  asio::io_context io;
  tcp::acceptor acceptor{io};
  std::thread thread;
  uint16_t port = 0;
  std::optional<asio::ssl::context> tls;
  std::set<std::shared_ptr<ConnectionBase>> open;  // the server thread's

  mutable std::mutex mutex;  // guards what tests read and script
  std::map<std::string, Answer> answers;
  std::vector<std::string> handshakes, texts;
  std::vector<Packet> received, joins;
  int openCount = 0;

  void Accept();
};

namespace {

// One client, over a plain or a TLS stream. Its methods run on the server thread, so its own
// fields need no lock.
template <typename Stream>
class Connection : public ConnectionBase, public std::enable_shared_from_this<Connection<Stream>> {
 public:
  static constexpr bool kTls = !std::is_same_v<Stream, tcp::socket>;
  Connection(LoopbackSocketServer::Impl& server, tcp::socket socket) : server_(server), ws_(Make(server, std::move(socket))) {}

  void Start() override {
    // Each completion handler holds such a reference, so the object outlives its pending
    // operations even after End has taken it out of the open set.
    auto self = this->shared_from_this();
    if constexpr (kTls) {
      ws_.next_layer().async_handshake(asio::ssl::stream_base::server, [self](error_code ec) {
        if (ec) return self->End();
        self->Upgrade();
      });
    } else {
      Upgrade();
    }
  }

  void Upgrade() {
    auto self = this->shared_from_this();
    // The upgrade request is read here rather than by the WebSocket accept, so that its target,
    // path and query, can be recorded first.
    beast::http::async_read(ws_.next_layer(), buffer_, request_, [self](error_code ec, size_t) {
      if (ec) return self->End();
      {
        std::lock_guard lock(self->server_.mutex);
        self->server_.handshakes.emplace_back(self->request_.target());
      }
      self->ws_.async_accept(self->request_, [self](error_code ec2) {
        if (ec2) return self->End();
        {
          std::lock_guard lock(self->server_.mutex);
          ++self->server_.openCount;
        }
        // Tells End that this connection was added to openCount; one that failed before this point
        // must not lower it.
        self->counted_ = true;
        auto& o = self->server_.options;
        // The Engine.IO open packet: type "0" followed by the session's settings, with the ping
        // times taken from the options.
        self->Send({{false, "0{\"sid\":\"loopback\",\"upgrades\":[],\"pingInterval\":" + std::to_string(o.pingIntervalMs) +
                                ",\"pingTimeout\":" + std::to_string(o.pingTimeoutMs) + ",\"maxPayload\":1000000}"}});
        self->Read();
      });
    });
  }

  // Queues the frames behind those still waiting, which keeps their order, and starts writing if
  // no write is under way.
  void Send(std::vector<Frame> frames) override {
    for (auto& f : frames) outbox_.push_back(std::move(f));
    Write();
  }

  // Goes through the WebSocket closing handshake and ends the connection whether or not that
  // succeeds.
  void Close() override {
    auto self = this->shared_from_this();
    ws_.async_close(ws::close_code::normal, [self](error_code) { self->End(); });
  }

  // Cuts the TCP connection with no close frame. Operations still pending then complete with an
  // error and call End again, which does nothing the second time.
  void Drop() override {
    error_code ec;
    beast::get_lowest_layer(ws_).shutdown(tcp::socket::shutdown_both, ec);
    beast::get_lowest_layer(ws_).close(ec);
    End();
  }

 private:
  static ws::stream<Stream> Make(LoopbackSocketServer::Impl& server, tcp::socket socket) {
    if constexpr (kTls) return ws::stream<Stream>(std::move(socket), *server.tls);
    else return ws::stream<Stream>(std::move(socket));
  }

  void Read() {
    auto self = this->shared_from_this();
    ws_.async_read(in_, [self](error_code ec, size_t) {
      if (ec) return self->End();
      std::string data = beast::buffers_to_string(self->in_.data());
      // async_read appends to the buffer, so without this the next message would arrive with this
      // one in front of it.
      self->in_.consume(self->in_.size());
      self->OnFrame({self->ws_.got_binary(), std::move(data)});
      self->Read();
    });
  }

  void OnFrame(Frame frame) {
    if (frame.binary) {
      // A binary frame only means something as an attachment of a packet announced before it; a
      // stray one is ignored.
      if (!pending_) return;
      pending_->attachments.push_back(std::move(frame.data));
      if (pending_->attachments.size() == pending_->expectedAttachments) {
        // pending_ is emptied before the packet is handled, so the next binary frame cannot be
        // added to a finished packet. With two attachments expected, this happens at the second
        // frame.
        Packet p = std::move(*pending_);
        pending_.reset();
        OnPacket(std::move(p));
      }
      return;
    }
    {
      std::lock_guard lock(server_.mutex);
      server_.texts.push_back(frame.data);
    }
    // Only Engine.IO messages, type "4", carry a Socket.IO packet: of "42["hi"]" the parser sees
    // "2["hi"]". Other texts, such as pings and pongs, stay in the record and get no further.
    if (frame.data.rfind("4", 0) != 0) return;
    std::string error;
    auto packet = SocketIoFraming::ParsePacket(std::string_view(frame.data).substr(1), error);
    if (!packet) return;
    if (packet->kind == Packet::Kind::Connect) {
      // The root namespace is left out of the reply and another is followed by a comma: joining
      // "/chat" is answered with "40/chat,{...}", or "44/chat,{...}" when refused.
      std::string nsp = packet->nsp == "/" ? "" : packet->nsp + ",";
      {
        std::lock_guard lock(server_.mutex);
        server_.joins.push_back(*packet);
      }
      Send({{false, server_.options.refuseConnect ? "44" + nsp + "{\"message\":\"refused\"}"
                                                  : "40" + nsp + "{\"sid\":\"nsp-loopback\"}"}});
    } else if ((packet->kind == Packet::Kind::Event || packet->kind == Packet::Kind::Ack) &&
               packet->expectedAttachments > 0) {
      // Held back until its attachments have come in as binary frames; OnFrame then passes it on
      // complete.
      pending_ = std::move(packet);
    } else if (packet->kind == Packet::Kind::Event || packet->kind == Packet::Kind::Ack) {
      OnPacket(std::move(*packet));
    }
  }

  // Records the packet and sends the scripted answer, if there is one. The answer is copied under
  // the lock and called outside it, so it may itself read the server's records.
  void OnPacket(Packet p) {
    LoopbackSocketServer::Answer answer;
    {
      std::lock_guard lock(server_.mutex);
      server_.received.push_back(p);
      auto it = server_.answers.find(p.event);
      if (it != server_.answers.end()) answer = it->second;
    }
    // Only an event that carries an id asks for an acknowledgement; acks from the client are
    // recorded and end here.
    if (!answer || p.id < 0 || p.kind != Packet::Kind::Event) return;
    auto args = answer(p);
    if (!args) return;
    std::vector<Frame> frames;
    // Packet type 3 is a Socket.IO ack, and repeating the event's id lets the client match it to
    // its call.
    SocketIoFraming::EncodePacket(3, p.id, *args, frames, p.nsp);  // answered in the namespace asked
    Send(std::move(frames));
  }

  // A WebSocket stream allows one write at a time, so writing_ holds back the next until this one
  // completes. The front frame stays in the queue meanwhile, since the write reads from its
  // memory; appending to a deque does not move it.
  void Write() {
    if (writing_ || outbox_.empty()) return;
    writing_ = true;
    ws_.binary(outbox_.front().binary);
    auto self = this->shared_from_this();
    ws_.async_write(asio::buffer(outbox_.front().data), [self](error_code ec, size_t) {
      self->writing_ = false;
      if (ec) return self->End();
      self->outbox_.pop_front();
      self->Write();
    });
  }

  // May be called by several failing operations in turn; ended_ makes sure the count is lowered
  // and the connection removed only once.
  void End() {
    if (ended_) return;
    ended_ = true;
    if (counted_) {
      std::lock_guard lock(server_.mutex);
      --server_.openCount;
    }
    server_.open.erase(this->shared_from_this());
  }

  LoopbackSocketServer::Impl& server_;
  ws::stream<Stream> ws_;
  beast::flat_buffer buffer_, in_;
  beast::http::request<beast::http::string_body> request_;
  std::deque<Frame> outbox_;
  std::optional<Packet> pending_;
  bool writing_ = false, ended_ = false, counted_ = false;
};

}  // namespace

void LoopbackSocketServer::Impl::Accept() {
  acceptor.async_accept([this](error_code ec, tcp::socket socket) {
    // Accept is not called again after an error, so closing the acceptor ends the chain and leaves
    // the loop with nothing to accept.
    if (ec) return;
    std::shared_ptr<ConnectionBase> c;
    if (tls) c = std::make_shared<Connection<beast::ssl_stream<tcp::socket>>>(*this, std::move(socket));
    else c = std::make_shared<Connection<tcp::socket>>(*this, std::move(socket));
    open.insert(c);
    c->Start();
    Accept();
  });
}

LoopbackSocketServer::LoopbackSocketServer(Options options) : impl_(std::make_shared<Impl>()) {
  impl_->options = options;
  if (!options.certPem.empty()) {
    impl_->tls.emplace(asio::ssl::context::tls_server);
    impl_->tls->use_certificate_chain_file(options.certPem);
    impl_->tls->use_private_key_file(options.keyPem, asio::ssl::context::pem);
  }
  tcp::endpoint endpoint(asio::ip::make_address("127.0.0.1"), 0);
  impl_->acceptor.open(endpoint.protocol());
  impl_->acceptor.bind(endpoint);
  impl_->acceptor.listen();
  impl_->port = impl_->acceptor.local_endpoint().port();
  // Accepting is set up before the thread starts, because run() returns at once when it finds no
  // work.
  impl_->Accept();
  impl_->thread = std::thread([impl = impl_.get()] { impl->io.run(); });
}

LoopbackSocketServer::~LoopbackSocketServer() {
  asio::post(impl_->io, [impl = impl_.get()] {
    error_code ec;
    impl->acceptor.close(ec);
    // Drop removes the connection from the set through End, so the loop goes over a copy; erasing
    // from the set being walked would invalidate the iterator.
    auto open = impl->open;
    for (auto& c : open) c->Drop();
  });
  impl_->thread.join();  // the loop ends once nothing is left to do
}

uint16_t LoopbackSocketServer::port() const { return impl_->port; }
std::string LoopbackSocketServer::Url(const std::string& path) const {
  return (impl_->tls ? "wss://127.0.0.1:" : "ws://127.0.0.1:") + std::to_string(impl_->port) + path;
}

void LoopbackSocketServer::OnEvent(const std::string& event, Answer answer) {
  std::lock_guard lock(impl_->mutex);
  // Holds for packets handled from now on and replaces an earlier answer for the same event.
  impl_->answers[event] = std::move(answer);
}

std::vector<std::string> LoopbackSocketServer::Handshakes() const {
  std::lock_guard lock(impl_->mutex);
  return impl_->handshakes;
}
std::vector<Packet> LoopbackSocketServer::Received() const {
  std::lock_guard lock(impl_->mutex);
  // Holds events and acks, those with attachments only once complete; namespace joins are kept
  // apart in Joins().
  return impl_->received;
}
std::vector<Packet> LoopbackSocketServer::Joins() const {
  std::lock_guard lock(impl_->mutex);
  return impl_->joins;
}
std::vector<std::string> LoopbackSocketServer::TextFrames() const {
  std::lock_guard lock(impl_->mutex);
  return impl_->texts;
}
int LoopbackSocketServer::openConnections() const {
  std::lock_guard lock(impl_->mutex);
  // Counts connections whose upgrade has completed and which have not ended yet.
  return impl_->openCount;
}

void LoopbackSocketServer::Emit(const std::string& event, std::vector<websocket::Arg> args, int64_t id,
                                const std::string& nsp) {
  std::vector<Frame> frames;
  // The event's name travels as the first argument: "hi" with the argument 1 is sent as ["hi",1].
  args.insert(args.begin(), websocket::Arg(event));
  SocketIoFraming::EncodePacket(2, id, args, frames, nsp);
  Send(std::move(frames));
}

// Returns before anything is sent. Each connection open when the server thread gets to it receives
// its own copy of the frames.
void LoopbackSocketServer::Send(std::vector<Frame> frames) {
  asio::post(impl_->io, [impl = impl_.get(), frames = std::move(frames)] {
    auto open = impl->open;
    for (auto& c : open) c->Send(frames);
  });
}

void LoopbackSocketServer::Close() {
  asio::post(impl_->io, [impl = impl_.get()] {
    auto open = impl->open;
    for (auto& c : open) c->Close();
  });
}

// Only posts the work, so openConnections() may still count the connections just after this
// returns.
void LoopbackSocketServer::Drop() {
  asio::post(impl_->io, [impl = impl_.get()] {
    auto open = impl->open;
    for (auto& c : open) c->Drop();
  });
}

}  // namespace engine::testing
