// The prompts that ask a player for support and consent: rate-us (once per UTC day from a level count, on
// coming home from a match-3 level), like-us (once per local day after the first offer), the tracking
// window's rules, privacy consent, and the progress choice of a profile conflict.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "framework/core/UINameConst.h"
#include "framework/utils/CommonUtilsTime.h"
#include "sdk/core/EventManager.h"
#include "sdk/core/SDKEvents.h"
#include "framework/scene/SceneNavigator.h"
#include "network/proto/profile.pb.h"
#include "engine/platform/Prefs.h"
#include "monetisation/AdSubSystem.h"
#include "sdk/ScriptedNativeDevice.h"
#include "services/PrivacyModel.h"
#include "services/RateUsModel.h"
#include "services/SocialSubSystem.h"
#include "storage/StorageManager.h"
#include "storage/records/StorageMain.h"
#include "storage/records/StorageTarv.h"
#include "ui/RewardTesting.h"
#include "ui/windows/UIChooseProgressController.h"
#include "ui/windows/UIIDFAController.h"
#include "ui/windows/UILikeUsController.h"
#include "ui/windows/UIRateUsController.h"

namespace ui_testing {
namespace {

using QuenlowSDK::Storage::StorageManager;
using QuenlowSDK::Storage::StorageTarv;

// Milliseconds, the unit of the test clock and of the stamps the rules compare with it.
constexpr int64_t kMinute = 60'000, kDay = 86'400'000;

// Looks the record up at each call. The models read the same one, so a value set here changes what
// they decide.
StorageTarv* Tarv() { return StorageManager::Instance()->GetStorage<StorageTarv>(); }

// Stands in for the game around the prompts. The hooks capture the fixture and read its members
// when called, so a test changes the facts a model sees by plain assignment, and the counters and
// the page list keep what the models asked the game to do.
class PromptWindowsTest : public RewardTest {
 protected:
  void SetUp() override {
    RewardTest::SetUp();
    // In UTC the local and the UTC day are the same. A test that needs them apart sets its own
    // zone.
    clock->SetZone("UTC");
    // The hooks go in by position: whether the player comes home from match-3, the count of passed
    // levels, then the opening of the store, which is only counted here.
    RateUsModel::SetHooks({[this] { return fromMatch3; }, [this] { return passed; }, [this] { ++storeOpened; }});
    // Both models read the same `passed`, so one assignment moves the level count for rate-us and
    // like-us alike.
    SocialSubSystem::SetHooks({[this] { return passed; }, [this] { return minutesSinceFirstLogin; },
                               [this] { ++likeShown; }, [this] { ++skippedInterstitials; },
                               [this](const std::string& url, const std::string&) {
                                 // No browser starts. The addresses are kept in order, so a test
                                 // can compare the whole list and also notice a page opened twice.
                                 openedPages.push_back(url);
                                 return true;
                               }});
  }
  // The defaults lie past the shipped limits: 30 levels against 15 and 20, and 100000 minutes
  // against 4320. A test has to change only the condition it is about.
  bool fromMatch3 = true;
  int32_t passed = 30;
  int64_t minutesSinceFirstLogin = 100000;
  int storeOpened = 0, likeShown = 0, skippedInterstitials = 0;
  std::vector<std::string> openedPages;
};

// The conditions are tried one at a time. From the first positive answer on, the mode and the
// level count stay good, so in the table below only the stamp and the clock decide.
TEST_F(PromptWindowsTest, RateUsIsDueOnComingHomeFromALevelPastTheCountAtMostOncePerUtcDay) {
  auto* model = RateUsModel::Instance();
  // RateUSLevelId of the shipped global table is 15.
  fromMatch3 = false;
  EXPECT_FALSE(model->ShouldPopUpRateUs()) << "home from the triple-match mode";
  fromMatch3 = true;
  passed = 14;
  EXPECT_FALSE(model->ShouldPopUpRateUs()) << "below RateUSLevelId";
  // The limit itself counts as reached: 14 is refused and 15 is enough.
  passed = 15;
  EXPECT_TRUE(model->ShouldPopUpRateUs());

  // Integer division drops the time of day, and the added one moves to the next midnight: 2.4 days
  // become 2, then 3 exactly. The stamps around it can then fall on either side of a day change.
  const int64_t day = (kNow / kDay + 1) * kDay;  // a midnight UTC
  struct Case {
    int64_t shownAt, now;
    bool due;
  };
  // The rule compares calendar days, not elapsed time: one minute across midnight makes the prompt
  // due again, while 86,399,999 ms within one day do not.
  const Case cases[] = {
      {day - kMinute, day - kMinute / 2, false},  // 23:59 and again half a minute later
      {day - kMinute, day, true},                 // 23:59, then 00:00 of the next day
      {day, day + kDay - 1, false},               // the whole same day
  };
  for (const auto& c : cases) {
    // The stamp is written straight into the record instead of by opening the window, so a case
    // does not depend on the one before it.
    Tarv()->RateUsData().SetLastPopUpTime(c.shownAt);
    clock->SetUtcMs(c.now);
    EXPECT_EQ(model->ShouldPopUpRateUs(), c.due) << c.shownAt << " then " << c.now;
  }
  // The last case already left the prompt not due, so the answer alone would not tell why. The log
  // line shows that the finished flag was the reason.
  Tarv()->RateUsData().SetFinished(true);
  EXPECT_FALSE(model->ShouldPopUpRateUs());
  EXPECT_TRUE(GameLogContains("Rate Us: 已评论过，不再弹出"));
}

// Each row gives a button and what it must leave behind: the finished flag, whether the caller's
// callback has run, and how often the store was opened.
TEST_F(PromptWindowsTest, RateUsChoicesFinishThePromptAndOnlyTheContactChoiceKeepsTheCallerWaiting) {
  struct Case {
    const char* button;
    bool finished, resumed;
    int store;
  };
  const Case cases[] = {
      {"Root/LikeUsButton", true, true, 1},   // the store page
      {"Root/RateUsButton", true, false, 0},  // contact us takes over
      {"Root/CloseButton", false, true, 0},   // later
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.button);
    // The record outlives the window, so a case first wipes what the previous one wrote. Without
    // this the close button's case would find the flag still set by the two before it.
    Tarv()->RateUsData().SetFinished(false);
    Tarv()->RateUsData().SetLastPopUpTime(0);
    storeOpened = 0;
    gameLog.clear();
    int resumed = 0;
    // Taken before the window opens. The stamp was just set to 0, so a value not below this one
    // must have been written by the opening.
    const int64_t before = CommonUtils::GetTimeStamp();
    RateUsModel::Instance()->PopUpRateUs([&] { ++resumed; });
    // Gives the window time to open before it is looked up and tapped.
    RunSeconds(0.6f);
    auto* window = M().GetOpenedWindowByPath<UIRateUsController>(UINameConst::UIRateUs);
    ASSERT_NE(window, nullptr);
    EXPECT_GE(Tarv()->RateUsData().LastPopUpTime(), before);
    // Nothing has been tapped yet: the opening itself uses up the day, whichever button follows.
    EXPECT_FALSE(RateUsModel::Instance()->ShouldPopUpRateUs()) << "shown today";
    TapAt(window, c.button);
    RunSeconds(1.0f);
    EXPECT_EQ(M().GetOpenedWindowByPath(UINameConst::UIRateUs), nullptr);
    EXPECT_EQ(Tarv()->RateUsData().Finished(), c.finished);
    // A count instead of a flag, so a callback that ran twice would fail as well.
    EXPECT_EQ(resumed, c.resumed ? 1 : 0);
    EXPECT_EQ(storeOpened, c.store);
    // The contact choice opens the support conversation instead.
    auto* contact = M().GetOpenedWindowByPath(UINameConst::UIContactUs);
    // The two go together: the conversation is open exactly when the caller has not been resumed.
    EXPECT_EQ(contact != nullptr, !c.resumed);
    if (contact) {
      // The next case expects no support window, so this one must be gone before the loop goes on.
      M().CloseWindow(UINameConst::UIContactUs, true);
      RunSeconds(0.5f);
    }
  }
}

TEST_F(PromptWindowsTest, TheBackKeyIsTheRateUsWindowsLaterChoice) {
  passed = 15;
  // Makes sure the prompt is due with the level count at its lowest allowed value before the
  // window is opened.
  ASSERT_TRUE(RateUsModel::Instance()->ShouldPopUpRateUs());
  int resumed = 0;
  RateUsModel::Instance()->PopUpRateUs([&] { ++resumed; });
  RunSeconds(0.6f);
  auto* window = M().GetOpenedWindowByPath<UIRateUsController>(UINameConst::UIRateUs);
  ASSERT_NE(window, nullptr);
  PressBack();
  RunSeconds(1.0f);
  EXPECT_EQ(M().GetOpenedWindowByPath(UINameConst::UIRateUs), nullptr) << "the back key is the later choice";
  // The caller goes on exactly once, as after the close button, and the record stays unfinished so
  // the prompt may come again another day.
  EXPECT_EQ(resumed, 1);
  EXPECT_FALSE(Tarv()->RateUsData().Finished());
}

// Walks one record through its life: locked, never offered, offered, due again on a later local
// day, and liked. Each step builds on the stamp written by the one offer in the middle.
TEST_F(PromptWindowsTest, LikeUsRuleReadsTheStampItsWindowWritesOnOneLocalClock) {
  auto* social = SocialSubSystem::Instance();
  auto& record = Tarv()->LikeUsData();
  // LikeUsUnlockLevel 20 and LikeUsNotShowTime 4320 minutes in the shipped table. A zone east of UTC puts the
  // local and the UTC day apart for the hours after local midnight.
  clock->SetZone("Asia/Tokyo");
  passed = 19;
  EXPECT_FALSE(social->ShouldPopUpFBLikeUs()) << "below the unlock level";
  passed = 20;
  EXPECT_TRUE(social->ShouldPopUpFBLikeUs()) << "never offered";

  // Called directly, without a window. It writes the stamp that the later clock positions are
  // measured against.
  social->OnLikeUsOpened();
  EXPECT_TRUE(record.HasPopuped());
  EXPECT_FALSE(social->ShouldPopUpFBLikeUs()) << "offered today";
  // The clock is moved to the next day as well, so the day rule no longer blocks and the wait
  // after the first login decides alone. 4319 minutes are too few, 4320 are enough.
  minutesSinceFirstLogin = 4319;
  clock->SetUtcMs(kNow + kDay);
  EXPECT_FALSE(social->ShouldPopUpFBLikeUs()) << "too soon after the first login";
  minutesSinceFirstLogin = 4320;
  EXPECT_TRUE(social->ShouldPopUpFBLikeUs()) << "offered yesterday";
  // kNow is 09:00 in Tokyo: fourteen hours later is still the same local day, fifteen the next.
  clock->SetUtcMs(kNow + 14 * 60 * kMinute);
  EXPECT_FALSE(social->ShouldPopUpFBLikeUs());
  clock->SetUtcMs(kNow + 15 * 60 * kMinute);
  EXPECT_TRUE(social->ShouldPopUpFBLikeUs());
  // The clock still stands where the offer was due a moment ago, so only the recorded like can
  // turn the answer.
  social->LikedUs();
  EXPECT_FALSE(social->ShouldPopUpFBLikeUs()) << "liked";
  // The rule was asked eight times and agreed three times, yet the hook ran once: asking does not
  // count as showing.
  EXPECT_EQ(likeShown, 1);
}

TEST_F(PromptWindowsTest, LikeUsRecordsTheLikeOnlyFromItsLikeButtonAfterTheWait) {
  // Both ways of declining must leave the like unrecorded. The record is not reset between them or
  // before the like button's turn.
  for (const char* button : {"Root/CloseButton", "Root/LaterButton"}) {
    const int64_t before = CommonUtils::GetCurTime();
    // Opened by path, without asking the daily rule, which is why the window can come up three
    // times on one day.
    auto* window = M().OpenWindow<UILikeUsController>(UINameConst::UILikeUs);
    ASSERT_NE(window, nullptr);
    // The stamp is there as soon as the window is open, before any button is tapped.
    EXPECT_GE(Tarv()->LikeUsData().Dt(), before) << "the local wall clock";
    RunSeconds(0.6f);
    EXPECT_EQ(window->transform()->Find("Root/Middle/Bubble/TextCount")->gameObject()->GetComponent<engine::Text>()->text(),
              "100");
    TapAt(window, button);
    RunSeconds(1.0f);
    EXPECT_EQ(M().GetOpenedWindowByPath(UINameConst::UILikeUs), nullptr) << button;
    EXPECT_FALSE(Tarv()->LikeUsData().IsLiked()) << button;
  }
  auto* window = M().OpenWindow<UILikeUsController>(UINameConst::UILikeUs);
  RunSeconds(0.6f);
  TapAt(window, "Root/LikeUsButton");
  EXPECT_TRUE(GameLogContains("facebook is not installed"));
  // With the app missing the button falls back to the web page. Comparing the whole list also
  // proves that the two declining buttons opened nothing.
  EXPECT_EQ(openedPages, std::vector<std::string>{"https://facebook.halvory.example/"});
  EXPECT_EQ(skippedInterstitials, 1) << "no interstitial on coming back from the page";
  RunSeconds(1.0f);
  EXPECT_FALSE(Tarv()->LikeUsData().IsLiked()) << "before the 2 s wait";
  // The like is absent one second after the tap and present after three, which puts the 2 s wait
  // between the two checks.
  RunSeconds(2.0f);
  EXPECT_TRUE(Tarv()->LikeUsData().IsLiked());
  EXPECT_EQ(M().GetOpenedWindowByPath(UINameConst::UILikeUs), nullptr);
}

// A row holds the status at the tap, the status found on coming back, the last native call the tap
// must cause, and whether the window is still open afterwards.
TEST_F(PromptWindowsTest, TheTrackingWindowAsksByStatusAndClosesOrRewardsOnTheReturn) {
  // Shared between the test and the bridge: the window's requests land in `calls`, and the test
  // scripts the status the window reads.
  auto device = std::make_shared<sdk_testing::ScriptedNativeDevice>();
  QuenlowSDK::QuenlowNativeBridge::SetDevice(device);
  struct Case {
    int32_t status, statusOnReturn;
    const char* asked;
    bool openAfterReturn;
  };
  // This build has no tracking configuration: the reward shows nothing and does not call back, so an
  // authorised return leaves the window for the player to close.
  const Case cases[] = {
      {2, 2, "OpenSettingIOS", false},
      {2, 3, "OpenSettingIOS", true},
      {0, 0, "RequestTrackingAuthorization|UIIDFA (Clone)", true},
      {-1, -1, "", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.status);
    // Calls from the previous row would otherwise still be in the list, and the row that expects
    // no call at all would find one.
    device->calls.clear();
    device->attStatus = c.status;
    auto* window = M().OpenWindow<UIIDFAController>(UINameConst::UIIDFA);
    ASSERT_NE(window, nullptr);
    RunSeconds(0.6f);
    EXPECT_EQ(window->transform()->Find("Root/UI/Middle/TextCount")->gameObject()->GetComponent<engine::Text>()->text(), "x0");
    TapAt(window, "Root/UI/ButtonGroup/ButtonContinue");
    // Only the latest call is compared. An empty list reads as an empty string, which is how a row
    // says that nothing is asked.
    EXPECT_EQ(device->calls.empty() ? std::string() : device->calls.back(), c.asked);
    // Changed before the pause and resume below, which stand for the player leaving the app and
    // returning. The window judges the status it finds on the return, so the new one must already
    // be in place.
    device->attStatus = c.statusOnReturn;
    engine::Application::NotifyPause(true);
    engine::Application::NotifyPause(false);
    RunSeconds(1.0f);
    EXPECT_EQ(M().GetOpenedWindowByPath(UINameConst::UIIDFA) != nullptr, c.openAfterReturn);
    // Taken after the return. In the first row the window closed itself during the second just
    // run, so its stamp may be older than this, and the check below allows 2000 ms for that.
    const int64_t beforeClose = CommonUtils::GetCurTime();
    // Tapped only while the window is still there; after it closed itself the pointer must not be
    // used.
    if (c.openAfterReturn) TapAt(window, "Root/UI/ButtonGroup/ButtonNotThisTime");
    RunSeconds(1.0f);
    EXPECT_EQ(M().GetOpenedWindowByPath(UINameConst::UIIDFA), nullptr);
    EXPECT_GE(StorageManager::Instance()->GetStorage<QuenlowSDK::Storage::StorageMain>()->LastIDFAPopupTime(),
              c.openAfterReturn ? beforeClose : beforeClose - 2000);
  }
  // The bridge outlasts the test, so the scripted device is taken out again.
  QuenlowSDK::QuenlowNativeBridge::SetDevice(nullptr);
}

// Consent from either place is enough. The steps set one source at a time, and the first is
// withdrawn before the second is tried, so each is shown to work alone.
TEST_F(PromptWindowsTest, PrivacyConsentIsAskedWhileNeitherTheDeviceNorTheSaveHoldsIt) {
  EXPECT_TRUE(PrivacyModel::ShouldShowPrivacy());
  PrivacyModel::SetPrivacyAgreed(false);
  // The key must be absent, not merely hold a zero.
  EXPECT_FALSE(engine::Prefs::HasKey("GDPR")) << "a refusal is no consent on this device";
  EXPECT_TRUE(PrivacyModel::ShouldShowPrivacy());
  Tarv()->SetPrivacy_agreed(true);
  EXPECT_FALSE(PrivacyModel::ShouldShowPrivacy()) << "the profile's consent";
  Tarv()->SetPrivacy_agreed(false);
  engine::Prefs::SetInt("GDPR", 1);
  EXPECT_FALSE(PrivacyModel::ShouldShowPrivacy()) << "this device's consent";
}

TEST_F(PromptWindowsTest, TheProgressChoiceShowsZerosForWhatAProfileLacksAndResolvesOnceThenBackToLogin) {
  int backToLogin = 0;
  std::vector<bool> resolved;
  Framework::SceneNavigator::Server served;
  // Only this service is filled in; the window calls it once the choice is made.
  served.backToLogin = [&] { ++backToLogin; };
  Framework::SceneNavigator::Serve(served);
  // The handler writes to locals of this test by reference, so the subscription is kept and
  // removed at the end, before they go out of scope.
  auto listener = QuenlowSDK::EventManager::Instance()->Subscribe<QuenlowSDK::SDKEvents::ProfileResolvedEvent>(
      std::function<void(QuenlowSDK::SDKEvents::ProfileResolvedEvent&)>(
          [&](QuenlowSDK::SDKEvents::ProfileResolvedEvent& e) { resolved.push_back(e.server); }));
  for (bool useServer : {false, true}) {
    SCOPED_TRACE(useServer ? "server" : "local");
    // Both records start empty in each pass, so the checks at its end can ask for exactly one
    // resolution and one return to the login.
    backToLogin = 0;
    resolved.clear();
    auto profile = std::make_shared<QuenlowSDK::Network::API::Protocol::Profile>();
    // Kept locally: a partial copy whose level is no number, so it and the diamonds after it read as 0.
    // Taken: the device's own records, a copy that loads.
    profile->set_json(useServer ? StorageManager::Instance()->ToJson()
                                : R"({"StorageCommon":{"updatedAt":86400000},"StorageM3Game":{"played_level_count":"x"}})");
    profile->set_version(7);
    // The window comes back as its base type. The cast gives null for any other controller, which
    // the assertion below catches.
    auto* window = dynamic_cast<UIChooseProgressController*>(
        M().OpenTarvelWindow(UINameConst::UIChooseProgress, UIWindowType::PopupTip, {}));
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(UIChooseProgressController::IsOpenWindow);
    // The window opens without a profile and gets it here, before the frames that show it are run.
    window->SetData(profile);
    RunSeconds(0.6f);
    auto* root = window->transform();
    // The left group shows the profile that was handed in. 86400000 ms are one day after the
    // epoch, which reads as 2 January 1970 in the fixture's UTC zone.
    if (!useServer) {
      EXPECT_EQ(TextAt(root, "Root/Middle/LeftGroup/Count/Count")->text(), "0");
      EXPECT_EQ(TextAt(root, "Root/Middle/LeftGroup/TextTime")->text(), "1970-01-02 00:00:00");
      EXPECT_EQ(TextAt(root, "Root/Middle/LeftGroup/TextUsaLeve")->text(), "Level 0");
    }
    EXPECT_FALSE(ActiveAt(root, "Root/BgPopupCommonBig/ButtonClose"));
    PressBack();
    EXPECT_NE(M().GetOpenedWindowByPath(UINameConst::UIChooseProgress), nullptr) << "no way out but a choice";
    // Left takes the profile's copy, right keeps the local one.
    const char* button = useServer ? "Root/Middle/LeftGroup/Button" : "Root/Middle/RightGroup/Button";
    TapAt(window, button);
    // If the window is still up after the first tap, a second tap on the same button must not
    // resolve the conflict again.
    if (M().GetOpenedWindowByPath(UINameConst::UIChooseProgress)) TapAt(window, button);
    RunSeconds(1.0f);
    EXPECT_EQ(M().GetOpenedWindowByPath(UINameConst::UIChooseProgress), nullptr);
    EXPECT_FALSE(UIChooseProgressController::IsOpenWindow);
    // Comparing the whole list catches a wrong choice and a repeated event alike.
    EXPECT_EQ(resolved, std::vector<bool>{useServer});
    EXPECT_EQ(backToLogin, 1);
  }
  QuenlowSDK::EventManager::Instance()->Unsubscribe<QuenlowSDK::SDKEvents::ProfileResolvedEvent>(listener);
}

}  // namespace
}  // namespace ui_testing
