// The player-data messages on the wire: presence of empty messages, two-byte tags, enumerations at their
// default, the 64-bit range, and unknown fields written back after the known ones.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "network/proto/account.pb.h"
#include "network/proto/coupon.pb.h"
#include "network/proto/gift.pb.h"
#include "network/proto/helpers.pb.h"
#include "network/proto/mail.pb.h"
#include "network/proto/payment.pb.h"
#include "network/proto/personas_api.pb.h"
#include "network/proto/user_complain.pb.h"

namespace {

using namespace QuenlowSDK::Network::API::Protocol;

// Gives two upper-case digits per byte, parted by blanks, with no blank at either end: 0x7A
// becomes "7A" and empty input stays empty.
std::string Hex(const std::string& bytes) {
  static const char* digits = "0123456789ABCDEF";
  std::string out;
  // Read as unsigned, because a plain char above 0x7F may be negative and would then index before
  // the digit table.
  for (unsigned char c : bytes) {
    if (!out.empty()) out += ' ';
    out += digits[c >> 4];
    out += digits[c & 15];
  }
  return out;
}

// Each row builds one message and compares its full encoding. A tag is field number times 8 plus
// wire type, so 0A is field 1 with a length and 12 is field 2 with a length.
TEST(PlayerDataMessagesTest, GoldenBytes) {
  struct Case {
    const char* what;
    // A function and not a finished string, so each row can build its message in place with
    // several statements.
    std::function<std::string()> bytes;
    const char* hex;
  };
  const Case cases[] = {
      {"CSendGifts abc with GiftInfo", [] {
         CSendGifts m;
         m.add_target_facebook_ids("abc");
         // Calling the mutable accessor is enough to make the submessage present. It adds 12 00:
         // field 2, length 0.
         m.mutable_gift_info();
         return m.SerializeAsString();
       }, "0A 03 61 62 63 12 00"},
      {"CSendGifts abc without GiftInfo", [] {
         CSendGifts m;
         m.add_target_facebook_ids("abc");
         return m.SerializeAsString();
       }, "0A 03 61 62 63"},
      {"repeated ids keep order, duplicates and empties", [] {
         CClaimGifts m;
         // Each element is written with its own tag, the empty one too, as 0A 00. Dropping it
         // would shift the ids after it.
         for (const char* id : {"b", "", "b"}) m.add_gift_ids(id);
         return m.SerializeAsString();
       }, "0A 01 62 0A 00 0A 01 62"},
      {"SClaimCoupon with an empty Coupon", [] {
         SClaimCoupon m;
         m.mutable_coupon();
         return m.SerializeAsString();
       }, "0A 00"},
      {"SClaimCoupon without one", [] { return SClaimCoupon().SerializeAsString(); }, ""},
      {"a coupon reward of value 0 writes its type only", [] {
         // The value is never set, and a plain number at 0 is left off the wire.
         Coupon::Reward r;
         r.set_reward_type("x");
         return r.SerializeAsString();
       }, "0A 01 78"},
      {"REPLY", [] {
         UserComplainMessage m;
         // 18 is field 3 as a varint (3 * 8 + 0), and REPLY is number 1.
         m.set_message_type(UserComplainMessage::REPLY);
         return m.SerializeAsString();
       }, "18 01"},
      {"COMPLAIN writes no type", [] {
         UserComplainMessage m;
         // Setting the zero value explicitly leaves no trace, so a reader cannot tell it from a
         // type that was never set.
         m.set_message_type(UserComplainMessage::COMPLAIN);
         return m.SerializeAsString();
       }, ""},
      {"CSendUserComplainMessage with an empty message", [] {
         CSendUserComplainMessage m;
         m.mutable_message();
         return m.SerializeAsString();
       }, "0A 00"},
      {"CUploadFile with an empty File", [] {
         CUploadFile m;
         m.mutable_file();
         return m.SerializeAsString();
       }, "0A 00"},
      {"file_data of one zero byte is written", [] {
         File f;
         // Built by count, since a literal holding one zero byte would convert to an empty string.
         // A bytes field is skipped only when its length is 0, whatever it contains.
         f.set_file_data(std::string(1, '\0'));
         return f.SerializeAsString();
       }, "1A 01 00"},
      {"PlayerProperties tags of fields 1, 2, 15, 16, 24, 43", [] {
         // Field 15 with a length gives 15 * 8 + 2 = 122, or 7A, the last to fit one byte. Field
         // 16 gives 130, written 82 01; field 24 as a varint gives 192, C0 01; field 43 gives 344,
         // D8 02.
         PlayerProperties p;
         p.set_player_id("a");
         p.set_player_type(1);
         p.set_network_type("w");
         p.set_email("e");
         p.set_first_pay_date(1);
         p.set_max_level_id(1);
         return p.SerializeAsString();
       }, "0A 01 61 10 01 7A 01 77 82 01 01 65 C0 01 01 D8 02 01"},
      {"SGetPlayerProperties with empty properties", [] {
         SGetPlayerProperties m;
         m.mutable_player_properties();
         return m.SerializeAsString();
       }, "12 00"},
      {"a PREPARED payment writes no status", [] {
         Payment p;
         p.set_payment_id("p");
         p.set_status(Payment::PREPARED);
         return p.SerializeAsString();
       }, "0A 01 70"},
      {"an ANNOUNCEMENT mail in SENT writes neither", [] {
         Mail m;
         // Both enumerations have these names at number 0, so neither field is written.
         m.set_mail_type(Mail::ANNOUNCEMENT);
         m.set_mail_status(Mail::SENT);
         return m.SerializeAsString();
       }, ""},
      {"commands without fields", [] {
         // The six encodings are joined, so an empty result proves that each of them is empty.
         return CListMail().SerializeAsString() + CListUnfulfilledPayments().SerializeAsString() +
                CListGifts().SerializeAsString() + CGetPersonas().SerializeAsString() +
                CGetPlayerProperties().SerializeAsString() + CListUserComplainMessage().SerializeAsString();
       }, ""},
  };
  for (const auto& c : cases) EXPECT_EQ(Hex(c.bytes()), c.hex) << c.what;
}

TEST(PlayerDataMessagesTest, DecodingTellsPresenceAndKeepsUnknownFieldsAndNumbers) {
  // Presence of an empty message is kept apart from its absence.
  CSendGifts with, without;
  // The length is passed because the data ends in a zero byte, where a C string would stop. The
  // literal is split after \x03, or the escape would swallow the letters a, b and c as hex digits.
  ASSERT_TRUE(with.ParseFromString(std::string("\x0a\x03" "abc\x12\x00", 7)));
  ASSERT_TRUE(without.ParseFromString("\x0a\x03" "abc"));
  EXPECT_TRUE(with.has_gift_info());
  EXPECT_FALSE(without.has_gift_info());
  SGetPlayerProperties none;
  ASSERT_TRUE(none.ParseFromString(""));
  EXPECT_FALSE(none.has_player_properties());

  // Unknown numbers (a Gift's 2, a File's 2, a PlayerProperties' 50, a Personas' 30) come back after the known.
  struct Case {
    const char* what;
    // Points at one of the messages declared below, which must outlive the table.
    google::protobuf::Message* m;
    std::string in, out;
  };
  Gift gift;
  File file;
  PlayerProperties props;
  Personas personas;
  // In the Gift row, unknown field 2 comes first in the input, then field 1 and field 8 (40 = 8 *
  // 8). The output has 1 and 8 first and 2 last, its bytes unchanged.
  const Case cases[] = {
      {"Gift", &gift, std::string("\x12\x01x\x0a\x01g\x40\x01", 8), std::string("\x0a\x01g\x40\x01\x12\x01x", 8)},
      {"File", &file, std::string("\x12\x01x\x1a\x01" "d", 6), std::string("\x1a\x01" "d\x12\x01x", 6)},
      {"PlayerProperties", &props, std::string("\x90\x03\x05\x0a\x01p", 6), std::string("\x0a\x01p\x90\x03\x05", 6)},
      {"Personas", &personas, std::string("\xf0\x01\x07\x08\x01", 5), std::string("\x08\x01\xf0\x01\x07", 5)},
  };
  for (const auto& c : cases) {
    ASSERT_TRUE(c.m->ParseFromString(c.in)) << c.what;
    // New makes an empty message of the same concrete type and hands over ownership. Writing out
    // the copy checks that CopyFrom brings the unknown fields along as well.
    std::unique_ptr<google::protobuf::Message> copy(c.m->New());
    copy->CopyFrom(*c.m);
    EXPECT_EQ(Hex(copy->SerializeAsString()), Hex(c.out)) << c.what;
  }

  // A status or message type the schema does not name is kept as that number.
  Gift odd;
  ASSERT_TRUE(odd.ParseFromString("\x30\x09"));
  // 30 is field 6 as a varint; the 9 is written back and not reset to 0.
  EXPECT_EQ(Hex(odd.SerializeAsString()), "30 09");
  UserComplainMessage m;
  m.set_created_at(UINT64_MAX);
  // 2147483649, just beyond the signed 32-bit range, so a narrowing to that type on the way would
  // show.
  m.set_revenue_usd_cents((1ull << 31) + 1);
  UserComplainMessage back;
  ASSERT_TRUE(back.ParseFromString(m.SerializeAsString()));
  EXPECT_EQ(back.created_at(), UINT64_MAX);
  EXPECT_EQ(back.revenue_usd_cents(), (1ull << 31) + 1);
}

}  // namespace
