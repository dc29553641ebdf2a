// The support conversation's rules: list, check and stamp the player's message, send, append the sent copy.
#include "services/ContactUsModel.h"

#include "engine/core/Clock.h"
#include "framework/utils/CommonUtilsLog.h"
#include "network/APIManager.h"
#include "sdk/util/DebugUtil.h"
#include "sdk/platform/DeviceHelper.h"
#include "storage/CommonRecord.h"

namespace Protocol = QuenlowSDK::Network::API::Protocol;
using QuenlowSDK::Network::API::APIManager;
using QuenlowSDK::Network::API::ErrorCode;

// Anything but COMPLAIN counts as the service's side. That holds because TakeConversation lets
// only the two kinds through and Stamp marks the player's own messages COMPLAIN.
ContactUsModel::Entry ContactUsModel::Shown(const UserComplainMessage& m) {
  return Entry{m.message_type() == UserComplainMessage::COMPLAIN, m.message(), m.created_at()};
}

void ContactUsModel::TakeConversation(const Protocol::SListUserComplainMessage& reply) {
  // The reply replaces the list instead of adding to it, so a copy that Send appended locally
  // doesn't appear twice after the next listing.
  entries_.clear();
  for (const auto& m : reply.messages())
    if (m.message_type() == UserComplainMessage::COMPLAIN || m.message_type() == UserComplainMessage::REPLY)
      entries_.push_back(Shown(m));
  // Raised once, after the list is complete, so listeners never read a half-filled conversation.
  Changed.Invoke();
}

void ContactUsModel::Refresh(std::function<void(bool)> done) {
  engine::Ref<ContactUsModel> self(this);
  APIManager::Instance()->Send<Protocol::CListUserComplainMessage, Protocol::SListUserComplainMessage>(
      Protocol::CListUserComplainMessage(),
      [self, done](const Protocol::SListUserComplainMessage& reply) {
        // The model is touched only if the reference still holds, but `done` is called either way.
        if (self) self->TakeConversation(reply);
        if (done) done(true);
      },
      [done](ErrorCode code, const std::string& message, const Protocol::SListUserComplainMessage*) {
        if (done) done(false);
        QuenlowSDK::DebugUtil::LogError("ContactUs get messageList failed errno = {0} errmsg = {1}",
                                        QuenlowSDK::Network::API::ErrorCodeName(static_cast<int32_t>(code)), message);
      });
}

namespace {
// The length of the well-formed UTF-8 character at `i`, 0 when the bytes there are not one (overlong forms
// and surrogates are not text).
size_t CharAt(const std::string& text, size_t i) {
  // Plain char may be signed. Without the cast, bytes from 0x80 up could turn negative and the
  // shifts below would misjudge them.
  const auto c = static_cast<unsigned char>(text[i]);
  // The lead byte's high bits give the length: 0xC3 >> 5 is 0x6, so two bytes. A continuation byte
  // such as 0xA9 matches no case and gives 0.
  size_t len = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 0;
  // A character cut off by the end of the text is refused here, before the loop could read past
  // it.
  if (len == 0 || i + len > text.size()) return 0;
  uint32_t cp = len == 1 ? c : len == 2 ? c & 0x1F : len == 3 ? c & 0x0F : c & 0x07;
  for (size_t k = 1; k < len; ++k) {
    const auto d = static_cast<unsigned char>(text[i + k]);
    if ((d >> 6) != 0x2) return 0;
    // Each continuation byte adds six bits: for C3 A9 the lead leaves 3, and 3 << 6 | 0x29 gives
    // 0xE9.
    cp = cp << 6 | (d & 0x3F);
  }
  // The value must need the length it was written in: C0 80 decodes to 0, which fits one byte, so
  // it is refused.
  if ((len == 2 && cp < 0x80) || (len == 3 && cp < 0x800) || (len == 4 && cp < 0x10000) || cp > 0x10FFFF ||
      (cp >= 0xD800 && cp <= 0xDFFF))
    return 0;
  return len;
}
}  // namespace

std::string ContactUsModel::Typed(const std::string& text) {
  std::string out;
  size_t chars = 0;
  for (size_t i = 0; i < text.size() && chars < kMaxMessageLength;) {
    const size_t len = CharAt(text, i);
    if (len == 0) {
      // Skipping a single byte lets the scan pick up again at the next valid lead byte, so one
      // broken byte doesn't cost the text after it.
      ++i;
      continue;
    }
    // Four-byte characters are passed over without counting towards the limit: "a", an emoji and
    // "b" come out as "ab" with two counted. What remains can fail Check only as Empty.
    if (len < 4) {
      out.append(text, i, len);
      ++chars;
    }
    i += len;
  }
  return out;
}

// The first bad character decides, so a text that is both too long and holds an emoji answers
// OutsideBasicPlane. Length is counted in characters, not bytes: 2000 three-byte characters, 6000
// bytes, still pass.
ContactUsModel::SendCheck ContactUsModel::Check(const std::string& text) {
  size_t chars = 0;
  for (size_t i = 0; i < text.size();) {
    const size_t len = CharAt(text, i);
    if (len == 0) return SendCheck::NotText;
    if (len == 4) return SendCheck::OutsideBasicPlane;
    ++chars;
    i += len;
  }
  if (chars == 0) return SendCheck::Empty;
  if (chars > kMaxMessageLength) return SendCheck::TooLong;
  return SendCheck::Ok;
}

ContactUsModel::UserComplainMessage ContactUsModel::Stamp(const std::string& text) {
  using QuenlowSDK::DeviceHelper;
  UserComplainMessage m;
  m.set_message(text);
  m.set_message_type(UserComplainMessage::COMPLAIN);
  m.set_created_at(static_cast<uint64_t>(engine::WallClock::NowUtcMs()));
  // Without a common record the account fields stay unset and the message is still built.
  if (auto* common = QuenlowSDK::CommonRecord()) {
    m.set_player_id(common->PlayerId());
    const std::string email = common->Email().value_or("");
    // The Facebook address stands in when the account's own is absent or empty.
    m.set_email(!email.empty() ? email : common->FacebookEmail().value_or(""));
    m.set_revenue_usd_cents(common->RevenueUSDCents());
    m.set_res_version(common->ResVersion().value_or(""));
    m.set_native_version(common->NaviveVersion().value_or(""));
  }
  // Calling an empty std::function throws, hence the test.
  m.set_last_level(PassedLevels ? PassedLevels() : 0);
  m.set_device_type(DeviceHelper::GetDeviceType());
  m.set_device_model(DeviceHelper::GetDeviceModel());
  m.set_device_memory(std::to_string(DeviceHelper::GetTotalMemory()));
  m.set_network_type(QuenlowSDK::NetworkStatusName(DeviceHelper::GetNetworkStatus()));
  m.set_platform(Protocol::PLATFORM_GOOGLE);
  return m;
}

void ContactUsModel::Send(const std::string& text, std::function<void(bool)> done) {
  // One message at a time: a second call during a send gets false just as refused text does.
  // Sending() and Check tell the two apart.
  if (sending_ || Check(text) != SendCheck::Ok) {
    if (done) done(false);
    return;
  }
  Protocol::CSendUserComplainMessage request;
  *request.mutable_message() = Stamp(text);
  // The message's personal and device fields stay out of the log: only its size is said.
  CommonUtils::Log("contact us: sending a message of " + std::to_string(text.size()) + " bytes");
  // Set before the request is handed over, so a callback that ran at once would clear the flag
  // rather than have it set again afterwards.
  sending_ = true;
  engine::Ref<ContactUsModel> self(this);
  // Keeps the stamped message for the success callback, so the shown entry carries the same text
  // and creation time as the one sent.
  auto sent = std::make_shared<UserComplainMessage>(request.message());
  APIManager::Instance()->Send<Protocol::CSendUserComplainMessage, Protocol::SSendUserComplainMessage>(
      request,
      [self, sent, done](const Protocol::SSendUserComplainMessage&) {
        if (self) {
          // Cleared before Changed is raised, so a listener that reads Sending() already sees the
          // send as finished.
          self->sending_ = false;
          self->entries_.push_back(Shown(*sent));
          self->Changed.Invoke();
        }
        if (done) done(true);
      },
      [self, done](ErrorCode code, const std::string& message, const Protocol::SSendUserComplainMessage*) {
        QuenlowSDK::DebugUtil::LogError("ContactUs send message failed errno = {0} errmsg = {1}",
                                        QuenlowSDK::Network::API::ErrorCodeName(static_cast<int32_t>(code)), message);
        // A failure frees the model for another try and leaves the conversation as it was.
        if (self) self->sending_ = false;
        if (done) done(false);
      });
}
