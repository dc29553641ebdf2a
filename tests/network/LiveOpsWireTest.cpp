// The live-operations messages and the envelopes on the wire: golden bytes, the same bytes read as either
// of a pair, enumeration numbers and fields the reader does not know kept, a repeated map key, and the
// envelope's oneof.
#include <gtest/gtest.h>

#include <fmt/format.h>

#include "network/Envelope.h"
#include "network/proto/abtest_api.pb.h"
#include "network/proto/activity.pb.h"
#include "network/proto/ad_mediation.pb.h"
#include "network/proto/bundle_activity.pb.h"
#include "network/proto/leaderboard_api.pb.h"
#include "network/proto/remote_config.pb.h"
#include "network/proto/shop.pb.h"

namespace {

using namespace QuenlowSDK::Network::API::Protocol;

std::string Hex(const std::string& bytes) {
  std::string out;
  for (unsigned char c : bytes) out += fmt::format("{}{:02X}", out.empty() ? "" : " ", c);
  return out;
}
std::string Bytes(std::initializer_list<int> list) {
  std::string out;
  for (int b : list) out += static_cast<char>(b);
  return out;
}

TEST(LiveOpsWireTest, GoldenBytes) {
  CGetResBundles bundles;
  bundles.set_platform(PLATFORM_GOOGLE);
  bundles.set_version(1);
  CGetResActivities activities;
  activities.set_platform(PLATFORM_GOOGLE);
  // The schema marks the field deprecated, but it is on the wire and the game still fills it.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
  activities.set_version(1);
#pragma GCC diagnostic pop
  ShopSaleConfig ended;
  ended.set_manual_end(true);
  ShopSaleConfig negative;
  negative.set_shop_sale_data2(-1);
  CGetShopConfig shop;
  shop.set_platform(PLATFORM_GOOGLE);
  LeaderboardQueryItem emptyUpdate;
  emptyUpdate.mutable_update_data();
  LeaderboardData zeroText;
  zeroText.set_score("0");
  LeaderboardEntry zeroNumber;
  zeroNumber.set_score(0);
  ActivityTime early;
  early.set_start_time(-1);
  CQuitMultipleLeaderboards quit;
  quit.add_leaderboard_type_list("a");
  quit.add_leaderboard_type_list("b");
  (*quit.mutable_assign_leaderboard_ids())["a"] = "a-7";
  SGetSegmentationConfig negativeCode;
  negativeCode.set_campaign_type_code(-2);

  struct Case {
    const char* what;
    const google::protobuf::Message& message;
    const char* hex;
  };
  const Case cases[] = {
      {"bundle request", bundles, "08 03 10 01"},
      {"activity request without types or days", activities, "08 03 10 01"},
      {"new bundle request", CGetResBundles(), ""},
      {"new activity request", CGetResActivities(), ""},
      {"test-group request without extras", CGetABTestConfig(), ""},
      {"ad mediation reply with an empty json", SGetAdMediationConfigs(), ""},
      {"default board listing", CListLeaderboard(), ""},
      {"sale ended by hand", ended, "48 01"},
      {"negative sale parameter", negative, "28 FF FF FF FF FF FF FF FF FF 01"},
      {"shop request, version 0", shop, "08 03"},
      {"query with an empty update", emptyUpdate, "2A 00"},
      {"score text \"0\"", zeroText, "12 01 30"},
      {"score number 0", zeroNumber, ""},
      {"signed activity time", early, "10 FF FF FF FF FF FF FF FF FF 01"},
      {"quit: two types then one pair", quit, "0A 01 61 0A 01 62 12 08 0A 01 61 12 03 61 2D 37"},
      {"negative campaign code", negativeCode, "20 FE FF FF FF FF FF FF FF FF 01"},
  };
  for (const auto& c : cases) EXPECT_EQ(Hex(c.message.SerializeAsString()), c.hex) << c.what;

  CGetNewResBundles again;
  ASSERT_TRUE(again.ParseFromString(Bytes({0x08, 0x03, 0x10, 0x01})));
  EXPECT_EQ(again.platform(), PLATFORM_GOOGLE);
  EXPECT_EQ(again.version(), 1u);
}

TEST(LiveOpsWireTest, NumbersAndFieldsTheReaderDoesNotKnowAreKept) {
  // ABTestItem {status 9}: an enumeration number past the last name.
  ABTestItem item;
  ASSERT_TRUE(item.ParseFromString(Bytes({0x50, 0x09})));
  EXPECT_EQ(static_cast<int>(item.status()), 9);
  EXPECT_EQ(Hex(item.SerializeAsString()), "50 09");
  // BundleActivity with a field 5, which it does not define; SUpdateMultipleLeaderboards with a field 3.
  const std::string bundle = Bytes({0x0A, 0x01, 0x62, 0x42, 0x01, 0x75, 0x28, 0x07});
  BundleActivity activity;
  ASSERT_TRUE(activity.ParseFromString(bundle));
  EXPECT_EQ(activity.bundle_id(), "b");
  EXPECT_EQ(activity.img_url(), "u");
  EXPECT_EQ(activity.SerializeAsString(), bundle);
  SUpdateMultipleLeaderboards empty;
  ASSERT_TRUE(empty.ParseFromString(""));
  ASSERT_TRUE(empty.ParseFromString(Bytes({0x18, 0x2A})));
  EXPECT_EQ(Hex(empty.SerializeAsString()), "18 2A");
  // The same content under the two layouts: the image address moves from field 8 to 9.
  BundleResActivity res;
  res.add_resource_path("x");
  res.add_resource_path("y");
  res.set_img_url("u");
  EXPECT_EQ(Hex(res.SerializeAsString()), "42 01 78 42 01 79 4A 01 75");
}

TEST(LiveOpsWireTest, ARepeatedMapKeyKeepsTheLastValue) {
  // SGetABTestConfig {abtest_config: [{k: {group a}}, {k: {group b}}]}
  SGetABTestConfig tests;
  ASSERT_TRUE(tests.ParseFromString(Bytes({0x0A, 0x08, 0x0A, 0x01, 0x6B, 0x12, 0x03, 0x0A, 0x01, 0x61,  //
                                           0x0A, 0x08, 0x0A, 0x01, 0x6B, 0x12, 0x03, 0x0A, 0x01, 0x62})));
  ASSERT_EQ(tests.abtest_config_size(), 1);
  EXPECT_EQ(tests.abtest_config().at("k").group(), "b");
  // SGetSegmentationConfig {group_id_data: [{config_ad: 1}, {config_ad: 3}]}
  SGetSegmentationConfig segments;
  std::string entry1 = Bytes({0x12, 0x0D, 0x0A, 0x09}) + "config_ad" + Bytes({0x10, 0x01});
  std::string entry3 = Bytes({0x12, 0x0D, 0x0A, 0x09}) + "config_ad" + Bytes({0x10, 0x03});
  ASSERT_TRUE(segments.ParseFromString(entry1 + entry3));
  EXPECT_EQ(segments.group_id_data().at("config_ad"), 3u);
  // An empty reply holds an empty map, not a missing one.
  SGetABTestConfig none;
  ASSERT_TRUE(none.ParseFromString(""));
  EXPECT_TRUE(none.abtest_config().empty());
}

TEST(LiveOpsWireTest, EnvelopesHoldOneMemberAndALaterCaseReplacesTheEarlier) {
  Request beat;
  beat.mutable_c_heart_beat();
  EXPECT_EQ(Hex(beat.SerializeAsString()), "82 04 00");

  // Members past 13 take two-byte tags.
  Request coupon;
  coupon.mutable_c_claim_coupon();
  EXPECT_EQ(Hex(coupon.SerializeAsString()), "C2 03 00");
  Request payment;
  payment.mutable_c_prepare_payment();
  EXPECT_EQ(Hex(payment.SerializeAsString()), "C2 01 00");

  Request login;
  login.mutable_c_login();
  EXPECT_EQ(Hex(login.SerializeAsString()), "42 00");
  login.mutable_c_get_profile();
  EXPECT_EQ(login.payload_case(), Request::kCGetProfile);
  EXPECT_EQ(static_cast<int>(login.payload_case()), 16);
  EXPECT_FALSE(login.has_c_login());
  login.clear_payload();
  EXPECT_EQ(login.payload_case(), Request::PAYLOAD_NOT_SET);

  Response expired;
  expired.set_errno(TOKEN_EXPIRE_ERROR);
  EXPECT_EQ(Hex(expired.SerializeAsString()), "08 10");
  EXPECT_EQ(QuenlowSDK::Network::API::ResponseErrno(expired), TOKEN_EXPIRE_ERROR);
  EXPECT_EQ(Response().SerializeAsString(), "");

  // Member 8 twice merges; member 8 then 9 holds 9.
  Response merged;
  const std::string first = Bytes({0x42, 0x02, 0x08, 0x07});       // s_login {player_id 7}
  const std::string second = Bytes({0x42, 0x03, 0x12, 0x01, 0x74});  // s_login {token "t"}
  ASSERT_TRUE(merged.ParseFromString(first + second));
  EXPECT_EQ(merged.s_login().player_id(), 7u);
  EXPECT_EQ(merged.s_login().token(), "t");
  Response replaced;
  ASSERT_TRUE(replaced.ParseFromString(first + Bytes({0x4A, 0x03, 0x0A, 0x01, 0x66})));
  EXPECT_EQ(replaced.payload_case(), Response::kSBindFacebook);
  EXPECT_FALSE(replaced.has_s_login());
  // Errors first, then the held member.
  Response both;
  both.mutable_s_get_activities();
  both.set_errmsg("m");
  EXPECT_EQ(Hex(both.SerializeAsString()), "12 01 6D A2 04 00");
}

}  // namespace
