// The analytics messages on the wire and in text: golden bytes, enumeration names, the game's event-name
// parse and item mapping, the forwarding rows and their services, error events and their limits.
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>

#include <fmt/format.h>

#include "analytics/BIManager.h"
#include "analytics/HalvoryBiReflection.h"
#include "analytics/ProtoNames.h"
#include "analytics/QLBI.h"
#include "storage/StorageManager.h"
#include "storage/StorageSubSystem.h"
#include "network/ProtoWire.h"
#include "network/proto/halvory_bi.pb.h"
#include "support/EngineTest.h"
#include "support/SdkLogCapture.h"

using namespace QuenlowSDK::Network::BI;
using halvory_bi::BiEventHalvory;

namespace {

// Writes two upper-case digits per byte with a blank between bytes, so the bytes 0x2A 0x00 read
// "2A 00" and no bytes at all give "".
std::string Hex(const std::string& bytes) {
  std::string out;
  // The loop variable is unsigned because a plain char may be signed, and a byte such as 0xFF
  // would then be formatted as a negative number.
  for (unsigned char c : bytes) out += fmt::format("{}{:02X}", out.empty() ? "" : " ", c);
  return out;
}

// What the analytics and attribution services were given (the attribution with the token its row holds).
struct Tracked {
  std::string eventName, info, token;
};
// Keeps the parameters as their dumped JSON, so a call without parameters compares as "{}".
struct RecordingAnalytics : IAnalyticsEventService {
  void TrackEvent(const std::string& eventName, const TrackParams& params) override {
    calls.push_back({eventName, params.dump(), ""});
  }
  std::vector<Tracked> calls;
};
struct RecordingAttribution : IAttributionEventService {
  void TrackEvent(const std::string& eventName, const std::string& info) override {
    // The token is not handed over with the call, so it is looked up again by event name. The
    // lookup result is dereferenced at once, which means this double can serve only names that
    // have a tracking row.
    calls.push_back({eventName, info, BIManager::Instance()->GetThirdPartyTrackingConfig(eventName)->adjustEventToken});
  }
  std::vector<Tracked> calls;
};

class AnalyticsWireTest : public engine::testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    // The SDK's lines go into the fixture's `log`, which the funnel test later counts line by
    // line.
    engine::testing::CaptureSdkLog(log);
  }
  BIManager* BI() { return BIManager::Instance(); }
  // The payload of the newest queued event, read as `T`.
  template <typename T>
  T Last() {
    // Serialized bytes do not say which message they hold, so the caller has to name the type that
    // was really queued. The queue must not be empty, since the newest event is taken with back().
    T message;
    EXPECT_TRUE(message.ParseFromString(BI()->QueueSnapshot().back().payload()));
    return message;
  }
};

TEST_F(AnalyticsWireTest, EnumerationValuesReadAsTheirCodeNames) {
  struct Case {
    const google::protobuf::EnumValueDescriptor* value;
    const char* name;
  };
  // Values are looked up by number, so the expected code name is the only spelling of each name
  // that the check relies on.
  const Case cases[] = {
      {BiEventCommon::CommonOpsEventType_descriptor()->FindValueByNumber(16), "Xmas20191"},
      {BiEventCommon::CommonGameEventType_descriptor()->FindValueByNumber(46), "CommonGameEventLaunchApp"},
      {BiEventCommon::CommonGameEventType_descriptor()->FindValueByNumber(50), "HttpRequestLag"},
      {BiEventCommon::CommonGameEventType_descriptor()->FindValueByNumber(1), "LoginStart"},
      {BiEventCommon::CommonMonetizationAdEventPlacement_descriptor()->FindValueByNumber(1),
       "MonetizationAdEventPlacementRMainScene"},
      {BiEventCommon::CommonMonetizationAdEventType_descriptor()->FindValueByNumber(3), "CommonMonetizationEventRewardVideoShouldNotDisplay"},
  };
  for (const auto& c : cases) EXPECT_EQ(EnumCodeName(c.value), c.name);

  // A number without an enumerator reads as its plain decimal text, negative ones included: 180
  // gives "180" and -3 gives "-3".
  const std::pair<int, const char*> games[] = {{133, "GameEventPassLv50"},
                                               {104, "GameEventFunnelRoom2Unlock"},
                                               {144, "GameEventMatchGameFaild"},
                                               {5, "GameEventFunnelGuide101010Show"},
                                               {175, "GameEventHvBpEntermain"},
                                               {180, "180"},  // named by nothing
                                               {-3, "-3"}};
  for (auto [number, name] : games) EXPECT_EQ(GameEventTypeName(static_cast<GameEventType>(number)), name);

  // A placement given as a value travels as its code name; flags as "True" and "False".
  BI()->SendCommonMonetizationAdEvent(BiEventCommon::COMMON_MONETIZATION_EVENT_REWARD_VIDEO_DISPLAY,
                                      BiEventCommon::MONETIZATION_AD_EVENT_PLACEMENT_R_MAIN_SCENE,
                                      BiEventCommon::COMMON_MONETIZATION_EVENT_REASON_AD_NONE);
  // The call took an enumeration value, but the message field is a text, so the name itself is
  // what ends up in the payload.
  EXPECT_EQ(Last<BiEventCommon>().common_monetization_ad_event().placement(), "MonetizationAdEventPlacementRMainScene");
  // Each focus or pause call queues its own event, so its check has to come before the next call
  // replaces the newest one.
  BI()->OnApplicationFocus(true);
  EXPECT_EQ(Last<BiEventCommon>().common_game_event().extras().at("focus"), "True");
  BI()->OnApplicationPause(false);
  EXPECT_EQ(Last<BiEventCommon>().common_game_event().extras().at("pause"), "False");
}

TEST_F(AnalyticsWireTest, DesignDataNamesParseIntoGameEventTypes) {
  struct Case {
    const char* text;
    bool found;
    int number;
  };
  // The first two rows differ only in case and give the same number. A text that does not parse
  // returns false and still writes 138 to the output.
  const Case cases[] = {{"GAME_EVENT_PASS_ROOM1", true, 118},
                        {"game_event_pass_room1", true, 118},
                        {"GAME_EVENT_FUNNEL_GUIDE_201012_SHOW", true, 15},
                        {"GAME_EVENT_PASS_ROOM9", false, 138},
                        {"", false, 138}};
  for (const auto& c : cases) {
    // The start value has number 0, which no row expects, so a parse that left the output
    // untouched would fail the number check below.
    GameEventType type = GameEventType::GameEventFunnelLaunchApp;
    EXPECT_EQ(QLBI::TryParseGameEventType(c.text, type), c.found) << c.text;
    EXPECT_EQ(static_cast<int>(type), c.number) << c.text;
  }
  EXPECT_TRUE(LogContains("parse bi GameEventType error: GAME_EVENT_PASS_ROOM9"));
}

TEST_F(AnalyticsWireTest, GameItemIdsMapToAnalyticsItems) {
  // The setter returns the source that was in place, which is held here and handed back on the
  // last line. This test uses no ASSERT, so that line is reached even when an expectation fails.
  auto game = QLBI::SetItemKindSource([](int32_t id) {
    return id == 50020 ? QLBI::ItemKind::TMTicket : id == 50014 ? QLBI::ItemKind::TMBooster : QLBI::ItemKind::Other;
  });
  const std::pair<int32_t, BiEventHalvory::Item> cases[] = {
      {50002, BiEventHalvory::ITEM_TM_TICKET}, {50020, BiEventHalvory::ITEM_TM_TICKET},
      {50014, BiEventHalvory::ITEM_TM_BOOST},  {50001, BiEventHalvory::ITEM_TM_CASH},
      {101, BiEventHalvory::ITEM_COIN},        {201, BiEventHalvory::ITEM_STAR},
      {302, BiEventHalvory::ITEM_ENERGY_INFINITE}, {10, BiEventHalvory::ITEM_PRE_LIGHTBALL_INFINITE},
      {11, BiEventHalvory::ITEM_NONE}};
  for (auto [id, item] : cases) EXPECT_EQ(QLBI::ItemID2BIItem(id), item) << id;
  // An id that maps to nothing gives ITEM_NONE and also leaves a line with the id.
  EXPECT_TRUE(LogContains("Unknown itemchange bi item 11"));
  QLBI::SetItemKindSource(std::move(game));
}

TEST_F(AnalyticsWireTest, GoldenBytes) {
  using QuenlowSDK::Network::API::ProtoWire;
  BiEventCommon::CommonMonetizationAdEvent ad;
  (*ad.mutable_extras())[""] = "";  // an entry of defaults is an empty record
  // 2A is field 5 with a length-delimited value (5 * 8 + 2 = 42), and 00 is the length: neither
  // the empty key nor the empty value is written.
  EXPECT_EQ(Hex(ProtoWire::Serialize(ad)), "2A 00");
  BiEventCommon::CommonMonetizationAdEvent read;
  ASSERT_TRUE(read.ParseFromString(ProtoWire::Serialize(ad)));
  // Reading the empty record back must still give one entry under the empty key, so leaving out
  // the defaults loses nothing.
  EXPECT_EQ(read.extras().count(""), 1u);
  ad.mutable_extras()->clear();
  (*ad.mutable_extras())["k"] = "";  // only the key
  // The record is 3 bytes long: 0A for the key (field 1), 01 for its length and 6B for "k". The
  // empty value is left out.
  EXPECT_EQ(Hex(ProtoWire::Serialize(ad)), "2A 03 0A 01 6B");
  // Inside an envelope's block too, and the sizes agree.
  BiEvent envelope;
  (*envelope.mutable_common()->mutable_user_groups())["m"] = "";
  envelope.mutable_common()->set_sequence(1);
  // The envelope's field 1 holds 9 bytes. CA 03 is the tag 458, field 57 as a record (57 * 8 + 2),
  // followed by its 3 bytes. E0 03 is the tag 480, field 60 as a number (60 * 8), with the value
  // 1. The 9 must count the shortened map entry, or a reader would lose its place.
  EXPECT_EQ(Hex(ProtoWire::Serialize(envelope)), "0A 09 CA 03 03 0A 01 6D E0 03 01");
  BiEventHalvory::LevelInfo level;
  level.set_pre_lightball(1);
  // 48 is field 9 as a number (9 * 8 = 72).
  EXPECT_EQ(Hex(level.SerializeAsString()), "48 01");
  BiEventHalvory::ItemChange change;
  change.set_amount(-1);
  // A negative number is sign-extended to 64 bits before it is written, so -1 takes ten bytes
  // after the tag: nine FF and a final 01.
  EXPECT_EQ(Hex(change.SerializeAsString()), "10 FF FF FF FF FF FF FF FF FF 01");
  EXPECT_EQ(Hex(BiEventCommon::CommonGameEvent().SerializeAsString()), "");

  // A game event of type 0 without texts: the (empty) snapshot, then the empty payload member.
  QLBI::SendGameEvent(GameEventType::GameEventFunnelLaunchApp);
  auto queued = BI()->QueueSnapshot().back();
  EXPECT_EQ(queued.payload_type(), "BiEventHalvory");
  EXPECT_FALSE(queued.has_common());  // given at send time
  // 0A and 5A are the tags of fields 1 and 11, each with length 0. A sub-message that is set is
  // written even when it is empty, while the type 0 inside it is a default and leaves no byte.
  EXPECT_EQ(Hex(queued.payload()), "0A 00 5A 00");
  // A balance of one coin writes tag 8 and the byte 1 in the snapshot.
  BiEventHalvory::Common snapshot;
  snapshot.set_coin(1);
  EXPECT_EQ(Hex(snapshot.SerializeAsString()), "08 01");
}

TEST_F(AnalyticsWireTest, MilestonesAndProductsAreForwardedByTheTrackingRows) {
  HalvoryBiReflection::Descriptor();
  HalvoryBiReflection::Descriptor();  // once per run
  auto analytics = std::make_shared<RecordingAnalytics>();
  auto attribution = std::make_shared<RecordingAttribution>();
  auto appEvents = std::make_shared<DesktopAppEventLog>();
  // The recording services have to be in place before the first event goes out, since forwarding
  // happens during the send and no frames are run here.
  BI()->SetTrackingServices(analytics, attribution, appEvents);

  QLBI::SendGameEvent(GameEventType::GameEventPassLv25);
  QLBI::SendGameEvent(GameEventType::GameEventGameBegin);  // looked up, no row
  ASSERT_EQ(analytics->calls.size(), 1u);
  EXPECT_EQ(analytics->calls[0].eventName, "GameEventPassLv25");
  EXPECT_EQ(analytics->calls[0].info, "{}");
  ASSERT_EQ(attribution->calls.size(), 1u);
  EXPECT_EQ(attribution->calls[0].eventName, "GameEventPassLv25");
  EXPECT_EQ(attribution->calls[0].info, "{}");
  // A milestone's token is passed on with its leading blank.
  const std::string token = BI()->GetThirdPartyTrackingConfig("GAME_EVENT_PASS_LV25")->adjustEventToken;
  // Seven characters are the blank and a token of six; the product tokens further down have six
  // and no blank.
  EXPECT_EQ(token.size(), 7u);
  EXPECT_EQ(token[0], ' ');
  EXPECT_EQ(attribution->calls[0].token, token);
  EXPECT_TRUE(appEvents->events.empty());

  analytics->calls.clear();
  attribution->calls.clear();
  // Both names belong to one product and share a token. Each reaches the attribution service, but
  // only the first reaches analytics, hence two calls there and one here.
  QLBI::DoThirdPartyEvt("com.quenlow.halvory.dailysale1");
  QLBI::DoThirdPartyEvt("PURCHASE_dailysale1_1_99");
  QLBI::DoThirdPartyEvt("RV_DIDREWARD_STAGE_1");  // no row: nothing, silently
  ASSERT_EQ(attribution->calls.size(), 2u);
  EXPECT_EQ(attribution->calls[0].token, attribution->calls[1].token);
  EXPECT_EQ(attribution->calls[0].token.size(), 6u);
  ASSERT_EQ(analytics->calls.size(), 1u);
  EXPECT_EQ(analytics->calls[0].eventName, "com.quenlow.halvory.dailysale1");
  // Lookups ignore underscores and case.
  EXPECT_NE(BI()->GetThirdPartyTrackingConfig("IapStepFulfill"), nullptr);
  EXPECT_NE(BI()->GetThirdPartyTrackingConfig("GameEventPassRoom1"), nullptr);
  // A name tracked by the game's wrapper is also an app event, without parameters; no row sends one.
  ASSERT_EQ(appEvents->events.size(), 3u);
  EXPECT_EQ(appEvents->events[2].eventName, "RV_DIDREWARD_STAGE_1");
  EXPECT_EQ(appEvents->events[2].params, "");
  // A name without a tracking row is an ordinary case and must not be logged as an error.
  EXPECT_EQ(CountLog(engine::LogType::Error), 0u);
}

TEST_F(AnalyticsWireTest, TrackingTokensAreReadAsTextsOnly) {
  // One entry of the wrong type is skipped with a line and the other two are kept, so a single bad
  // token does not cost the rest.
  auto tokens = HalvoryBiReflection::ReadTrackingTokens(
      nlohmann::json::parse(R"({"heart_beat": "ab12cd", "renew": 5, "GAME_EVENT_PASS_LV5": " x1y2z3"})"), "t.json");
  // The size is checked first because reading a map with [] adds a missing key.
  EXPECT_EQ(tokens.size(), 2u);
  EXPECT_EQ(tokens["GAME_EVENT_PASS_LV5"], " x1y2z3");
  EXPECT_TRUE(LogContains("t.json: the token of \"renew\" is not a text"));
  // A document that is not an object gives no tokens at all and a line of its own.
  EXPECT_TRUE(HalvoryBiReflection::ReadTrackingTokens(nlohmann::json::array(), "t.json").empty());
  EXPECT_TRUE(LogContains("t.json: not an object"));
}

TEST_F(AnalyticsWireTest, ErrorEventsAreLimitedPerWindowAndInnerExceptionsToFive) {
  // Aligned to the start of a window, so all twelve fall into one.
  clock->AdvanceMs(10000 - clock->NowUtcMs() % 10000);
  // Twelve steps of 800 ms make 9600 ms, less than the window of 10000, so the last send still
  // falls into the window of the first.
  for (int i = 0; i < 12; ++i) {
    BI()->SendException(std::runtime_error("boom " + std::to_string(i)), 0, "CGetProfile");
    clock->AdvanceMs(800);
  }
  EXPECT_EQ(BI()->QueueCount(), 11u);  // eleven against the limit's constant 10, as the rule reads
  EXPECT_EQ(Last<BiEventCommon>().error_event().protocol(), "CGetProfile");
  EXPECT_EQ(Last<BiEventCommon>().error_event().log_type(), "Exception");

  // Builds a chain of exceptions with `inner` levels below the outermost. raise(0) goes down to
  // the depth `inner`, throws there, and each level on the way back wraps what it caught, so inner
  // = 3 gives "level 0" around levels 1, 2 and 3.
  auto nested = [](int inner) -> std::exception_ptr {
    std::function<void(int)> raise = [&](int depth) {
      if (depth == inner) throw std::runtime_error("level " + std::to_string(depth));
      try {
        raise(depth + 1);
      } catch (...) {
        // This has to run inside the catch block, because it takes the exception being handled as
        // the nested one.
        std::throw_with_nested(std::runtime_error("level " + std::to_string(depth)));
      }
    };
    try {
      raise(0);
    } catch (...) {
      return std::current_exception();
    }
    return nullptr;
  };
  struct Case {
    int inner;
    size_t events;
  };
  // The outermost exception counts too: 3 inner ones give 4 events, and 6 inner ones would give 7
  // but stop at 5.
  for (auto c : {Case{3, 4}, Case{6, 5}}) {
    // A new window for each case, or events sent earlier would use up its limit.
    clock->AdvanceMs(10000);
    BI()->ClearQueue();
    try {
      // Caught by reference below, the exception keeps its full type and with it the link to its
      // nested ones.
      std::rethrow_exception(nested(c.inner));
    } catch (const std::exception& e) {
      BI()->SendException(e, 0, "");
    }
    EXPECT_EQ(BI()->QueueCount(), c.events) << c.inner;
  }
  // With a fresh window and an empty queue, the zero below can come only from the protocol name,
  // not from the limit.
  clock->AdvanceMs(10000);
  BI()->ClearQueue();
  // CSendEvents is the upload of the events themselves. Reporting its failure as an event would
  // give the next upload one more event to carry.
  BI()->SendException(std::runtime_error("while uploading"), 0, "CSendEvents");
  EXPECT_EQ(BI()->QueueCount(), 0u);
}

}  // namespace

namespace {
// The snapshot the queued events carry, with the ad sub-system set up or not.
QLBI::Snapshot ASnapshot(bool adInited) {
  // The values differ from one another, so a number copied into the wrong field of the event would
  // show.
  QLBI::Snapshot s;
  s.diamond = 120;
  s.energy = 4;
  s.star = 9;
  s.adInited = adInited;
  s.room = 0;  // no unlocked room
  s.passedLevelCount = 33;
  s.activeDayLocal = 2;
  s.infinityEnergy = true;
  return s;
}
}  // namespace

TEST_F(AnalyticsWireTest, AFunnelStepGoesOncePerSaveWithThePlayersProgress) {
  using QuenlowSDK::Storage::StorageManager;
  // The funnel step is remembered in the save, so the storage records have to exist before the
  // first step is sent.
  StorageManager::Instance()->Init(QuenlowSDK::Storage::StorageSubSystem::CreateTopLevelRecords());
  QLBI::SetSnapshotSource([] { return ASnapshot(false); });
  // The check is on the growth of the queue, which keeps it independent of anything queued before.
  const size_t before = BI()->QueueSnapshot().size();
  QLBI::SendFunnelGameEvent(GameEventType::GameEventFunnelRoom2Unlock);
  QLBI::SendFunnelGameEvent(GameEventType::GameEventFunnelRoom2Unlock);
  ASSERT_EQ(BI()->QueueSnapshot().size(), before + 1);
  auto event = Last<BiEventHalvory>();
  EXPECT_EQ(event.game_event().game_event_type(), BiEventHalvory::GameEventType(104));
  EXPECT_EQ(event.game_event().data1(), "");
  // The snapshot's diamond balance travels in the field named coin.
  EXPECT_EQ(event.common().coin(), 120u);
  EXPECT_EQ(event.common().star(), 9u);
  // The snapshot does hold 33 passed levels, but they are held back while adInited is false; the
  // same field reads 33 further down.
  EXPECT_EQ(event.common().passed_level_count(), 0u) << "before the ad sub-system is set up";
  size_t tries = 0, sends = 0;
  // Each comparison adds 0 or 1. The "Try Send" line is written on both calls, the "Send Funnel"
  // line only when an event really goes out.
  for (const auto& line : log) {
    tries += line.text == "Try Send Funnel Event GameEventFunnelRoom2Unlock";
    sends += line.text == "Send Funnel GameEventFunnelRoom2Unlock";
  }
  EXPECT_EQ(tries, 2u);
  EXPECT_EQ(sends, 1u);

  QLBI::SetSnapshotSource([] { return ASnapshot(true); });
  QLBI::SendDecorBI(2, 1, 7902601, "3", false);
  event = Last<BiEventHalvory>();
  EXPECT_EQ(event.decoration().feature(), "change_style");
  EXPECT_EQ(event.common().passed_level_count(), 33u);
  EXPECT_EQ(event.common().infinity_energy(), 1u);
}

TEST_F(AnalyticsWireTest, SdkEventsGetTheProgressAsTextsOnceTheAdSubSystemIsSetUp) {
  using QuenlowSDK::Storage::StorageManager;
  StorageManager::Instance()->Init(QuenlowSDK::Storage::StorageSubSystem::CreateTopLevelRecords());
  google::protobuf::Map<std::string, std::string> extras;
  QLBI::SetSnapshotSource([] { return ASnapshot(false); });
  QLBI::CommonExtraWriter(extras);
  // Before the ad sub-system is set up nothing is written, not even the balances.
  EXPECT_TRUE(extras.empty());
  QLBI::SetSnapshotSource([] { return ASnapshot(true); });
  QLBI::CommonExtraWriter(extras);
  EXPECT_EQ(extras.size(), 11u);
  EXPECT_EQ(extras["coin"], "120");
  // Unlike a number field on the wire, a zero is written out here as the text "0".
  EXPECT_EQ(extras["room"], "0");
  EXPECT_EQ(extras["node_count"], "0");
  EXPECT_EQ(extras["active_day_local"], "2");
  // The flag goes out as "1", not as "True" like the focus and pause extras.
  EXPECT_EQ(extras["infinity_energy"], "1");

  // Underscores only mark where a part starts: each part gets a capital and the rest becomes lower
  // case, so LV10 gives Lv10. Doubled, leading and trailing underscores add nothing.
  const std::pair<const char*, const char*> names[] = {
      {"GAME_EVENT_PASS_LV10", "GameEventPassLv10"}, {"", ""}, {"A__B", "AB"}, {"_x_", "X"}};
  for (const auto& [text, camel] : names) EXPECT_EQ(QLBI::UPPER_UNDERLINE_2_UpperCamelCase(text), camel) << text;
}
