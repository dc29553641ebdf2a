// The ads front of the plug-in layer: the providers, one ready list per full-screen format (best eCPM floor, then
// weight, first), the shows the game asks for, and the game's callbacks, queued from the providers' notices
// (on any thread) and run in order in the manager's per-frame tick on the main thread.
#pragma once
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include "framework/core/Manager.h"
#include "sdk/ads/AdsEventDispatcher.h"
#include "sdk/ads/IAdsProvider.h"

namespace Pluvex {

class AdsManager : public Framework::Singleton<AdsManager> {
 public:
  static constexpr const char* kMax = "MAX";
  // How long a notice or the tick waits for the callback queue before it goes on without it.
  static constexpr int kLockWaitMs = 200;

  AdsManager();
  ~AdsManager() override;

  // Starts the providers, subscribes the notices and empties the ready lists.
  void Initialize(bool isLowPowerDevice);
  bool IsRewardReady();
  bool IsInterstitialReady();
  int32_t RewardBufferCount();
  int32_t InterstitialBufferCount();
  std::string RewardVideoStatus();
  std::string InterstitialStatus();
  // Shows the best ready rewarded unit; `callback` answers on a later tick whether the reward was earned. Without
  // a ready unit it returns at once and the callback is never called.
  void PlayReward(std::function<void(bool)> callback, const std::string& placement);
  void PlayInterstitial(std::function<void()> callback, const std::string& placement);
  bool ShowOfferwall(const std::string& name, int32_t wait_request_millisecond,
                     std::function<void(bool)> show_pre_callback, std::function<void(bool)> show_post_callback);
  bool IsOfferwallReady(const std::string& name);
  void HandleLoad(AD_Type type);
  void ShowBanner();
  void HideBanner();
  void ShowMrec();
  void HideMrec();
  void UpdateBannerPosition(float x, float y);
  void UpdateMRECPosition(float x, float y);
  void SetBannerWidth(float width);
  void SetMuted(bool muted);
  bool IsMuted();
  void SetTestDeviceAdvertisingIdentifiers(const std::string& adid);
  void SpendCurrency();
  // Unsubscribes the notice handlers.
  void Clear();

  // Tests and tools: register a provider (the start registers the mediation adapter under "MAX").
  void RegisterProvider(const std::string& name, std::shared_ptr<IAdsProvider> provider, int32_t weight);
  // Actions waiting for the next tick.
  size_t PendingCallbacks();
  void Tick();

 private:
  friend struct AdsManagerLockProbe;
  void InitializeAllPlugins(bool isLowPowerDevice);
  void InitListeners();
  void LoadAllAds();
  IAdsProvider* Max();
  bool IsReady(std::vector<AdsUnitPtr>& list, const AdsUnitPtr& request);
  void Enqueue(std::function<void()> action);
  static void ResumeMusic();

  void OnAdsLoadFinish(const AdsUnitPtr& unit, const SDKErrorPtr& error);
  void OnAdsAvailabilityChanged(const AdsUnitPtr& unit, bool newState);
  void OnAdsImpression(const AdsUnitPtr& define);
  void OnAdsWatched(const AdsUnitPtr& define);
  void OnAdsPlayFinish(const AdsUnitPtr& unit, const SDKErrorPtr& error);
  void OnAdsClick(const AdsUnitPtr& define);

  // The game's callbacks in order of arrival; a notice that cannot take the lock in time leaves its action in
  // `lateQueue`, which the tick moves behind them, so none is lost.
  std::recursive_timed_mutex callbackLock;
  std::deque<std::function<void()>> callbackActionQueue;
  std::mutex lateLock;
  std::deque<std::function<void()>> lateQueue;
  std::deque<std::function<void()>> running_;

  AdsUnitPtr InterstitialReadyParam;
  AdsUnitPtr RewardReadyParam;
  // The ready lists and the pending callbacks, changed by the game and by the notices alike.
  std::recursive_mutex stateLock;
  std::function<void()> m_PlayInterstitialCallback;
  std::function<void(bool)> m_PlayRewardCallback;
  std::vector<AdsUnitPtr> m_InterstitialReady;
  std::vector<AdsUnitPtr> m_RewardReady;
  std::map<std::string, std::shared_ptr<IAdsProvider>> m_PluginsMap;
  std::map<IAdsProvider*, int32_t> m_ProviderWeightMap;

  std::shared_ptr<AdsEventDispatcher> subscribed_;
  std::vector<uint64_t> tokens_;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace Pluvex
