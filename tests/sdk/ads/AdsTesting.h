// Shared pieces of the ads tests: a scripted mediation client that records what it is asked and lets the test
// send its notices (from any thread), and a fixture with the network reachable, the notice hub made and a MAX
// configuration.
#pragma once
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/platform/net/Reachability.h"
#include "sdk/ads/AdsManager.h"
#include "sdk/ads/MediationClient.h"
#include "sdk/audio/AudioManager.h"
#include "sdk/plugins/PluginsInfoManager.h"
#include "sdk/plugins/SDK.h"
#include "support/EngineTest.h"
#include "support/SdkLogCapture.h"

namespace ads_testing {

// Writes most mediation requests as lines of text into one ordered list, so a test can check what
// was asked, with which id, and in what order. Readiness is answered from two flags that the test
// sets itself, and muting is kept as a plain state. Notices travel the other way: the test sends
// them through a helper that runs them on a second thread and waits for it. The fixture prepares
// the shared state in SetUp; a derived test then sets its client and configuration before it
// initialises the manager.
class ScriptedMediationClient : public Pluvex::IMediationClient {
 public:
  void SetSdkKey(const std::string& key) override { calls.push_back("sdk key " + key); }
  void InitializeSdk() override { calls.push_back("initialize"); }
  void SetVerboseLogging(bool on) override { calls.push_back(on ? "verbose on" : "verbose off"); }
  void SetUserId(const std::string& id) override { calls.push_back("user " + id); }
  void LoadRewardedAd(const std::string& id) override { calls.push_back("load rewarded " + id); }
  // Ignores the id and leaves no entry, so readiness polls can't come between a show request and a
  // check of the last call.
  bool IsRewardedAdReady(const std::string&) override { return rewardedReady; }
  void ShowRewardedAd(const std::string& id, const std::string& placement) override {
    calls.push_back("show rewarded " + id + " " + placement);
  }
  void LoadInterstitial(const std::string& id) override { calls.push_back("load inter " + id); }
  bool IsInterstitialReady(const std::string&) override { return interstitialReady; }
  void ShowInterstitial(const std::string& id, const std::string& placement) override {
    calls.push_back("show inter " + id + " " + placement);
  }
  void CreateBanner(const std::string& id, Pluvex::MaxBannerPosition) override { calls.push_back("banner " + id); }
  void SetBannerBackgroundColor(const std::string&, uint32_t) override { calls.push_back("banner colour"); }
  void ShowBanner(const std::string& id) override { calls.push_back("show banner " + id); }
  void HideBanner(const std::string& id) override { calls.push_back("hide banner " + id); }
  // Leaves no trace in the list; a test can't tell from it that the position was updated.
  void UpdateBannerPosition(const std::string&, float, float) override {}
  void SetBannerWidth(const std::string&, float) override {}
  void CreateMRec(const std::string& id, Pluvex::MaxBannerPosition) override { calls.push_back("mrec " + id); }
  void ShowMRec(const std::string& id) override { calls.push_back("show mrec " + id); }
  void HideMRec(const std::string& id) override { calls.push_back("hide mrec " + id); }
  void UpdateMRecPosition(const std::string&, float, float) override {}
  void SetTestDeviceAdvertisingIdentifiers(const std::vector<std::string>& ids) override {
    // Keeps just the first id. An empty list gives "test devices " with its trailing space and no
    // id.
    calls.push_back("test devices " + (ids.empty() ? std::string() : ids[0]));
  }
  void SetMuted(bool muted) override { muted_ = muted; }
  bool IsMuted() override { return muted_; }

  // Sends a notice from another thread, as the client library may, and waits for it to be handed over.
  template <typename F>
  static void FromAnotherThread(F&& send) {
    // What the callable captured by reference stays valid, since the caller is held in the join
    // until the thread ends.
    std::thread t(std::forward<F>(send));
    // After the join, whatever the notice wrote is visible to the test thread, so checks can
    // follow at once without a lock.
    t.join();
  }
  // Compares the whole text: "load rewarded" alone doesn't count "load rewarded rv-unit".
  size_t Count(const std::string& call) const {
    size_t n = 0;
    for (const auto& c : calls) n += c == call;
    return n;
  }

  std::vector<std::string> calls;
  // Not tied to the loaded notice: a test sets the flag as well as sending the notice.
  bool rewardedReady = false;
  bool interstitialReady = false;

 private:
  bool muted_ = false;
};

// One rewarded unit and one interstitial unit, in the Android lists; their ids are the ones the
// tests look for in requests and log lines. There is no banner or MRec entry.
inline const char* kMaxConfig = R"({"m_Map":{"MAX":{"SDKKey":"key123456789",
  "AndroidRewardedPlacementsWithEcpmFloor":[{"key":"rv-unit","value":"0"}],
  "AndroidInterstitialPlacementsWithEcpmFloor":[{"key":"inter-unit","value":"0"}]}}})";

class AdsTest : public engine::testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    // Capturing starts before the rest of the set-up, so messages from the manager's start are in
    // the list too.
    engine::testing::CaptureSdkLog(lines);
    engine::Reachability::SetOverride(engine::NetworkReachability::ReachableViaLocalAreaNetwork);
    engine::Reachability::Refresh();
    // A new hub for each test, so listeners put on an earlier test's hub are not on this one.
    SDK::GetInstance()->m_AdsDispather = std::make_shared<Pluvex::AdsEventDispatcher>();
  }
  void TearDown() override {
    // The override is static and would otherwise carry over into the next test.
    engine::Reachability::SetOverride(std::nullopt);
    EngineTest::TearDown();
  }
  // Parses the text straight into the shared configuration. Call it before the manager is
  // initialised, as the derived fixtures do.
  void UseConfig(const char* json) {
    Pluvex::PluginsInfoManager::Instance()->m_ConfigInfo = Pluvex::PluginsInfoManager::ReadPluginConfig(json, false, "test");
  }
  bool Logged(const std::string& part) const {
    for (const auto& l : lines)
      if (l.find(part) != std::string::npos) return true;
    return false;
  }
  // Counts lines, not occurrences: a line that holds the text twice adds one.
  size_t CountLogged(const std::string& part) const {
    size_t n = 0;
    for (const auto& l : lines) n += l.find(part) != std::string::npos;
    return n;
  }
  // A music entry that an ad has paused, to see when it is resumed.
  QuenlowSDK::Audio::Audio* PausedMusic() {
    auto clip = engine::AudioClip::Create("music", 30000, 1, 1000);
    int32_t id = QuenlowSDK::Audio::AudioManager::PlayMusic(clip, 1.0f, true, false);
    QuenlowSDK::Audio::AudioManager::PauseAllMusic();
    return QuenlowSDK::Audio::AudioManager::GetMusicAudio(id);
  }
  using SDK = Pluvex::SDK;
  std::vector<std::string> lines;
};

}  // namespace ads_testing
