// Deep links, the consent chain, the tracking-permission switches and the performance tuner.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/platform/Prefs.h"
#include "sdk/core/EventManager.h"
#include "sdk/core/SDKEvents.h"
#include "sdk/plugins/APTPlugin.h"
#include "sdk/plugins/DeepLinkPlugin.h"
#include "sdk/plugins/PluginHooks.h"
#include "sdk/plugins/UmpManager.h"
#include "sdk/plugins/iOSATTManager.h"
#include "support/EngineTest.h"
#include "support/SdkLogCapture.h"
#include "tests/sdk/plugins/ScriptedPluginClients.h"

namespace {

using namespace Pluvex;

// Common base of these tests: log lines gather in lines, scripted clients replace the outside
// services, and the events sent through the common-event hook gather in common. Tests drive the
// code by changing the scripted clients and calling the handlers they hold.
class ConsentAndLinksTest : public engine::testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    engine::testing::CaptureSdkLog(lines);
    clients.Install();
    // Set after clients.Install(), so this recorder is the hook in force. It keeps the type number
    // beside the whole argument list, so that a test can check the order of the arguments too.
    PluginHooks::Current().sendCommonGameEvent = [this](int32_t type, std::vector<std::string> args) {
      common.push_back({type, args});
    };
  }
  bool Logged(const std::string& part) const {
    return std::any_of(lines.begin(), lines.end(), [&](const std::string& l) { return l.find(part) != std::string::npos; });
  }
  plugins_testing::ScriptedClients clients;
  std::vector<std::string> lines;
  std::vector<std::pair<int32_t, std::vector<std::string>>> common;
};

TEST_F(ConsentAndLinksTest, ALinkRaisesTheEventStoresTheQueryAndReportsItWhole) {
  DeepLinkPlugin::Instance()->Init();
  std::vector<QuenlowSDK::SDKEvents::DeepLinkEvent> seen;
  auto listener = QuenlowSDK::EventManager::Instance()->Subscribe<QuenlowSDK::SDKEvents::DeepLinkEvent>(
      [&](QuenlowSDK::SDKEvents::DeepLinkEvent& e) { seen.push_back(e); });
  // Calling the stored handler plays the arrival of a link. The first field is the optional query,
  // the second the whole address.
  clients.deepLinks->handler({std::string("route=shop&title=Hi"), "halvory://open?route=shop&title=Hi"});
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].route, "shop");
  EXPECT_EQ(seen[0].title, "Hi");
  EXPECT_EQ(seen[0].content, "");
  EXPECT_EQ(engine::Prefs::GetString(DeepLinkPlugin::kRawQueryKey), "route=shop&title=Hi");
  ASSERT_EQ(common.size(), 1u);
  EXPECT_EQ(common[0].first, 8);
  // The whole address comes first and the bare query second.
  EXPECT_EQ(common[0].second, (std::vector<std::string>{"halvory://open?route=shop&title=Hi", "route=shop&title=Hi"}));
  for (const char* line : {"DeepLink New RawQueryString: route=shop&title=Hi", "DeepLink New QueryString: route=shop&title=Hi",
                           "DeepLink New Uri: halvory://open?route=shop&title=Hi"})
    EXPECT_TRUE(Logged(line)) << line;

  // A link without a query: logged, nothing else.
  for (auto query : {std::optional<std::string>(), std::optional<std::string>("")}) {
    // A missing query and an empty one must behave alike: the counts stay at the 1 left by the
    // first link.
    clients.deepLinks->handler({query, "halvory://open"});
    EXPECT_EQ(seen.size(), 1u);
    EXPECT_EQ(common.size(), 1u);
  }
  EXPECT_TRUE(Logged("DeepLink New Uri: halvory://open"));

  // Stray bytes in a link do not reach the analytics texts, which must be UTF-8.
  clients.deepLinks->handler({std::string("ro\xffute=x"), "halvory://o\xfepen?ro\xffute=x"});
  // The bytes 0xff and 0xfe never occur in UTF-8. They are dropped rather than replaced, so
  // "ro\xffute" becomes "route" and the link around it stays readable.
  ASSERT_EQ(common.size(), 2u);
  EXPECT_EQ(common[1].second, (std::vector<std::string>{"halvory://open?route=x", "route=x"}));
}

TEST_F(ConsentAndLinksTest, TheConsentFormShowsAgainWhileRequiredAndAdsWaitForAKnownConsent) {
  auto& consent = *clients.consent;
  consent.status = ConsentStatus::Required;
  auto* ump = UmpManager::Instance();
  ump->Init();
  // No frames are run here: the form has already been shown by the time Init returns.
  EXPECT_EQ(consent.shows, 1);
  EXPECT_FALSE(ump->ConsentKnown());
  EXPECT_FALSE(ump->Obtained);
  // Closing without an error makes the manager look at the status again. It is still Required, so
  // a second form is loaded and shown.
  consent.pendingClose(nullptr);  // the player answered; still required
  EXPECT_EQ(consent.loads, 2);
  EXPECT_EQ(consent.shows, 2);
  EXPECT_FALSE(ump->ConsentKnown());
  consent.status = ConsentStatus::Obtained;
  consent.pendingClose(nullptr);
  // The form is loaded once more after the answer, but with the status Obtained it is not shown:
  // three loads, two shows.
  EXPECT_EQ(consent.loads, 3);
  EXPECT_EQ(consent.shows, 2);
  EXPECT_TRUE(ump->Obtained);
  EXPECT_TRUE(ump->ConsentKnown());
  EXPECT_TRUE(Logged("UMP: OnConsentInfoUpdated OBTAINED"));
}

TEST_F(ConsentAndLinksTest, TheConsentChainEndsOnEachAnswerThatNeedsNoForm) {
  struct Case {
    std::optional<ConsentError> updateError;
    bool formAvailable;
    ConsentStatus status;
    // What ConsentKnown() must return. The last row expects false although its status is
    // NotRequired, because a failed update leaves the answer unknown.
    bool known;
    const char* line;
  };
  const Case cases[] = {
      {std::nullopt, true, ConsentStatus::NotRequired, true, "UMP: OnConsentInfoUpdated NOT_REQUIRED"},
      {std::nullopt, false, ConsentStatus::NotRequired, true, "UMP: OnConsentInfoUpdated not available"},
      {std::nullopt, false, ConsentStatus::Unknown, false, "UMP: OnConsentInfoUpdated not available"},
      {ConsentError{"offline", 2}, true, ConsentStatus::NotRequired, false, "UMP: offline"},
  };
  for (const auto& c : cases) {
    // Two rows expect the same line, so the log is emptied to keep an earlier row from satisfying
    // a later one.
    lines.clear();
    clients.consent->updateError = c.updateError;
    clients.consent->formAvailable = c.formAvailable;
    clients.consent->status = c.status;
    clients.consent->shows = 0;
    auto* ump = UmpManager::Instance();
    // Init runs again for each row, so a known answer must not carry over: the second row ends
    // known, the third must end unknown.
    ump->Init();
    EXPECT_EQ(clients.consent->shows, 0);
    EXPECT_FALSE(ump->Obtained);
    EXPECT_EQ(ump->ConsentKnown(), c.known) << c.line;
    EXPECT_TRUE(Logged(c.line)) << c.line;
  }
}

TEST_F(ConsentAndLinksTest, AForbiddenTrackingRequestAsksForNothingAndTheTunerStartsOnce) {
  auto* att = iOSATTManager::Instance();
  att->SetForbidAutoModeState(true);
  EXPECT_EQ(engine::Prefs::GetInt(iOSATTManager::KEY_ATT_FORBID), 1);
  att->AutoTracking();
  EXPECT_TRUE(LogContains("[iOSATTManager] alrady forbid."));
  // An accepted request is recorded in the preferences even while the forbid switch is on.
  att->OnATTAccepted("");
  EXPECT_EQ(engine::Prefs::GetString(iOSATTManager::KEY_ATT_REQUEST_ALREADY), "1");

  APTPlugin tuner;
  tuner.Initialize();
  // The second call must not reach the client again; the journal would otherwise hold two starts.
  tuner.Initialize();
  EXPECT_EQ(std::count(clients.journal->begin(), clients.journal->end(), "tuner start"), 1);
  EXPECT_TRUE(LogContains("[APTPlugin] Android Performance Tuner started with code: OK"));
  EXPECT_THROW(tuner.DisposePlugin("x"), std::logic_error);
}

}  // namespace
