// The ads manager: ready lists, shows, and the game's callbacks run in the per-frame tick.
#include "sdk/ads/AdsManager.h"

#include <chrono>
#include <exception>

#include "engine/platform/net/Reachability.h"
#include "sdk/ads/AdConfig.h"
#include "sdk/ads/MaxPlugin.h"
#include "sdk/audio/AudioManager.h"
#include "sdk/core/SDKEvents.h"
#include "sdk/core/TimerManager.h"
#include "sdk/plugins/Constants.h"
#include "sdk/plugins/SDK.h"
#include "sdk/util/DebugUtil.h"

namespace Pluvex {

namespace {

using QuenlowSDK::DebugUtil;

// Makes a unit that stands for a request and not for a loaded ad: it carries a type but no plug-in
// name. The two ready checks and ShowOfferwall use it.
AdsUnitPtr RequestUnit(AD_Type type) {
  auto unit = std::make_shared<AdsUnitDefine>();
  unit->m_Type = type;
  unit->m_DestorySelf = true;
  return unit;
}

// Matches by pointer, not by content, and takes out one entry at most. A unit that is no longer in
// the list is simply ignored, so the watched and finish notices may both try to remove it.
void Remove(std::vector<AdsUnitPtr>& list, const AdsUnitPtr& unit) {
  for (auto it = list.begin(); it != list.end(); ++it)
    if (*it == unit) {
      list.erase(it);
      return;
    }
}

// Locks nothing itself; both callers hold stateLock while the list is walked.
std::string Status(const std::vector<AdsUnitPtr>& list) {
  std::string out;
  for (const auto& unit : list)
    out += TextFormat::Format("{0} | {1} | {2}\n", unit->m_PluginName, unit->m_EcpmFloor, unit->m_Weight);
  return out;
}

void ReportAdEvent(AD_Type type, AD_Event_Type event) {
  auto* sdk = SDK::GetInstance();
  if (sdk->loginService) sdk->loginService->LogAdEvent(static_cast<int32_t>(type), static_cast<int32_t>(event));
}

}  // namespace

AdsManager::AdsManager() {
  InterstitialReadyParam = RequestUnit(AD_Type::Interstitial);
  RewardReadyParam = RequestUnit(AD_Type::RewardVideo);
  std::weak_ptr<bool> alive = alive_;
  // The delegate is not unregistered here, so it holds a weak reference and does nothing once
  // alive_ has gone. Without that test a tick after destruction would use a dangling this.
  QuenlowSDK::TimerManager::Instance()->AddDelegate([alive, this](float) {
    if (alive.lock()) Tick();
  });
}

AdsManager::~AdsManager() { Clear(); }

// The order counts: providers must be registered before they can preload, and the listeners must
// be in place before LoadAllAds, or the notices of the first loaded units would miss the ready
// lists.
void AdsManager::Initialize(bool isLowPowerDevice) {
  InitializeAllPlugins(isLowPowerDevice);
  InitListeners();
  LoadAllAds();
  DebugUtil::Log("AdsManager.Initialize ----> {0} ad providers started", m_PluginsMap.size());
}

void AdsManager::InitializeAllPlugins(bool isLowPowerDevice) {
  auto* config = AdConfig::Instance();
  std::vector<std::pair<std::string, int32_t>> names;
  // Gathers each name once, with the weight from the first map that has it: 5 in the rewarded map
  // and 3 in the interstitial map gives 5. These names feed the log lines below; the provider
  // registered afterwards does not depend on them.
  const auto collect = [&](const AdWeightMap& map) {
    for (const auto& [name, weight] : map) {
      if (weight < 1) continue;
      bool known = false;
      for (const auto& entry : names) known = known || entry.first == name;
      if (!known) names.emplace_back(name, weight);
    }
  };
  collect(config->GetAdWeight());
  collect(config->GetInterstitialWeight());
  collect(config->GetOfferwallWeight());
  for (const auto& [name, weight] : names) {
    if (isLowPowerDevice && (name == "HostAds" || name == "AppLovin" || name == "AdColony" || name == "Chartboost"))
      DebugUtil::Log("AdManager 低端机型 不初始化{0}平台", name);
    else
      DebugUtil::Log("Plugin {0} weight {1}", name, weight);
  }
  RegisterProvider(kMax, std::make_shared<MaxPlugin>(), 100);
  for (const auto& [name, provider] : m_PluginsMap) {
    // Each provider is tried on its own, so one that throws does not keep the others from
    // starting. It stays registered and is still asked to preload.
    try {
      provider->Initialize();
    } catch (const std::exception& e) {
      // No stack trace is kept for a C++ exception: the provider's name stands in its place.
      DebugUtil::LogWarning("[广告]存在广告初始化异常，异常为{0}. \n堆栈: {1}", e.what(), name);
    }
  }
}

void AdsManager::RegisterProvider(const std::string& name, std::shared_ptr<IAdsProvider> provider, int32_t weight) {
  if (!provider) return;
  // The weight is recorded first because the next line moves the pointer away, after which
  // provider.get() would be null.
  m_ProviderWeightMap[provider.get()] = weight;
  m_PluginsMap[name] = std::move(provider);
}

void AdsManager::InitListeners() {
  // Dropping earlier subscriptions first keeps a second call from handling every notice twice.
  Clear();
  auto* sdk = SDK::GetInstance();
  if (!sdk->m_AdsDispather) sdk->m_AdsDispather = std::make_shared<AdsEventDispatcher>();
  // The manager keeps its own reference to the hub, so Clear removes the handlers from the one
  // they were added to even if the SDK has been given another since.
  subscribed_ = sdk->m_AdsDispather;
  auto& d = *subscribed_;
  // Clear finds the tokens by position, so a change to this order or number must be made there
  // too.
  tokens_ = {
      d.onAdsLoadFinish.Add([this](AdsUnitPtr u, SDKErrorPtr e) { OnAdsLoadFinish(u, e); }),
      d.onAdsPlayFinish.Add([this](AdsUnitPtr u, SDKErrorPtr e) { OnAdsPlayFinish(u, e); }),
      d.onAdsAvailabilityChanged.Add([this](AdsUnitPtr u, bool s) { OnAdsAvailabilityChanged(u, s); }),
      d.onAdsWatched.Add([this](AdsUnitPtr u) { OnAdsWatched(u); }),
      d.onAdsClick.Add([this](AdsUnitPtr u) { OnAdsClick(u); }),
      d.onAdsImpression.Add([this](AdsUnitPtr u) { OnAdsImpression(u); }),
  };
}

void AdsManager::Clear() {
  if (!subscribed_ || tokens_.size() != 6) {
    subscribed_.reset();
    tokens_.clear();
    return;
  }
  auto& d = *subscribed_;
  d.onAdsLoadFinish.Remove(tokens_[0]);
  d.onAdsPlayFinish.Remove(tokens_[1]);
  d.onAdsAvailabilityChanged.Remove(tokens_[2]);
  d.onAdsWatched.Remove(tokens_[3]);
  d.onAdsClick.Remove(tokens_[4]);
  d.onAdsImpression.Remove(tokens_[5]);
  subscribed_.reset();
  tokens_.clear();
}

void AdsManager::LoadAllAds() {
  {
    // The lists are emptied before any provider is asked, so a unit that arrives during PreloadAds
    // is kept. The lock is released first so that provider code does not run under it.
    std::lock_guard<std::recursive_mutex> guard(stateLock);
    m_RewardReady.clear();
    m_InterstitialReady.clear();
  }
  for (const auto& [name, provider] : m_PluginsMap) provider->PreloadAds();
}

// Null until InitializeAllPlugins has registered the provider. The banner, MREC and sound calls
// below rely on this test and do nothing before then.
IAdsProvider* AdsManager::Max() {
  auto it = m_PluginsMap.find(kMax);
  return it == m_PluginsMap.end() ? nullptr : it->second.get();
}

// Ready takes three things: a network, at least one unit in the list and the provider's own
// agreement. The provider is asked after stateLock is released, so the list may have changed by
// the time a caller acts on a yes.
bool AdsManager::IsReady(std::vector<AdsUnitPtr>& list, const AdsUnitPtr& request) {
  if (engine::Reachability::internetReachability() == engine::NetworkReachability::NotReachable) return false;
  {
    std::lock_guard<std::recursive_mutex> guard(stateLock);
    if (list.empty()) return false;
  }
  auto* max = Max();
  return max && max->IsAdsReady(request);
}

bool AdsManager::IsRewardReady() { return IsReady(m_RewardReady, RewardReadyParam); }
bool AdsManager::IsInterstitialReady() { return IsReady(m_InterstitialReady, InterstitialReadyParam); }

int32_t AdsManager::RewardBufferCount() {
  std::lock_guard<std::recursive_mutex> guard(stateLock);
  return static_cast<int32_t>(m_RewardReady.size());
}
int32_t AdsManager::InterstitialBufferCount() {
  std::lock_guard<std::recursive_mutex> guard(stateLock);
  return static_cast<int32_t>(m_InterstitialReady.size());
}
std::string AdsManager::RewardVideoStatus() {
  std::lock_guard<std::recursive_mutex> guard(stateLock);
  return Status(m_RewardReady);
}
std::string AdsManager::InterstitialStatus() {
  std::lock_guard<std::recursive_mutex> guard(stateLock);
  return Status(m_InterstitialReady);
}

void AdsManager::ResumeMusic() { QuenlowSDK::Audio::AudioManager::ResumeAllMusic(); }

// When no ad is ready, or no unit can be picked, this returns without calling the callback. Once a
// unit is picked, the callback is parked in m_PlayRewardCallback and answered through the queue:
// by OnAdsWatched, by OnAdsPlayFinish on an error, or below when the show does not start.
void AdsManager::PlayReward(std::function<void(bool)> callback, const std::string& placement) {
  if (!IsRewardReady()) return;
  AdsUnitPtr unit;
  {
    std::lock_guard<std::recursive_mutex> guard(stateLock);
    unit = AdDispatcher::PickAdsUnitDefine(&m_RewardReady, true);
    DebugUtil::Log("AdsManager.PlayReward ----> {0} rewarded units left", m_RewardReady.size());
    if (!unit) return;
    // Stored before PlayAds runs, because the provider may raise its notices during that call and
    // the handlers look for the callback here.
    m_PlayRewardCallback = callback;
  }
  DebugUtil::Log("AdsManager.PlayReward ----> plugin:{0} param:{1} placement:{2} type:{3} ecpm:{4}",
                 unit->m_PluginName, unit->m_PluginParam, placement, AD_TypeName(unit->m_Type), unit->m_EcpmFloor);
  auto it = m_PluginsMap.find(unit->m_PluginName);
  bool started = false;
  if (it != m_PluginsMap.end()) {
    started = it->second->PlayAds(unit, placement);
    // Asked of the provider: an impression for the login service, whether or not the show started.
    ReportAdEvent(unit->m_Type, AD_Event_Type::Impression);
  }
  if (started) return;
  // A show that does not start answers no on the next tick, with the music back on.
  std::function<void(bool)> pending;
  {
    std::lock_guard<std::recursive_mutex> guard(stateLock);
    // If a notice during PlayAds has already taken the callback, pending is empty and the queued
    // step just resumes the music, so the caller is not answered twice. The member is reset
    // explicitly because a moved-from std::function has an unspecified state.
    pending = std::move(m_PlayRewardCallback);
    m_PlayRewardCallback = nullptr;
  }
  Enqueue([pending] {
    ResumeMusic();
    if (pending) pending(false);
  });
}

// Unlike PlayReward this does not ask the network or the provider first; having a unit to pick is
// enough. The callback takes no result, so it runs after a show and after a failed start alike and
// tells the caller just that the game may go on. Without a unit it is not called.
void AdsManager::PlayInterstitial(std::function<void()> callback, const std::string& placement) {
  AdsUnitPtr unit;
  {
    std::lock_guard<std::recursive_mutex> guard(stateLock);
    DebugUtil::Log("AdsManager.PlayInterstitial ----> {0} interstitial units ready", m_InterstitialReady.size());
    unit = AdDispatcher::PickAdsUnitDefine(&m_InterstitialReady, true);
    if (!unit) return;
    m_PlayInterstitialCallback = callback;
  }
  DebugUtil::Log("AdsManager.PlayInterstitial ----> plugin:{0} param:{1} placement:{2} type:{3} ecpm:{4}",
                 unit->m_PluginName, unit->m_PluginParam, placement, AD_TypeName(unit->m_Type), unit->m_EcpmFloor);
  auto it = m_PluginsMap.find(unit->m_PluginName);
  bool started = false;
  if (it != m_PluginsMap.end()) {
    started = it->second->PlayAds(unit, placement);
    // Asked of the provider: an impression for the login service, whether or not the show started.
    ReportAdEvent(unit->m_Type, AD_Event_Type::Impression);
  }
  if (started) return;
  std::function<void()> pending;
  {
    std::lock_guard<std::recursive_mutex> guard(stateLock);
    // As with rewarded ads, a callback already taken by a notice leaves pending empty.
    pending = std::move(m_PlayInterstitialCallback);
    m_PlayInterstitialCallback = nullptr;
  }
  Enqueue([pending] {
    ResumeMusic();
    if (pending) pending();
  });
}

bool AdsManager::IsOfferwallReady(const std::string& name) {
  if (engine::Reachability::internetReachability() == engine::NetworkReachability::NotReachable) return false;
  auto it = m_PluginsMap.find(name);
  return it != m_PluginsMap.end() && it->second->IsAdsReady(nullptr);
}

// When the wall is not ready, the first callback hears false at once on the calling thread and the
// second is never called. Otherwise both travel inside the unit to the provider and bypass this
// manager's queue. True means the request was handed over; what PlayAds returns is not looked at.
bool AdsManager::ShowOfferwall(const std::string& name, int32_t wait_request_millisecond,
                               std::function<void(bool)> show_pre_callback,
                               std::function<void(bool)> show_post_callback) {
  if (!IsOfferwallReady(name)) {
    if (show_pre_callback) show_pre_callback(false);
    return false;
  }
  auto unit = RequestUnit(AD_Type::OfferWall);
  unit->show_pre_callback = std::move(show_pre_callback);
  unit->show_post_callback = std::move(show_post_callback);
  unit->m_wait_request_millisecond = wait_request_millisecond;
  // Indexing cannot insert an empty entry here, since IsOfferwallReady has just found this name.
  m_PluginsMap[name]->PlayAds(unit, "");
  return true;
}

void AdsManager::HandleLoad(AD_Type type) {
  if (auto* max = Max()) max->HandleLoad(type);
}
void AdsManager::ShowBanner() {
  if (auto* max = Max()) max->ShowBanner();
}
void AdsManager::HideBanner() {
  if (auto* max = Max()) max->HideBanner();
}
void AdsManager::ShowMrec() {
  if (auto* max = Max()) max->ShowMRec();
}
void AdsManager::HideMrec() {
  if (auto* max = Max()) max->HideMRec();
}
void AdsManager::UpdateBannerPosition(float x, float y) {
  if (auto* max = Max()) max->UpdateBannerPosition(x, y);
}
void AdsManager::UpdateMRECPosition(float x, float y) {
  if (auto* max = Max()) max->UpdateMRECPosition(x, y);
}
void AdsManager::SetBannerWidth(float width) {
  if (auto* max = Max()) max->SetBannerWidth(width);
}
void AdsManager::SetMuted(bool muted) {
  if (auto* max = Max()) max->SetMuted(muted);
}
bool AdsManager::IsMuted() {
  auto* max = Max();
  // Without a provider the answer is false.
  return max && max->IsMuted();
}
void AdsManager::SetTestDeviceAdvertisingIdentifiers(const std::string& adid) {
  if (adid.empty()) return;
  for (const auto& [name, provider] : m_PluginsMap) provider->SetTestDeviceAdvertisingIdentifiers(adid);
}
void AdsManager::SpendCurrency() {
  for (const auto& [name, provider] : m_PluginsMap) provider->SpendCurrency();
}

// ---- Notices (any thread) ----

void AdsManager::Enqueue(std::function<void()> action) {
  // The wait is bounded so that a notice thread is not held up for long; on a timeout the action
  // goes to lateQueue and is not lost. Tick collects that queue second, so a late action may run
  // behind some that were queued after it. Handlers call this while holding stateLock, so code
  // that holds callbackLock must not go on to take stateLock.
  if (callbackLock.try_lock_for(std::chrono::milliseconds(kLockWaitMs))) {
    callbackActionQueue.push_back(std::move(action));
    callbackLock.unlock();
    return;
  }
  std::lock_guard<std::mutex> guard(lateLock);
  lateQueue.push_back(std::move(action));
}

void AdsManager::OnAdsLoadFinish(const AdsUnitPtr& unit, const SDKErrorPtr& error) {
  // No error, success and the delayed code all count as a load; any other code raises the failure
  // event.
  if (error && error->err != Constants::kErrorSuccess && error->err != Constants::kErrorDelayed) {
    // Notices may come on any thread, so the event goes through the queue and its listeners run in
    // the tick.
    Enqueue([] { QuenlowSDK::EventManager::Instance()->Trigger<QuenlowSDK::SDKEvents::AdsLoadFailEvent>()->Trigger(); });
    return;
  }
  if (!unit) {
    SDK::FormatDebug("the coming unit is nulllllllllllll");
    return;
  }
  std::lock_guard<std::recursive_mutex> guard(stateLock);
  if (unit->m_Type == AD_Type::RewardVideo) {
    m_RewardReady.push_back(unit);
    // Sorted again after every arrival, so the list is in order whenever a play call picks from
    // it. Units of other types, such as offer walls, enter neither list.
    AdDispatcher::SortAdUnits(&m_RewardReady);
  } else if (unit->m_Type == AD_Type::Interstitial) {
    m_InterstitialReady.push_back(unit);
    AdDispatcher::SortAdUnits(&m_InterstitialReady);
  }
}

void AdsManager::OnAdsWatched(const AdsUnitPtr& define) {
  DebugUtil::Log("AdsManager.OnAdsWatched");
  if (!define) return;
  std::lock_guard<std::recursive_mutex> guard(stateLock);
  if (define->m_Type == AD_Type::RewardVideo) {
    if (m_PlayRewardCallback) {
      // The answer carries the unit's m_Need_Reward, so a watched ad can still answer false.
      // Taking the callback out of the member here means that a later finish notice with an error
      // finds nothing to answer.
      Enqueue([callback = std::move(m_PlayRewardCallback), rewarded = define->m_Need_Reward] { callback(rewarded); });
      m_PlayRewardCallback = nullptr;
    }
    if (define->m_DestorySelf) Remove(m_RewardReady, define);
  } else if (define->m_Type == AD_Type::Interstitial) {
    if (define->m_DestorySelf) Remove(m_InterstitialReady, define);
  }
}

void AdsManager::OnAdsPlayFinish(const AdsUnitPtr& unit, const SDKErrorPtr& error) {
  if (!unit) return;
  DebugUtil::Log("AdsManager.OnAdsPlayFinish ----> ads play finished for id:{0}, error is {1}", unit->m_PluginParam,
                 error ? error->ToString() : std::string("null"));
  // Units not marked m_DestorySelf stop here: they keep their place in the list, and neither the
  // music nor a waiting callback is touched.
  if (!unit->m_DestorySelf) return;
  std::lock_guard<std::recursive_mutex> guard(stateLock);
  if (unit->m_Type == AD_Type::RewardVideo) {
    Remove(m_RewardReady, unit);
    // Queued ahead of the failure answer, so the music is back on before the caller's code runs.
    // If there was no error and a callback is still waiting, it is left for the watched notice.
    Enqueue(&AdsManager::ResumeMusic);
    // A show that failed sends no watched notice: its caller hears no now.
    if (error && m_PlayRewardCallback) {
      Enqueue([callback = std::move(m_PlayRewardCallback)] { callback(false); });
      m_PlayRewardCallback = nullptr;
    }
  } else if (unit->m_Type == AD_Type::Interstitial) {
    // A finished and a failed interstitial both release the waiting caller. OnAdsWatched does not
    // touch this callback, so a normal show is answered here.
    if (m_PlayInterstitialCallback) {
      if (error) Enqueue(&AdsManager::ResumeMusic);
      Enqueue(std::move(m_PlayInterstitialCallback));
      m_PlayInterstitialCallback = nullptr;
    }
    Remove(m_InterstitialReady, unit);
  }
}

void AdsManager::OnAdsClick(const AdsUnitPtr& define) {
  DebugUtil::Log("AdsManager.OnAdsClick");
  if (!define) return;
  DebugUtil::Log("AdsManager.OnAdsClick for place ----> {0}", define->m_Placement);
  // Sent directly on the thread that raised the notice, not through the queue.
  ReportAdEvent(define->m_Type, AD_Event_Type::Click);
}

void AdsManager::OnAdsImpression(const AdsUnitPtr& define) {
  DebugUtil::Log("AdsManager.OnAdsImpression");
  if (!define) return;
  DebugUtil::Log("AdsManager.OnAdsImpression for place ----> {0}", define->m_Placement);
  ReportAdEvent(define->m_Type, AD_Event_Type::Impression);
}

// Logs the change and leaves the ready lists alone; units enter them through OnAdsLoadFinish. A
// null unit is logged with an empty id.
void AdsManager::OnAdsAvailabilityChanged(const AdsUnitPtr& unit, bool newState) {
  DebugUtil::Log("AdsManager.OnAdsAvailabilityChanged ----> ads availablility changed for id:{0}, new state is {1}",
                 unit ? unit->m_PluginParam : std::string(), newState);
}

size_t AdsManager::PendingCallbacks() {
  // running_ has no lock because it belongs to the thread that runs Tick, so call this from there.
  // An action that asks is not counted itself, as it has already left the queue.
  size_t n = running_.size();
  {
    std::lock_guard<std::recursive_timed_mutex> guard(callbackLock);
    n += callbackActionQueue.size();
  }
  std::lock_guard<std::mutex> guard(lateLock);
  return n + lateQueue.size();
}

// ---- Per-frame tick (main thread) ----

void AdsManager::Tick() {
  // If the lock is not free in time, the whole pass is put off to the next frame, including
  // actions left over from an earlier failure.
  if (!callbackLock.try_lock_for(std::chrono::milliseconds(kLockWaitMs))) return;
  // Usually nothing is left over and the two queues just change places. After a failure the new
  // actions are appended, so the older ones still go first.
  if (running_.empty())
    running_.swap(callbackActionQueue);
  else
    for (auto& action : callbackActionQueue) running_.push_back(std::move(action));
  callbackActionQueue.clear();
  callbackLock.unlock();
  {
    // Taken after callbackLock is released, so the two locks are never held together.
    std::lock_guard<std::mutex> guard(lateLock);
    for (auto& action : lateQueue) running_.push_back(std::move(action));
    lateQueue.clear();
  }
  // Run outside the lock, in order of arrival; an action that fails leaves those behind it for the next tick.
  while (!running_.empty()) {
    // Taken out of the queue before it runs, so an action that throws is not tried again. Actions
    // queued by a running action land in callbackActionQueue and wait for the next tick, which
    // keeps this loop finite.
    auto action = std::move(running_.front());
    running_.pop_front();
    try {
      if (action) action();
    } catch (const std::exception& e) {
      DebugUtil::LogError("AdsManager: an ad callback failed: {0}", e.what());
      // With A, B and C queued and B throwing, A runs, B is logged and C stays in running_. C then
      // opens the next tick, ahead of anything queued meanwhile.
      return;
    }
  }
}

}  // namespace Pluvex
