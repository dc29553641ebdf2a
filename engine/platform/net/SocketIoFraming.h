// Engine.IO 4 / Socket.IO 5 framing over a web socket (web-socket transport only).
#pragma once
#include <optional>

#include "engine/platform/net/SocketFraming.h"

namespace engine::websocket {

class SocketIoFraming : public Framing {
 public:
  std::string HandshakeTarget(const std::string& path, const QueryList& query) const override;
  void Reset(const std::string& nsp, const nlohmann::json& auth) override;
  void OnFrame(const Frame& frame, Output& out) override;
  void EncodeEvent(const std::string& event, const std::vector<Arg>& args, int64_t ackId,
                   std::vector<Frame>& out) const override;
  void EncodeAck(int64_t ackId, const std::vector<Arg>& args, std::vector<Frame>& out) const override;
  void EncodeDisconnect(std::vector<Frame>& out) const override;
  std::chrono::milliseconds SilenceLimit() const override { return silenceLimit_; }

  // A Socket.IO packet (the text after the Engine.IO message type); nothing and a one-line error
  // naming what and where when it is malformed. Attachments are left for the caller to gather.
  static std::optional<Packet> ParsePacket(std::string_view text, std::string& error);
  // The text frame and binary frames of a packet of this type (2 event, 3 ack, binary forms chosen
  // by the arguments) to a namespace, as a peer writes them.
  static void EncodePacket(int type, int64_t id, const std::vector<Arg>& data, std::vector<Frame>& out,
                           const std::string& nsp = "/");

  static constexpr size_t kMaxAttachments = 64;
  // Lists and objects nested deeper than this refuse the packet.
  static constexpr size_t kMaxDepth = 32;
  // The ping times an open packet that names none stands for.
  static constexpr std::chrono::milliseconds kDefaultPingInterval{25000};
  static constexpr std::chrono::milliseconds kDefaultPingTimeout{20000};

 private:
  std::optional<Packet> pending_;  // a binary packet still waiting for attachments
  bool opened_ = false;            // the open packet has come
  std::string nsp_ = "/";
  nlohmann::json auth_;
  std::chrono::milliseconds silenceLimit_{0};
};

}  // namespace engine::websocket
