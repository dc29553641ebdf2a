// The mediation adapter: client start, debounced loads, notices and revenue.
#include "sdk/ads/MaxPlugin.h"

#include <stdexcept>

#include "sdk/ads/AdsEventDispatcher.h"
#include "sdk/core/TimerManager.h"
#include "sdk/plugins/Constants.h"
#include "sdk/plugins/PluginHooks.h"
#include "sdk/plugins/SDK.h"
#include "sdk/util/DebugUtil.h"

namespace Pluvex {

namespace {

using QuenlowSDK::DebugUtil;

// Joins the mediation client's notices to the SDK's ad dispatcher, login service and revenue
// trackers. Initialize hooks the client's start notice, reads the ad unit ids and starts the
// client; that notice leads to OnSdkInitialized, which sets the other handlers and plans the first
// loads. Load results and the ends of shows go to the dispatcher straight from the notice, while
// impressions, clicks and revenue are put off to the main thread. A failed load, a failed display
// or a closed ad plans the next load, and m_Need_Reward carries an earned reward from its own
// notice to the closing one.
AdsUnitPtr NewUnit(AD_Type type, bool needReward = false) {
  auto unit = std::make_shared<AdsUnitDefine>();
  unit->m_Type = type;
  unit->m_PluginName = "MAX";
  unit->m_Need_Reward = needReward;
  return unit;
}

AdsEventDispatcher* Dispatcher() { return SDK::GetInstance()->m_AdsDispather.get(); }

SDKErrorPtr Error(const char* text) {
  return std::make_shared<const PluginStructs::SDKError>(Constants::kErrorUnknown, 0, text);
}

// The enum values themselves are sent, so renumbering AD_Type or AD_Event_Type changes what the
// service receives: a click on a rewarded ad goes out as 2, 1.
void Report(AD_Type type, AD_Event_Type event) {
  auto* sdk = SDK::GetInstance();
  if (sdk->loginService) sdk->loginService->LogAdEvent(static_cast<int32_t>(type), static_cast<int32_t>(event));
}

// One placement per format is used, the first in the list. The pointer leads into the list, so
// callers copy the string at once.
const std::string* FirstKey(const std::vector<KVPair>& list) { return list.empty() ? nullptr : &list.front().key; }

}  // namespace

// The counter gives each action a debounce key of its own, as in "MaxPlugin.click.7" and
// "MaxPlugin.click.8", so two clicks are not merged into one. It is atomic because notices may
// come from several threads at the same time.
void MaxPlugin::OnMainThread(const char* what, std::function<void()> action) {
  static std::atomic<uint64_t> next{0};
  QuenlowSDK::DelayActionManager::Instance()->DebounceInFrameTime(
      std::string("MaxPlugin.") + what + "." + std::to_string(++next), 1, std::move(action));
}

// The plug-in must be owned by a shared_ptr, because the handlers reach it through weak_from_this.
// The start notice is hooked before InitializeSdk, so it cannot be missed.
void MaxPlugin::Initialize() {
  client_ = MediationClient::Shared();
  // Made here, on the main thread, before any notice may need it from another.
  QuenlowSDK::DelayActionManager::Instance();
  std::weak_ptr<MaxPlugin> self = weak_from_this();
  Client().notices.initialized = [self] {
    OnMainThread("initialized", [self] {
      if (auto plugin = self.lock()) plugin->OnSdkInitialized();
    });
  };
  m_ConfigInfo = PluginsInfoManager::Instance()->UsePlugin("MAX")
                     ? PluginsInfoManager::Instance()->GetPluginConfig<MAXConfigInfo>("MAX")
                     : nullptr;
  if (!m_ConfigInfo) {
    DebugUtil::LogError("MAX config is null. please check SDKEditor");
    return;
  }
  m_PluginDefine = PluginDefine(m_ConfigInfo->SDKKey, "MAX", "1.0");
  // A format without a placement stays off, said once, and the others still start.
  if (const auto* id = FirstKey(m_ConfigInfo->AndroidRewardedPlacementsWithEcpmFloor))
    rewardedAdUnitId = *id;
  else
    DebugUtil::LogError("MaxPlugin : the MAX config has no Android rewarded placement; rewarded videos stay off.");
  if (const auto* id = FirstKey(m_ConfigInfo->AndroidInterstitialPlacementsWithEcpmFloor))
    interstitialAdUnitId = *id;
  else
    DebugUtil::LogError("MaxPlugin : the MAX config has no Android interstitial placement; interstitials stay off.");
  // A missing banner or MREC placement is not logged; the empty id makes the matching load return
  // at once.
  if (const auto* id = FirstKey(m_ConfigInfo->AndroidBannerPlacementsWithEcpmFloor)) bannerAdUnitId = *id;
  if (const auto* id = FirstKey(m_ConfigInfo->AndroidMRECPlacementsWithEcpmFloor)) mrecAdUnitId = *id;
  Client().SetSdkKey(m_ConfigInfo->SDKKey);
  Client().InitializeSdk();
}

// Sets the load handlers of a format before its load is planned, so the first answer finds them in
// place. Those that need the plug-in hold it weakly, so the client's notices do not keep it alive.
void MaxPlugin::OnSdkInitialized() {
  DebugUtil::Log("Max SDK init successfully");
  Client().SetVerboseLogging(false);
  std::weak_ptr<MaxPlugin> self = weak_from_this();
  auto& n = Client().notices;

  // Rewarded.
  n.rewardedLoaded = [](const std::string& id, const MaxAdInfo&) {
    DebugUtil::Log("MaxPlugin : adUnit {0} is loaded.", id);
    // The unit names the format and "MAX" but not the client's ad unit id, so its key is "@MAX"
    // whatever the format.
    if (auto* d = Dispatcher()) d->ProcessAdsLoaded(NewUnit(AD_Type::RewardVideo), nullptr);
  };
  n.rewardedLoadFailed = [self](const std::string& id, const MaxErrorInfo&) {
    DebugUtil::Log("MaxPlugin : adUnit {0} failed to load.", id);
    if (auto* d = Dispatcher()) d->ProcessAdsLoaded(NewUnit(AD_Type::RewardVideo), Error("max rewarded load fail"));
    // Plans a retry; there is no count of tries, and the debounce sets the least gap before the
    // next one.
    if (auto plugin = self.lock()) plugin->LoadRewardedAd();
  };
  n.rewardedDisplayFailed = [self](const std::string& id, const MaxErrorInfo&, const MaxAdInfo&) {
    DebugUtil::Log("MaxPlugin : adUnit {0} failed to display.", id);
    // The show ended before it began: the manager answers its caller with no reward.
    if (auto* d = Dispatcher()) d->ProcessAdsPlayFinished(NewUnit(AD_Type::RewardVideo), Error("max rewarded display fail"));
    if (auto plugin = self.lock()) plugin->LoadRewardedAd();
  };
  n.rewardedDisplayed = [](const std::string& id, const MaxAdInfo&) {
    DebugUtil::Log("MaxPlugin : adUnit {0} displayed.", id);
    OnMainThread("impression", [] { Report(AD_Type::RewardVideo, AD_Event_Type::Impression); });
  };
  n.rewardedClicked = [](const std::string& id, const MaxAdInfo&) {
    DebugUtil::Log("MaxPlugin : adUnit {0} clicked.", id);
    OnMainThread("click", [] { Report(AD_Type::RewardVideo, AD_Event_Type::Click); });
  };
  n.rewardedReceivedReward = [self](const std::string& id, const MaxReward&, const MaxAdInfo&) {
    // Noted but not passed on yet: the reward is reported when the ad is hidden.
    if (auto plugin = self.lock()) plugin->m_Need_Reward = true;
    DebugUtil::Log("MaxPlugin : adUnit {0} received reward.", id);
  };
  n.rewardedHidden = [self](const std::string& id, const MaxAdInfo&) {
    DebugUtil::Log("MaxPlugin : adUnit {0} dismissed.", id);
    auto plugin = self.lock();
    // True only if a reward notice came since the flag was last cleared; if the plug-in is gone,
    // the unit says no reward.
    auto unit = NewUnit(AD_Type::RewardVideo, plugin && plugin->m_Need_Reward.load());
    if (auto* d = Dispatcher()) {
      d->ProcessAdsPlayFinished(unit, nullptr);
      d->ProcessAdsWatched(unit);
    }
    if (!plugin) return;
    plugin->m_Need_Reward = false;
    plugin->LoadRewardedAd();
  };
  n.rewardedRevenuePaid = [self](const std::string& id, const MaxAdInfo& info) {
    if (auto plugin = self.lock()) plugin->OnRevenuePaid(id, info);
  };
  LoadRewardedAd();

  // Interstitial: the first load waits for the game's HandleLoad.
  n.interstitialLoaded = [](const std::string& id, const MaxAdInfo&) {
    DebugUtil::Log("MaxPlugin : adUnit {0} is loaded.", id);
    if (auto* d = Dispatcher()) d->ProcessAdsLoaded(NewUnit(AD_Type::Interstitial), nullptr);
  };
  n.interstitialLoadFailed = [self](const std::string& id, const MaxErrorInfo&) {
    DebugUtil::LogWarning("MaxPlugin : adUnit {0} fail to load.", id);
    if (auto* d = Dispatcher())
      d->ProcessAdsLoaded(NewUnit(AD_Type::Interstitial), Error("max interstitial load fail"));
    if (auto plugin = self.lock()) plugin->LoadInterstitial();
  };
  n.interstitialDisplayFailed = [self](const std::string& id, const MaxErrorInfo&, const MaxAdInfo&) {
    DebugUtil::Log("MaxPlugin : adUnit {0} failed to display.", id);
    if (auto* d = Dispatcher())
      d->ProcessAdsPlayFinished(NewUnit(AD_Type::Interstitial), Error("max interstitial display fail"));
    if (auto plugin = self.lock()) plugin->LoadInterstitial();
  };
  n.interstitialHidden = [self](const std::string& id, const MaxAdInfo&) {
    DebugUtil::Log("MaxPlugin : adUnit {0} is closed.", id);
    // Planned before the dispatcher hears of the end; the debounce keeps the load itself out of
    // this notice.
    if (auto plugin = self.lock()) plugin->LoadInterstitial();
    if (auto* d = Dispatcher()) d->ProcessAdsPlayFinished(NewUnit(AD_Type::Interstitial), nullptr);
  };
  n.interstitialDisplayed = [](const std::string& id, const MaxAdInfo&) {
    DebugUtil::Log("MaxPlugin : adUnit {0} displayed.", id);
    OnMainThread("impression", [] { Report(AD_Type::Interstitial, AD_Event_Type::Impression); });
  };
  n.interstitialClicked = [](const std::string& id, const MaxAdInfo&) {
    DebugUtil::Log("MaxPlugin : adUnit {0} clicked.", id);
    OnMainThread("click", [] { Report(AD_Type::Interstitial, AD_Event_Type::Click); });
  };
  // Copies the handler, so this must stay below the rewarded assignment. One handler serves the
  // four formats because MaxAdInfo carries the ad unit and the format.
  n.interstitialRevenuePaid = n.rewardedRevenuePaid;

  n.bannerRevenuePaid = n.rewardedRevenuePaid;
  LoadBannerAd();
  n.mrecRevenuePaid = n.rewardedRevenuePaid;
  LoadMrecAd();

  QuenlowSDK::TimerManager::Instance()->AddDelegate([self](float) {
    if (auto plugin = self.lock()) plugin->Tick();
  });
}

// Gives the client the player's id once. Until the save is loaded and the id is not 0, it returns
// and tries again on the next tick.
void MaxPlugin::Tick() {
  if (userIdSet) return;
  auto& hooks = PluginHooks::Current();
  if (!hooks.saveLoaded || !hooks.saveLoaded() || !hooks.playerId) return;
  uint64_t id = hooks.playerId();
  if (id == 0) return;
  Client().SetUserId(std::to_string(id));
  userIdSet = true;
}

void MaxPlugin::OnRevenuePaid(const std::string&, const MaxAdInfo& info) {
  // The action captures a copy of `info` and not the plug-in: the reference may end with the
  // notice, and the revenue is still reported if the plug-in is gone by then.
  OnMainThread("revenue", [info] {
    DebugUtil::Log("MaxPlugin : adUnit {0} get revenue paid. revenue: {1} , network : {2} , placement: {3}",
                   info.adUnitIdentifier, info.revenue, info.networkName, info.placement);
    auto* sdk = SDK::GetInstance();
    if (sdk->adjustPlugin)
      sdk->adjustPlugin->TrackAdRevenue(info.revenue, info.networkName, info.adUnitIdentifier, info.placement);
    if (sdk->firebasePlugin)
      sdk->firebasePlugin->TrackAdRevenue(info.revenue, info.networkName, info.adUnitIdentifier, info.placement,
                                          info.adFormat);
  });
}

// ---- Loads, each debounced per ad unit in frame time, the clock the ad network fills by ----

void MaxPlugin::LoadRewardedAd() {
  if (rewardedAdUnitId.empty() || !client_) return;
  const std::string id = rewardedAdUnitId;
  DebugUtil::Log("MaxPlugin : plan to load rewarded adUnit {0}.", id);
  std::weak_ptr<MaxPlugin> self = weak_from_this();
  // The ad unit id is the debounce key, so a burst of requests for it ends in one load. The id is
  // copied into the action, which checks again that the plug-in still exists.
  QuenlowSDK::DelayActionManager::Instance()->DebounceInFrameTime(id, kLoadDebounceMs, [self, id] {
    auto plugin = self.lock();
    if (!plugin) return;
    DebugUtil::Log("MaxPlugin : plan to load rewarded adUnit {0}.", id);
    plugin->Client().LoadRewardedAd(id);
  });
}

void MaxPlugin::LoadInterstitial() {
  if (interstitialAdUnitId.empty() || !client_) return;
  const std::string id = interstitialAdUnitId;
  DebugUtil::Log("MaxPlugin : plan to load inter adUnit {0}.", id);
  std::weak_ptr<MaxPlugin> self = weak_from_this();
  QuenlowSDK::DelayActionManager::Instance()->DebounceInFrameTime(id, kLoadDebounceMs, [self, id] {
    auto plugin = self.lock();
    if (!plugin) return;
    DebugUtil::Log("MaxPlugin : start to load inter adUnit {0}.", id);
    plugin->Client().LoadInterstitial(id);
  });
}

// Creates the banner without showing it; ShowBanner does that. The desktop client ignores a show
// whose id CreateBanner has not given it, so this action must have run first.
void MaxPlugin::LoadBannerAd() {
  if (bannerAdUnitId.empty() || !client_) return;
  const std::string id = bannerAdUnitId;
  DebugUtil::Log("MaxPlugin : plan to load banner adUnit {0}.", id);
  std::weak_ptr<MaxPlugin> self = weak_from_this();
  QuenlowSDK::DelayActionManager::Instance()->DebounceInFrameTime(id, kLoadDebounceMs, [self, id] {
    auto plugin = self.lock();
    if (!plugin) return;
    DebugUtil::Log("MaxPlugin : plan to load banner adUnit {0}.", id);
    plugin->Client().CreateBanner(id, MaxBannerPosition::BottomCenter);
    plugin->Client().SetBannerBackgroundColor(id, 0x00000000u);
  });
}

void MaxPlugin::LoadMrecAd() {
  if (mrecAdUnitId.empty() || !client_) return;
  const std::string id = mrecAdUnitId;
  DebugUtil::Log("MaxPlugin : plan to load mrec adUnit {0}.", id);
  std::weak_ptr<MaxPlugin> self = weak_from_this();
  QuenlowSDK::DelayActionManager::Instance()->DebounceInFrameTime(id, kLoadDebounceMs, [self, id] {
    auto plugin = self.lock();
    if (!plugin) return;
    DebugUtil::Log("MaxPlugin : plan to load mrec adUnit {0}.", id);
    plugin->Client().CreateMRec(id, MaxBannerPosition::Centered);
  });
}

// ---- Provider operations ----

bool MaxPlugin::PlayAds(const AdsUnitPtr& unit, const std::string& placement) {
  // A reward left from an earlier show must not count for this one.
  m_Need_Reward = false;
  if (!unit || !client_) return false;
  // Only the unit's format is read; the ids are the plug-in's own. True means that the client was
  // asked to show: a failure after that arrives as a display-failed notice.
  if (unit->m_Type == AD_Type::RewardVideo && Client().IsRewardedAdReady(rewardedAdUnitId)) {
    Client().ShowRewardedAd(rewardedAdUnitId, placement);
    return true;
  }
  if (unit->m_Type == AD_Type::Interstitial && Client().IsInterstitialReady(interstitialAdUnitId)) {
    Client().ShowInterstitial(interstitialAdUnitId, placement);
    return true;
  }
  return false;
}

// Asks the client at that moment and keeps no state here. Formats other than rewarded and
// interstitial answer false.
bool MaxPlugin::IsAdsReady(const AdsUnitPtr& unit) {
  if (!unit || !client_) return false;
  if (unit->m_Type == AD_Type::RewardVideo) return Client().IsRewardedAdReady(rewardedAdUnitId);
  if (unit->m_Type == AD_Type::Interstitial) return Client().IsInterstitialReady(interstitialAdUnitId);
  return false;
}

// Lets the game start the first interstitial load. Other types are passed over: OnSdkInitialized
// plans the rewarded, banner and MREC loads.
void MaxPlugin::HandleLoad(AD_Type type) {
  if (type == AD_Type::Interstitial) LoadInterstitial();
}

bool MaxPlugin::DisposeAd(const AdsUnitPtr&) { throw std::logic_error("MaxPlugin.DisposeAd is not implemented"); }
void MaxPlugin::DisposePlugin(const std::string&) { throw std::logic_error("MaxPlugin.DisposePlugin is not implemented"); }

// Before Initialize there is no client, and the call is dropped, not stored: a mute set then has
// to be repeated. The forwarding methods below follow the same rule.
void MaxPlugin::SetMuted(bool muted) {
  if (client_) Client().SetMuted(muted);
}
bool MaxPlugin::IsMuted() { return client_ && Client().IsMuted(); }
void MaxPlugin::ShowBanner() {
  if (client_) Client().ShowBanner(bannerAdUnitId);
}
void MaxPlugin::HideBanner() {
  if (client_) Client().HideBanner(bannerAdUnitId);
}
void MaxPlugin::ShowMRec() {
  if (client_) Client().ShowMRec(mrecAdUnitId);
}
void MaxPlugin::HideMRec() {
  if (client_) Client().HideMRec(mrecAdUnitId);
}
void MaxPlugin::UpdateBannerPosition(float x, float y) {
  if (client_) Client().UpdateBannerPosition(bannerAdUnitId, x, y);
}
void MaxPlugin::UpdateMRECPosition(float x, float y) {
  if (client_) Client().UpdateMRecPosition(mrecAdUnitId, x, y);
}
void MaxPlugin::SetBannerWidth(float width) {
  if (client_) Client().SetBannerWidth(bannerAdUnitId, width);
}
void MaxPlugin::SetTestDeviceAdvertisingIdentifiers(const std::string& adid) {
  // The client takes a list; each call hands it one with just this id, and an empty id is not
  // sent.
  if (!adid.empty() && client_) Client().SetTestDeviceAdvertisingIdentifiers({adid});
}

// ---- GroupAdsProvider ----

bool GroupAdsProvider::PlayAds(const AdsUnitPtr& param) {
  // Tries the members in order and stops at the first that starts a show; members that are no ad
  // provider are skipped. The placement goes out empty.
  for (const auto& member : m_AllService)
    if (auto* ads = dynamic_cast<IAdsProvider*>(member.get()); ads && ads->PlayAds(param, "")) return true;
  return false;
}

bool GroupAdsProvider::IsAdsReady(const AdsUnitPtr& adsUnit) {
  for (const auto& member : m_AllService)
    if (auto* ads = dynamic_cast<IAdsProvider*>(member.get()); ads && ads->IsAdsReady(adsUnit)) return true;
  return false;
}

// The parameters are not used and the units that the members return are dropped. Unlike PlayAds,
// this does not stop at the first provider.
void GroupAdsProvider::PreloadAds(const std::vector<PreloadAdsParam>&) {
  for (const auto& member : m_AllService)
    if (auto* ads = dynamic_cast<IAdsProvider*>(member.get())) ads->PreloadAds();
}

}  // namespace Pluvex
