// The ads manager: ready lists in floor-then-weight order, load errors, shows and the game's callbacks run in
// the main-thread tick in the order the notices came, also from many threads under lock contention.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "sdk/ads/AdsManager.h"
#include "sdk/core/EventManager.h"
#include "sdk/core/SDKEvents.h"
#include "sdk/plugins/Constants.h"
#include "tests/sdk/account/ScriptedUserLogin.h"
#include "tests/sdk/ads/AdsTesting.h"

namespace Pluvex {
// Holds the manager's callback lock, as a slow tick or notice would.
struct AdsManagerLockProbe {
  // The lock is recursive and timed: the thread that holds it may still call the manager, while
  // other threads wait for a limited time. The contention test relies on both.
  static std::recursive_timed_mutex& Lock(AdsManager& m) { return m.callbackLock; }
};
}  // namespace Pluvex

namespace {

using namespace Pluvex;

// A provider that is always ready and records the units it is asked to show.
class FakeProvider : public IAdsProvider {
 public:
  void DisposePlugin(const std::string&) override {}
  void Initialize() override {}
  bool PlayAds(const AdsUnitPtr& unit, const std::string&) override {
    // Recorded before the result is returned, so played counts requested shows, including those
    // that do not start.
    played.push_back(unit);
    return startShows;
  }
  bool DisposeAd(const AdsUnitPtr&) override { return false; }
  // Any unit counts as ready, so whether a show happens depends on the manager's own lists and on
  // the network.
  bool IsAdsReady(const AdsUnitPtr& unit) override { return unit != nullptr; }
  std::vector<AdsUnitPtr> PreloadAds() override { return {}; }
  void SpendCurrency() override {}
  void SetMuted(bool) override {}
  bool IsMuted() override { return false; }
  void ShowBanner() override {}
  void HideBanner() override {}
  void ShowMRec() override {}
  void HideMRec() override {}
  void UpdateBannerPosition(float, float) override {}
  void UpdateMRECPosition(float, float) override {}
  void SetBannerWidth(float) override {}
  void SetTestDeviceAdvertisingIdentifiers(const std::string&) override {}
  void HandleLoad(AD_Type) override {}
  std::vector<AdsUnitPtr> played;
  bool startShows = true;
};

// The plug-in name must match the name the fake is registered under, or the manager would not find
// it for these units.
AdsUnitPtr Unit(AD_Type type, float floor = 0, int32_t weight = 0, bool reward = false) {
  auto u = std::make_shared<AdsUnitDefine>();
  u->m_Type = type;
  u->m_PluginName = "MAX";
  u->m_EcpmFloor = floor;
  u->m_Weight = weight;
  u->m_Need_Reward = reward;
  return u;
}

SDKErrorPtr Err(int32_t code) { return std::make_shared<const PluginStructs::SDKError>(code, 0, "e"); }

class AdsManagerTest : public ads_testing::AdsTest {
 protected:
  void SetUp() override {
    AdsTest::SetUp();
    ads = AdsManager::Instance();
    ads->Initialize(false);  // no MAX entry: the adapter stays unready; the fake takes its name
    // From here on units named "MAX" are played by the fake, whose list of shown units the tests
    // read.
    ads->RegisterProvider("MAX", provider, 100);
    failSub = QuenlowSDK::EventManager::Instance()->Subscribe<QuenlowSDK::SDKEvents::AdsLoadFailEvent>(
        [this](QuenlowSDK::SDKEvents::AdsLoadFailEvent&) { ++loadFails; });
  }
  // Tests raise notices through the same dispatcher the manager listens to, never by calling the
  // manager's handlers.
  AdsEventDispatcher& D() { return *SDK::GetInstance()->m_AdsDispather; }
  AdsManager* ads = nullptr;
  std::shared_ptr<FakeProvider> provider = std::make_shared<FakeProvider>();
  std::atomic<int> loadFails{0};
  QuenlowSDK::HandlerRef<QuenlowSDK::SDKEvents::AdsLoadFailEvent> failSub;
};

TEST_F(AdsManagerTest, ReadyUnitsGoByFloorThenWeightAndTheBestIsPlayed) {
  auto a = Unit(AD_Type::RewardVideo, 2.5f, 1), b = Unit(AD_Type::RewardVideo, 2.0f, 9),
       c = Unit(AD_Type::RewardVideo, 2.5f, 3);
  for (const auto& u : {a, b, c}) D().ProcessAdsLoaded(u, nullptr);
  // The floor decides first and the weight only breaks ties: c (2.5, 3) goes before a (2.5, 1),
  // and b comes last with 2.0 in spite of its weight of 9.
  EXPECT_EQ(ads->RewardVideoStatus(), "MAX | 2.5 | 3\nMAX | 2.5 | 1\nMAX | 2 | 9\n");
  EXPECT_EQ(ads->RewardBufferCount(), 3);
  ads->PlayReward([](bool) {}, "place");
  ASSERT_EQ(provider->played.size(), 1u);
  EXPECT_EQ(provider->played[0], c);
  // The played unit has left the list, so 3 becomes 2.
  EXPECT_EQ(ads->RewardBufferCount(), 2);
  EXPECT_EQ(ads->InterstitialStatus(), "");
}

TEST_F(AdsManagerTest, LoadNoticesListSuccessAndDelayedOnlyAndAFailureFiresTheEvent) {
  // The three numbers are the changes expected from one notice: units listed as rewarded, units
  // listed as interstitial, and failure events.
  struct Case {
    AD_Type type;
    SDKErrorPtr error;
    int rewarded, interstitial, fails;
  } cases[] = {
      {AD_Type::RewardVideo, nullptr, 1, 0, 0},
      {AD_Type::RewardVideo, Err(Constants::kErrorDelayed), 1, 0, 0},
      {AD_Type::RewardVideo, Err(Constants::kErrorUnknown), 0, 0, 1},
      {AD_Type::Interstitial, Err(Constants::kErrorSuccess), 0, 1, 0},
      {AD_Type::Banner, nullptr, 0, 0, 0},
      {AD_Type::Mrec, nullptr, 0, 0, 0},
  };
  for (const auto& c : cases) {
    // Units and failures pile up over the loop, so each case is measured against the counts just
    // before it.
    const int rewarded = ads->RewardBufferCount(), interstitial = ads->InterstitialBufferCount(), fails = loadFails;
    D().ProcessAdsLoaded(Unit(c.type), c.error);
    EXPECT_EQ(loadFails, fails) << "the event waits for the main thread's tick";
    RunFrames(1);
    EXPECT_EQ(ads->RewardBufferCount() - rewarded, c.rewarded) << static_cast<int>(c.type);
    EXPECT_EQ(ads->InterstitialBufferCount() - interstitial, c.interstitial) << static_cast<int>(c.type);
    EXPECT_EQ(loadFails - fails, c.fails) << static_cast<int>(c.type);
  }
  D().ProcessAdsLoaded(nullptr, nullptr);
  EXPECT_TRUE(Logged("the coming unit is nulllllllllllll"));
}

TEST_F(AdsManagerTest, TheRewardedFlowResumesTheMusicThenAnswersOnTheNextTick) {
  // The callback looks at this track's flag while it runs, which is how the test sees that the
  // music came back before the answer and not after it.
  auto* music = PausedMusic();
  ASSERT_NE(music, nullptr);
  struct Case {
    bool rewardNotice;
  } cases[] = {{true}, {false}};
  for (const auto& c : cases) {
    // Needed on each pass, because the previous answer set the music playing again.
    QuenlowSDK::Audio::AudioManager::PauseAllMusic();
    D().ProcessAdsLoaded(Unit(AD_Type::RewardVideo), nullptr);
    std::vector<std::string> seen;
    ads->PlayReward([&](bool rewarded) { seen.push_back(std::string(rewarded ? "true" : "false") + (music->paused ? " paused" : " playing")); }, "p");
    // The closing unit's own reward flag decides between true and false. It is a new object, not
    // the one that was played, so the manager does not depend on getting the same pointer back.
    auto closed = Unit(AD_Type::RewardVideo, 0, 0, c.rewardNotice);
    // The notices arrive off the main thread. The callback touches game state, so it has to wait
    // for the tick.
    ads_testing::ScriptedMediationClient::FromAnotherThread([&] {
      D().ProcessAdsPlayFinished(closed, nullptr);
      D().ProcessAdsWatched(closed);
    });
    EXPECT_TRUE(seen.empty()) << "never inside the notice";
    EXPECT_TRUE(music->paused);
    RunFrames(1);
    EXPECT_EQ(seen, std::vector<std::string>{c.rewardNotice ? "true playing" : "false playing"});
    // Further frames would expose a callback left in place after its first run.
    RunFrames(2);
    EXPECT_EQ(seen.size(), 1u) << "answered once";
  }
}

TEST_F(AdsManagerTest, OfTwoPendingRewardedCallsOnlyTheSecondIsAnswered) {
  // Two units, because each PlayReward takes one from the list; with a single unit the second call
  // would have nothing to play.
  D().ProcessAdsLoaded(Unit(AD_Type::RewardVideo), nullptr);
  D().ProcessAdsLoaded(Unit(AD_Type::RewardVideo), nullptr);
  std::vector<int> answered;
  ads->PlayReward([&](bool) { answered.push_back(1); }, "p");
  // Replaces the first call's callback, which is then never run, not even with a false.
  ads->PlayReward([&](bool) { answered.push_back(2); }, "p");
  auto closed = Unit(AD_Type::RewardVideo, 0, 0, true);
  D().ProcessAdsPlayFinished(closed, nullptr);
  D().ProcessAdsWatched(closed);
  RunFrames(3);
  EXPECT_EQ(answered, std::vector<int>{2});
}

TEST_F(AdsManagerTest, AShowThatCannotStartOrFailsToDisplayAnswersNoOnTheNextTickWithTheMusicBack) {
  // Every show asked of the provider is an impression for the login service, started or not.
  struct Login : account_testing::ScriptedUserLogin {
    // Collects type and event pairs, to be compared with the list of shows at the end of the test.
    void LogAdEvent(int32_t type, int32_t event) override { events.emplace_back(type, event); }
    std::vector<std::pair<int32_t, int32_t>> events;
  };
  auto login = std::make_shared<Login>();
  SDK::GetInstance()->loginService = login;
  auto* music = PausedMusic();
  std::vector<std::string> seen;
  auto record = [&](const char* what) { seen.push_back(std::string(what) + (music->paused ? " paused" : " playing")); };

  // No notice follows a show that does not start, so the manager has to arrange the "no" itself.
  // It still leaves this to the tick, as seen is empty right after the call.
  provider->startShows = false;
  D().ProcessAdsLoaded(Unit(AD_Type::RewardVideo), nullptr);
  ads->PlayReward([&](bool r) { record(r ? "rewarded" : "not rewarded"); }, "p");
  EXPECT_TRUE(seen.empty());
  RunFrames(1);
  EXPECT_EQ(seen, std::vector<std::string>{"not rewarded playing"});

  seen.clear();
  // The answer before this one resumed the music, so it is paused again to make "playing"
  // meaningful.
  QuenlowSDK::Audio::AudioManager::PauseAllMusic();
  provider->startShows = true;
  D().ProcessAdsLoaded(Unit(AD_Type::RewardVideo), nullptr);
  ads->PlayReward([&](bool r) { record(r ? "rewarded" : "not rewarded"); }, "p");
  // This show did start, then closes with an error. That alone settles the answer as not rewarded;
  // no watched notice is sent.
  D().ProcessAdsPlayFinished(Unit(AD_Type::RewardVideo), Err(Constants::kErrorUnknown));  // display failed
  RunFrames(1);
  EXPECT_EQ(seen, std::vector<std::string>{"not rewarded playing"});

  seen.clear();
  provider->startShows = false;
  D().ProcessAdsLoaded(Unit(AD_Type::Interstitial), nullptr);
  ads->PlayInterstitial([&] { record("interstitial"); }, "p");
  RunFrames(1);
  EXPECT_EQ(seen, std::vector<std::string>{"interstitial playing"});
  const auto impression = static_cast<int32_t>(AD_Event_Type::Impression);
  // Two rewarded shows and one interstitial were asked for. Only the second of the three started,
  // yet each left one impression.
  EXPECT_EQ(login->events, (std::vector<std::pair<int32_t, int32_t>>{
                               {static_cast<int32_t>(AD_Type::RewardVideo), impression},
                               {static_cast<int32_t>(AD_Type::RewardVideo), impression},
                               {static_cast<int32_t>(AD_Type::Interstitial), impression}}));
}

TEST_F(AdsManagerTest, NothingReadyOrNoNetworkMeansNoShowAndNoCallback) {
  bool called = false;
  // With nothing listed the callback is dropped, unlike a show that fails to start, which does get
  // its "no". Callers must not wait for an answer here.
  ads->PlayReward([&](bool) { called = true; }, "p");
  ads->PlayInterstitial([&] { called = true; }, "p");
  D().ProcessAdsLoaded(Unit(AD_Type::RewardVideo), nullptr);
  engine::Reachability::SetOverride(engine::NetworkReachability::NotReachable);
  // Applies the override, so the calls below already find the network gone.
  engine::Reachability::Refresh();
  EXPECT_FALSE(ads->IsRewardReady());
  ads->PlayReward([&](bool) { called = true; }, "p");
  RunFrames(2);
  EXPECT_FALSE(called);
  EXPECT_TRUE(provider->played.empty());
  // The refused show did not use up the unit; it stays listed for when the network returns.
  EXPECT_EQ(ads->RewardBufferCount(), 1);
  // The offer wall is never ready with the adapter alone: the pre-show callback hears no.
  std::optional<bool> pre;
  EXPECT_FALSE(ads->ShowOfferwall("MAX", 100, [&](bool ok) { pre = ok; }, nullptr));
  EXPECT_EQ(pre, std::optional<bool>(false));
}

TEST_F(AdsManagerTest, NoNoticeIsLostFromEightThreadsWhileTheLockIsContended) {
  // 8 threads with 200 notices each make 1600 failures, and exactly that many events must arrive.
  constexpr int kThreads = 8, kEach = 200;
  std::atomic<bool> go{false};
  std::vector<std::thread> threads;
  std::atomic<int> done{0};
  // A slow holder keeps the lock past the notices' wait, so some of them take the late path.
  auto& lock = AdsManagerLockProbe::Lock(*ads);
  // Taken before any thread starts, so the first notices are sure to meet a lock that is held.
  lock.lock();
  for (int t = 0; t < kThreads; ++t)
    threads.emplace_back([&] {
      while (!go) std::this_thread::yield();
      // A failed load is used because each one fires an event that can be counted.
      for (int i = 0; i < kEach; ++i) D().ProcessAdsLoaded(Unit(AD_Type::RewardVideo), Err(Constants::kErrorUnknown));
      ++done;
    });
  go = true;
  // Held until a notice has given up waiting and taken the late path (the lock is the main thread's, so the
  // count can be read through it).
  bool late = false;
  // Up to 60000 waits of one millisecond, so if no notice takes the late path the test fails after
  // a minute or so and does not hang.
  for (int i = 0; i < 60000 && !(late = ads->PendingCallbacks() > 0); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  lock.unlock();
  EXPECT_TRUE(late) << "no notice took the late path";
  // The main thread ticks while the threads still post.
  while (done < kThreads) RunFrames(1);
  for (auto& t : threads) t.join();
  // Notices may have come in after the last frame of the loop. With the threads joined no more can
  // follow, so this one frame has to empty the queue.
  RunFrames(1);
  EXPECT_EQ(loadFails, kThreads * kEach);
  EXPECT_EQ(ads->PendingCallbacks(), 0u);
}

TEST_F(AdsManagerTest, ForwardingWithoutTheAdapterDoesNothing) {
  // Initialize is never called on this one, so it has no adapter: the queries answer false and the
  // other calls return without effect.
  AdsManager fresh;
  EXPECT_FALSE(fresh.IsMuted());
  fresh.ShowBanner();
  fresh.HandleLoad(AD_Type::Interstitial);
  EXPECT_FALSE(fresh.IsRewardReady());
  EXPECT_FALSE(fresh.IsInterstitialReady());
}

}  // namespace
