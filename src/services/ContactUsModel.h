// The support conversation without its window: listing the conversation the server keeps, and sending the
// player's message stamped with the account, device and progress facts the support service reads.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "framework/core/Manager.h"
#include "network/proto/user_complain.pb.h"

class ContactUsModel : public Framework::Manager<ContactUsModel> {
 public:
  using UserComplainMessage = QuenlowSDK::Network::API::Protocol::UserComplainMessage;
  static constexpr size_t kMaxMessageLength = 2000;

  // One shown entry, first at the top.
  struct Entry {
    bool fromPlayer = false;  // COMPLAIN; else the service's REPLY
    std::string message;
    uint64_t createdAt = 0;  // ms since 1970-01-01 00:00 UTC
  };
  enum class SendCheck { Ok, Empty, TooLong, OutsideBasicPlane, NotText };

  // The number of match-3 levels passed, given by the start-up; 0 without one.
  static inline std::function<uint32_t()> PassedLevels;

  // Lists the conversation (each time the window opens); Changed follows a reply, then `done` gets true;
  // a failed listing keeps the shown conversation and gives false.
  void Refresh(std::function<void(bool)> done = nullptr);
  // Sends the typed text unless Check refuses it (then nothing goes out and `done` gets false at once).
  // On success the sent copy joins the end of the shown conversation without listing again.
  void Send(const std::string& text, std::function<void(bool)> done);
  static SendCheck Check(const std::string& text);
  // What the text field keeps of typed or pasted text: characters outside the basic plane (emoji) and
  // broken UTF-8 are dropped, and the rest is cut after kMaxMessageLength characters.
  static std::string Typed(const std::string& text);
  // The message the game sends for the text, stamped as the server expects.
  static UserComplainMessage Stamp(const std::string& text);
  // The conversation as shown: COMPLAIN and REPLY entries only, in the server's order.
  void TakeConversation(const QuenlowSDK::Network::API::Protocol::SListUserComplainMessage& reply);

  const std::vector<Entry>& Conversation() const { return entries_; }
  bool Sending() const { return sending_; }
  engine::Event<> Changed;

 private:
  static Entry Shown(const UserComplainMessage& m);
  std::vector<Entry> entries_;
  bool sending_ = false;
};
