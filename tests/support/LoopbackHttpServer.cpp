// The test HTTP server: Beast parses requests; answers are written by hand so that faults can cut them anywhere.
#include "support/LoopbackHttpServer.h"

#include <linux/sockios.h>
#include <sys/ioctl.h>
#include <sys/socket.h>

#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/ssl.hpp>
#include <boost/asio/write.hpp>
#include <boost/beast/core/flat_buffer.hpp>
#include <boost/beast/http.hpp>
#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <set>
#include <strings.h>
#include <thread>

namespace engine::testing {

namespace asio = boost::asio;
namespace beast = boost::beast;
using tcp = asio::ip::tcp;

// Serves HTTP with blocking sockets: one thread accepts, and each connection gets its own thread
// that reads requests, records them, finds the handler for the path and writes its reply. Those
// threads share the routes, the requests seen, the open sockets and the stop flag with the test,
// all under one mutex. The destructor sets the flag, shuts the sockets down and joins the threads,
// which gets them out of blocking reads, writes and delays. Header names are compared without
// regard to case.
std::string HttpSeen::Header(std::string_view name) const {
  for (const auto& [n, v] : headers)
    if (n.size() == name.size() && strncasecmp(n.data(), name.data(), n.size()) == 0) return v;
  return {};
}

struct LoopbackHttpServer::Impl {
  asio::io_context io;
  tcp::acceptor acceptor{io};
  std::optional<asio::ssl::context> tls;
  uint16_t port = 0;
  mutable std::mutex mutex;
  std::condition_variable stopped;
  bool stopping = false;
  std::map<std::string, Handler> routes;
  std::vector<HttpSeen> seen;
  std::set<int> openSockets;
  std::vector<std::thread> threads;
  std::thread acceptThread;
  int connections = 0;

  // Waits for the delay or the stop, whichever comes first; false when stopping.
  bool Wait(std::chrono::milliseconds delay) {
    // wait_for returns the predicate's value, so a spurious wake-up does not cut the delay short,
    // and a stop that came before the call ends it at once.
    std::unique_lock lock(mutex);
    return !stopped.wait_for(lock, delay, [this] { return stopping; });
  }

  void Accept() {
    for (;;) {
      tcp::socket socket(io);
      boost::system::error_code ec;
      acceptor.accept(socket, ec);
      std::lock_guard lock(mutex);
      // Checked under the lock that the destructor holds while it sets the flag: a connection is
      // either in openSockets by then and gets shut down, or it is dropped here and no thread is
      // added for it.
      if (stopping) return;
      if (ec) continue;
      ++connections;
      openSockets.insert(socket.native_handle());
      threads.emplace_back([this, s = std::move(socket)]() mutable { Serve(std::move(s)); });
    }
  }

  void Serve(tcp::socket socket) {
    if (!tls) {
      Exchange(socket, socket);
    } else {
      asio::ssl::stream<tcp::socket&> stream(socket, *tls);
      boost::system::error_code ec;
      stream.handshake(asio::ssl::stream_base::server, ec);
      if (!ec) Exchange(stream, socket);
    }
    Forget(socket);
  }

  template <typename Stream>
  void Exchange(Stream& stream, tcp::socket& socket) {
    // Kept across requests, because a read may already have taken in the first bytes of the next
    // one.
    beast::flat_buffer buffer;
    for (;;) {
      beast::http::request_parser<beast::http::string_body> parser;
      // A body above 64 MiB makes the read fail, which ends the connection without an answer.
      parser.body_limit(64 * 1024 * 1024);
      boost::system::error_code ec;
      beast::http::read(stream, buffer, parser, ec);
      if (ec) break;
      auto& req = parser.get();
      HttpSeen request;
      request.method = std::string(req.method_string());
      request.target = std::string(req.target());
      for (const auto& field : req) request.headers.emplace_back(field.name_string(), field.value());
      request.body = req.body();
      // Routes match without the query: "/a?x=1" looks up "/a", while the recorded target keeps
      // the whole text. With no '?' find gives npos and substr takes everything.
      std::string path = request.target.substr(0, request.target.find('?'));
      // The handler is copied under the lock and called after it is released, so it may block, or
      // call Route or Seen, without a deadlock.
      Handler handler;
      {
        std::lock_guard lock(mutex);
        seen.push_back(request);
        auto it = routes.find(path);
        if (it != routes.end()) handler = it->second;
      }
      HttpReply reply = handler ? handler(request) : HttpReply{404, {}, "no route " + path};
      if (reply.delayMs > 0 && !Wait(std::chrono::milliseconds(reply.delayMs))) break;
      if (reply.fault == HttpReply::Fault::NeverAnswer) {
        Wait(std::chrono::hours(1));
        break;
      }
      if (reply.fault == HttpReply::Fault::Drop) break;
      // The connection serves another request only when the reply went out whole and the client
      // asked to keep it alive.
      if (!Answer(stream, socket, reply, request.method == "HEAD") || !req.keep_alive()) break;
    }
  }

  // Writes the two replies that take time, Endless and Drip. The result is false in both cases, so
  // the connection closes afterwards; for Endless that close is the only end the body has.
  template <typename Stream>
  bool Stream_(Stream& stream, const HttpReply& reply) {
    const bool endless = reply.fault == HttpReply::Fault::Endless;
    std::string text = "HTTP/1.1 " + std::to_string(reply.status) + " OK\r\n";
    for (const auto& [n, v] : reply.headers) text += n + ": " + v + "\r\n";
    text += endless ? std::string("Connection: close\r\n")
                    : "Content-Length: " + std::to_string(reply.body.size()) + "\r\n";
    text += "\r\n";
    boost::system::error_code ec;
    asio::write(stream, asio::buffer(text), ec);
    if (endless) {
      // Only a failed write ends the loop below, when the peer has gone or the destructor has shut
      // the socket down.
      const std::string piece = reply.body.empty() ? std::string(64 * 1024, 'e') : reply.body;
      while (!ec) asio::write(stream, asio::buffer(piece), ec);
      return false;
    }
    // The wait comes before each byte, so a body of 20 bytes takes about a second; a stop ends it
    // early.
    for (char c : reply.body) {
      if (ec || !Wait(std::chrono::milliseconds(50))) break;
      asio::write(stream, asio::buffer(&c, 1), ec);
    }
    return false;
  }

  template <typename Stream>
  bool Answer(Stream& stream, tcp::socket& socket, const HttpReply& reply, bool head) {
    if (reply.fault == HttpReply::Fault::Endless || reply.fault == HttpReply::Fault::Drip) return Stream_(stream, reply);
    std::string text = "HTTP/1.1 " + std::to_string(reply.status) + " " +
                       std::string(beast::http::obsolete_reason(static_cast<beast::http::status>(reply.status))) +
                       "\r\n";
    // A route that gives its own Content-Length, in whatever case, has it sent as it is, even if
    // it does not match the body.
    bool hasLength = false;
    for (const auto& [n, v] : reply.headers) {
      text += n + ": " + v + "\r\n";
      hasLength = hasLength || strcasecmp(n.c_str(), "Content-Length") == 0;
    }
    if (!hasLength) text += "Content-Length: " + std::to_string(reply.body.size()) + "\r\n";
    text += "\r\n";
    // The length announced above stays that of the whole body: with 10 bytes, the header says 10
    // and 5 are sent. A HEAD request gets the headers alone.
    bool cut = reply.fault == HttpReply::Fault::CutBody || reply.fault == HttpReply::Fault::ResetMidBody;
    if (!head) text += cut ? reply.body.substr(0, reply.body.size() / 2) : reply.body;
    boost::system::error_code ec;
    asio::write(stream, asio::buffer(text), ec);
    if (ec) return false;
    if (reply.fault == HttpReply::Fault::ResetMidBody) {
      // The half body has left before the reset overtakes it: the peer has acknowledged every byte sent, however
      // busy the machine (what the peer holds unread stays readable after the reset).
      int unacknowledged = 1;
      // Polls about once a millisecond, so it gives up after some 30 seconds if the peer never
      // acknowledges.
      for (int i = 0; i < 30000 && ioctl(socket.native_handle(), SIOCOUTQ, &unacknowledged) == 0 && unacknowledged > 0; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
      // Lingering for zero seconds makes the close in Forget send a reset instead of an orderly
      // end.
      socket.set_option(asio::socket_base::linger(true, 0), ec);
    }
    return !cut;
  }

  // The descriptor leaves the set before it is closed; the system may give a closed number to
  // another socket, which the destructor would then shut down by mistake.
  void Forget(tcp::socket& socket) {
    {
      std::lock_guard lock(mutex);
      openSockets.erase(socket.native_handle());
    }
    boost::system::error_code ec;
    socket.close(ec);
  }
};

LoopbackHttpServer::LoopbackHttpServer(std::optional<Tls> tls) : impl_(std::make_unique<Impl>()) {
  if (tls) {
    impl_->tls.emplace(asio::ssl::context::tls_server);
    impl_->tls->use_certificate_chain_file(tls->certPem);
    impl_->tls->use_private_key_file(tls->keyPem, asio::ssl::context::pem);
  }
  // Port 0 lets the system pick a free one, read back below once bound. The socket listens before
  // the thread starts, so a client can connect as soon as the constructor returns.
  tcp::endpoint endpoint(asio::ip::make_address("127.0.0.1"), 0);
  impl_->acceptor.open(endpoint.protocol());
  impl_->acceptor.bind(endpoint);
  impl_->acceptor.listen();
  impl_->port = impl_->acceptor.local_endpoint().port();
  impl_->acceptThread = std::thread([this] { impl_->Accept(); });
}

LoopbackHttpServer::~LoopbackHttpServer() {
  {
    std::lock_guard lock(impl_->mutex);
    impl_->stopping = true;
    // A shutdown wakes a thread blocked in accept or read on that socket; closing would not.
    ::shutdown(impl_->acceptor.native_handle(), SHUT_RDWR);
    for (int fd : impl_->openSockets) ::shutdown(fd, SHUT_RDWR);
  }
  impl_->stopped.notify_all();
  // The accept thread goes first, as it alone adds to `threads`; after that the list no longer
  // changes. The mutex must not be held here, because each connection's thread takes it in Forget
  // before it ends.
  impl_->acceptThread.join();
  for (auto& t : impl_->threads) t.join();
}

uint16_t LoopbackHttpServer::port() const { return impl_->port; }
std::string LoopbackHttpServer::Url(std::string_view path) const {
  return (impl_->tls ? "https://127.0.0.1:" : "http://127.0.0.1:") + std::to_string(impl_->port) + std::string(path);
}

void LoopbackHttpServer::Route(std::string path, HttpReply reply) {
  // The handler owns a copy of the reply and gives the same one to each request.
  Route(std::move(path), [reply](const HttpSeen&) { return reply; });
}
void LoopbackHttpServer::Route(std::string path, Handler handler) {
  std::lock_guard lock(impl_->mutex);
  // Replaces an earlier handler for the path; a request that has already fetched its copy still
  // gets the old answer.
  impl_->routes[std::move(path)] = std::move(handler);
}

std::vector<HttpSeen> LoopbackHttpServer::Seen() const {
  std::lock_guard lock(impl_->mutex);
  return impl_->seen;
}
int LoopbackHttpServer::connections() const {
  std::lock_guard lock(impl_->mutex);
  // Counts connections accepted since the start, closed ones and failed TLS handshakes included.
  return impl_->connections;
}

}  // namespace engine::testing
