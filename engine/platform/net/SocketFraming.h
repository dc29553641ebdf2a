// The message framing spoken over a web socket, behind one interface so that another revision can replace it.
#pragma once
#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

namespace engine::websocket {

using QueryList = std::vector<std::pair<std::string, std::string>>;

// One web-socket message.
struct Frame {
  bool binary = false;
  std::string data;
};

// An argument of an emitted event: a JSON value, or bytes that travel as a binary attachment.
struct Arg {
  // Any JSON value: text, numbers, booleans, null, lists, objects (arguments read as a list of values).
  template <typename T>
    requires(!std::is_same_v<std::remove_cvref_t<T>, Arg> && std::is_constructible_v<nlohmann::json, T>)
  Arg(T&& v) : value(std::forward<T>(v)) {}  // NOLINT(google-explicit-constructor)
  static Arg Binary(std::string bytes) {
    Arg a(nullptr);
    a.binary = true;
    a.bytes = std::move(bytes);
    return a;
  }
  nlohmann::json value;
  bool binary = false;
  std::string bytes;
};

// A received message of the protocol, with its binary attachments gathered.
struct Packet {
  enum class Kind { Connect, Disconnect, Event, Ack, ConnectError };
  Kind kind = Kind::Event;
  std::string nsp = "/";
  int64_t id = -1;           // the acknowledgement number; -1 when none
  std::string event;         // for an event
  nlohmann::json args = nlohmann::json::array();  // an event's arguments after its name; an ack's arguments
  std::vector<std::string> attachments;
  std::string payloadText;   // the data part as received
  size_t expectedAttachments = 0;

  size_t ArgCount() const { return args.is_array() ? args.size() : 0; }
  // A text argument as is, any other value as its JSON text; empty when missing.
  std::string ArgText(size_t i) const;
  // A boolean argument; false when missing or of another kind.
  bool ArgBool(size_t i) const;
  // The bytes of a binary argument; empty when the argument is missing or not binary.
  const std::string& ArgBinary(size_t i) const;
  // The bytes a value anywhere in the arguments stands for (a binary nested in lists or objects);
  // null when the value is no attachment's placeholder.
  const std::string* Binary(const nlohmann::json& value) const;
};

class Framing {
 public:
  virtual ~Framing() = default;

  // The handshake's request target for the path and the caller's query (in the caller's order).
  virtual std::string HandshakeTarget(const std::string& path, const QueryList& query) const = 0;
  // A new connection to a namespace starts, with the data its join carries (an object, or null for
  // none): drop what a previous one left half-read.
  virtual void Reset(const std::string& nsp, const nlohmann::json& auth) = 0;

  // What a received frame produced: frames to send back at once, complete packets, and a refusal.
  struct Output {
    std::vector<Frame> replies;
    std::vector<Packet> packets;
    std::string error;  // one line naming what was refused; the connection should then close
    bool closed = false;  // the peer said it closes
  };
  virtual void OnFrame(const Frame& frame, Output& out) = 0;

  // Frames of an event (with an acknowledgement number, or -1), of the answer to an event of the peer
  // that asked for one, and of a polite disconnect.
  virtual void EncodeEvent(const std::string& event, const std::vector<Arg>& args, int64_t ackId,
                           std::vector<Frame>& out) const = 0;
  virtual void EncodeAck(int64_t ackId, const std::vector<Arg>& args, std::vector<Frame>& out) const = 0;
  virtual void EncodeDisconnect(std::vector<Frame>& out) const = 0;

  // How long the connection may stay silent before it counts as lost; zero when unknown yet.
  virtual std::chrono::milliseconds SilenceLimit() const = 0;
};

}  // namespace engine::websocket
