// The attribution plug-in: token lookup, event parameters, purchases, ad revenue and the reported attribution.
#include <gtest/gtest.h>

#include <algorithm>

#include "sdk/plugins/AdjustPlugin.h"
#include "sdk/plugins/PluginHooks.h"
#include "sdk/plugins/PluginsInfoManager.h"
#include "support/EngineTest.h"
#include "support/SdkLogCapture.h"
#include "tests/sdk/plugins/ScriptedPluginClients.h"

namespace {

using namespace Pluvex;

// Runs the plug-in against a scripted attribution client that records what it is given. SetUp
// installs the client, the configuration and the hooks, and only then initializes the plug-in,
// which passes its settings and an attribution callback to the client. Tests then call the
// tracking methods and read the recorded events, revenues and push tokens, or invoke that callback
// themselves. Rejected input shows up as nothing recorded, in places with a log line.
class AdjustPluginTest : public engine::testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    engine::testing::CaptureSdkLog(lines);
    clients.Install();
    // The events are a list of key and value pairs: "purchase" maps to "tokP" and "level" to
    // "tokL". This has to be in place before Initialize, which passes the app token on.
    PluginsInfoManager::Instance()->m_ConfigInfo = PluginsInfoManager::ReadPluginConfig(
        R"({"m_Map":{"Adjust":{"appToken":"apptoken123456","events":[{"key":"purchase","value":"tokP"},
           {"key":"level","value":"tokL"}]}}})",
        false);
    auto& hooks = PluginHooks::Current();
    // Knows a single name and answers with an empty string for the rest, so a token for "level"
    // can only come from the configuration.
    hooks.trackingEventToken = [](const std::string& name) { return name == "from_table" ? "tokT" : ""; };
    // Reads the member at each call, so a test can change the player id after SetUp.
    hooks.playerId = [this] { return playerId; };
    // Keeps the event type and the first argument only, joined as in "19:adid-1".
    hooks.sendCommonGameEvent = [this](int32_t type, std::vector<std::string> args) {
      common.push_back(std::to_string(type) + ":" + (args.empty() ? "" : args[0]));
    };
    plugin.Initialize();
  }
  bool Logged(const std::string& part) const {
    // Matches part of a line, so callers need not know the full text around it.
    return std::any_of(lines.begin(), lines.end(), [&](const std::string& l) { return l.find(part) != std::string::npos; });
  }
  plugins_testing::ScriptedClients clients;
  AdjustPlugin plugin;
  uint64_t playerId = 0;
  std::vector<std::string> lines, common;
};

TEST_F(AdjustPluginTest, StartsTheClientWithItsConfiguration) {
  // Only the app token comes from the configuration above; the remaining values are set by the
  // plug-in itself.
  const auto& c = clients.attribution->config;
  EXPECT_EQ(c.appToken, "apptoken123456");
  EXPECT_EQ(c.environment, "production");
  EXPECT_FALSE(c.sendInBackground);
  EXPECT_TRUE(c.eventBufferingEnabled);
  EXPECT_DOUBLE_EQ(c.delayStart, 10.0);
  ASSERT_TRUE(plugin.m_MyDefine);
  EXPECT_EQ(plugin.m_MyDefine->m_PluginName, "Adjust");
  EXPECT_EQ(plugin.m_MyDefine->m_PluginVersion, "1.0");
}

TEST_F(AdjustPluginTest, TokensComeFromTheConfigurationThenTheTrackingTable) {
  EXPECT_EQ(plugin.GetTrackerToken("level"), "tokL");
  EXPECT_EQ(plugin.GetTrackerToken("from_table"), "tokT");
  EXPECT_EQ(plugin.GetTrackerToken("nowhere"), "");
  // Without a token the event is dropped and a line names it; the client is not called with an
  // empty token.
  plugin.TrackEvent("nowhere", 0, "{}");
  EXPECT_TRUE(clients.attribution->events.empty());
  EXPECT_TRUE(Logged("config not contain the event : nowhere"));
}

TEST_F(AdjustPluginTest, InfoMembersBecomePartnerParametersInOrderWithThePlayerId) {
  playerId = 42;
  // The number 1 arrives as the text "1" and the string "x" without its quotes. The player id goes
  // to the callback parameters, apart from the partner parameters.
  plugin.TrackEvent("level", 0, R"({"a":1,"b":"x"})");
  ASSERT_EQ(clients.attribution->events.size(), 1u);
  const auto& e = clients.attribution->events[0];
  EXPECT_EQ(e.token, "tokL");
  EXPECT_EQ(e.partnerParameters, (std::vector<std::pair<std::string, std::string>>{{"a", "1"}, {"b", "x"}}));
  EXPECT_EQ(e.callbackParameters, (std::vector<std::pair<std::string, std::string>>{{"playerId", "42"}}));
  EXPECT_FALSE(e.revenue);
  // An array is valid JSON but has no named members, so it is refused just like text that does not
  // parse. The count stays at the one event sent before.
  plugin.TrackEvent("level", 0, "[1]");
  plugin.TrackEvent("level", 0, "not json");
  EXPECT_EQ(clients.attribution->events.size(), 1u);
  EXPECT_TRUE(Logged("adjust send event invalid json"));
}

TEST_F(AdjustPluginTest, APurchaseCarriesRevenueUnlessItIsATestAndNeedsAllFourMembers) {
  struct Case {
    const char* info;
    bool sent;
    bool revenue;
  };
  // Price may be a string or a number, and isTest a boolean or a string such as "False". A test
  // purchase is still sent, but without revenue. A missing isTest, a price that is no number or an
  // unreadable isTest stops the event altogether, while productId is optional.
  const Case cases[] = {
      {R"({"price":"4.99","currency":"USD","transactionId":"t1","isTest":false,"productId":"p"})", true, true},
      {R"({"price":4.99,"currency":"USD","transactionId":"t1","isTest":"False"})", true, true},
      {R"({"price":"4.99","currency":"USD","transactionId":"t1","isTest":true})", true, false},
      {R"({"price":"4.99","currency":"USD","transactionId":"t1"})", false, false},
      {R"({"price":"four","currency":"USD","transactionId":"t1","isTest":false})", false, false},
      {R"({"price":"4.99","currency":"USD","transactionId":"t1","isTest":"maybe"})", false, false},
  };
  for (const auto& c : cases) {
    // Cleared for each case, so the expected count is 0 or 1 and index 0 is this case's event.
    clients.attribution->events.clear();
    plugin.TrackEvent("purchase", 0, c.info);
    ASSERT_EQ(clients.attribution->events.size(), c.sent ? 1u : 0u) << c.info;
    if (!c.sent) continue;
    const auto& e = clients.attribution->events[0];
    // Checked before the value is read, since a test purchase leaves the optional empty.
    EXPECT_EQ(e.revenue.has_value(), c.revenue) << c.info;
    if (c.revenue) {
      EXPECT_DOUBLE_EQ(*e.revenue, 4.99);
      EXPECT_EQ(e.currency, "USD");
      EXPECT_EQ(e.transactionId, "t1");
    }
  }
}

TEST_F(AdjustPluginTest, AdRevenueIgnoresANegativeAmountAndLeavesEmptyFieldsUnset) {
  plugin.TrackAdRevenue(-0.1, "net", "unit", "place");
  EXPECT_TRUE(clients.attribution->revenues.empty());
  // Zero is the boundary: it is still reported, and only amounts below it are ignored. Source,
  // currency and an impression count of 1 are filled in by the plug-in.
  plugin.TrackAdRevenue(0, "", "", "");
  ASSERT_EQ(clients.attribution->revenues.size(), 1u);
  const auto& r = clients.attribution->revenues[0];
  EXPECT_EQ(r.source, "applovin_max_sdk");
  EXPECT_EQ(r.currency, "USD");
  EXPECT_EQ(r.impressions, 1);
  EXPECT_DOUBLE_EQ(r.revenue, 0);
  EXPECT_TRUE(r.network.empty() && r.adUnit.empty() && r.placement.empty());
}

TEST_F(AdjustPluginTest, AnInviteAttributionKeepsItsClickLabelAndReportsTheAdid) {
  AdjustAttribution a;
  // The comparison is case-sensitive: "invite" leaves the invite code empty and only "Invite"
  // takes the click label.
  a.trackerName = "invite";
  a.clickLabel = "abc";
  a.adid = "adid-1";
  // Calls the function the plug-in left in the client's configuration, just as a reported
  // attribution would.
  clients.attribution->config.attributionChanged(a);
  EXPECT_EQ(plugin.GetInviteCode(), "");
  a.trackerName = "Invite";
  clients.attribution->config.attributionChanged(a);
  EXPECT_EQ(plugin.GetInviteCode(), "abc");
  ASSERT_TRUE(plugin.GetAdjustAttribution());
  EXPECT_EQ(plugin.GetAdjustAttribution()->adid, "adid-1");
  // Two entries, because the adid is passed on for each attribution, including the one that gave
  // no invite code.
  EXPECT_EQ(common, (std::vector<std::string>{"19:adid-1", "19:adid-1"}));
  // An empty push token is not forwarded, so the client records only the second call.
  plugin.SetPushToken("");
  plugin.SetPushToken("push");
  EXPECT_EQ(clients.attribution->pushTokens, (std::vector<std::string>{"push"}));
}

}  // namespace
