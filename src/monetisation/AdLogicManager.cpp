// The ad placement rules: the fail-check registry, the starts on the ads manager, the daily rewarded-video
// milestones, the interstitial core rules per position and the banner rules.
#include "monetisation/AdLogicManager.h"

#include <algorithm>
#include <charconv>
#include <stdexcept>

#include "engine/core/Time.h"
#include "engine/platform/Prefs.h"
#include "framework/utils/CommonUtilsTime.h"
#include "framework/core/GameEventDispatcher.h"
#include "monetisation/removeads/RemoveAdsModel.h"
#include "sdk/ads/AdsManager.h"
#include "sdk/audio/AudioManager.h"
#include "sdk/core/EventManager.h"
#include "sdk/core/SDKEvents.h"
#include "sdk/core/TimerManager.h"
#include "sdk/plugins/OutsideServices.h"
#include "sdk/util/DamagedSetting.h"
#include "sdk/util/DebugUtil.h"
#include "sdk/util/Utils.h"
#include "storage/StorageManager.h"
#include "storage/records/StorageCommon.h"
#include "storage/records/StorageMain.h"
#include "storage/records/StorageTMatch.h"

using QuenlowSDK::DebugUtil;
using QuenlowSDK::Network::BI::BIManager;
using Reason = CommonMonetizationAdEventFailedReason;
namespace BiC = QuenlowSDK::Network::API::Protocol;
using Bi = BiC::BiEventCommon;

namespace {

// Turns a plain number into a reason, for the constructor's loop and for R(0), which accompanies
// the start and completion events that carry no refusal.
constexpr Reason R(int v) { return static_cast<Reason>(v); }

// Indexed by the numeric value of the reason, so the order must follow the enum and the length
// must stay equal to kReasonCount.
const char* kReasonNames[] = {"AdNone", "AdConfigDisable", "AdPaid", "AdNewuserlevel", "AdOverdisplay",
                              "AdCommonCooldown", "AdSeperateCooldown", "AdNofill", "AdMysteryPower",
                              "AdRvTaskReward", "AdShopCloseTimesUnderLimit", "AdDailyStartCooldown", "AdCustom"};

// A value outside the table is printed as its number: 7 gives the "AdNofill" name, while 13 gives
// "13".
std::string ReasonName(Reason r) {
  int v = static_cast<int>(r);
  return v >= 0 && v < AdLogicManager::kReasonCount ? std::string("CommonMonetizationEventReason") + kReasonNames[v]
                                                     : std::to_string(v);
}

const char* TypeWord(AD_Type type) {
  switch (type) {
    case AD_Type::RewardVideo: return "rewarded";
    case AD_Type::Interstitial: return "interstitial";
    case AD_Type::Banner: return "banner";
    case AD_Type::Mrec: return "MREC";
    case AD_Type::OfferWall: return "offer wall";
    default: return "unknown";
  }
}

// UTC in milliseconds. Code that compares against a stored stamp in seconds divides by 1000 first.
int64_t NowMs() { return CommonUtils::GetUTCTime(); }

// Null until the storage manager exists and has finished its own init. Callers treat null as "no
// data yet" and fall back to a default or skip their update.
QuenlowSDK::Storage::StorageManager* Storage() {
  using QuenlowSDK::Storage::StorageManager;
  if (!Framework::Manager<StorageManager>::HasInstance() || !StorageManager::Instance()->Inited()) return nullptr;
  return StorageManager::Instance();
}

// May be null, so each caller tests the result before using it.
Pluvex::AdsManager* Ads() { return Framework::SingleInstance<Pluvex::AdsManager>::Peek(); }

// The triple-match main level as the mode stores it (read from the record: the mode sits above this area).
int32_t MainLevel() {
  auto* storage = Storage();
  // Missing storage and stored levels below 1 both read as level 1, so a row whose unlock level is
  // 1 is open from the start.
  return storage ? std::max(1, storage->GetStorage<QuenlowSDK::Storage::StorageTMatch>()->MainLevel()) : 1;
}

// The inverse of PositionName, needed because the registry passes placements as strings while the
// rules work on the enum. An id that names none of the three positions throws, and the exception
// travels out through the decision call. The number text that PositionName gives for an unlisted
// value is not accepted either.
eAdInterstitial InterstitialByName(const std::string& name) {
  for (auto p : {eAdInterstitial::Free, eAdInterstitial::TMatchLevelFinish, eAdInterstitial::TMatchLevelFailed})
    if (AdLogicManager::PositionName(p) == name) return p;
  throw std::invalid_argument("not an interstitial position: " + name);
}

// "Free" is also an interstitial name. The two do not clash because each ad type has its own map
// of checks.
eAdBanner BannerByName(const std::string& name) {
  for (auto p : {eAdBanner::Free, eAdBanner::TMatch})
    if (AdLogicManager::PositionName(p) == name) return p;
  throw std::invalid_argument("not a banner position: " + name);
}

}  // namespace

AdLogicManager::AdLogicManager() {
  // Only these five types get a map. The remaining slots of the array stay empty, which
  // RegisterFailDelegate reads as unsupported.
  for (AD_Type t : {AD_Type::Interstitial, AD_Type::RewardVideo, AD_Type::Banner, AD_Type::OfferWall, AD_Type::Mrec}) {
    auto& map = fails[static_cast<size_t>(t)].emplace();
    // Seeds every reason with a check that does not fail, so a type passes for each reason until a
    // real check replaces the seed. It also guarantees that the AdPaid entry read in Update
    // exists.
    for (int r = 0; r < kReasonCount; ++r) map.emplace(R(r), [](const std::string&) { return false; });
  }
  // The instance is looked up at each event rather than captured, so events sent while there is no
  // analytics manager are simply dropped.
  adEventSink = [](CommonMonetizationAdEventType type, const std::string& placement, Reason reason) {
    if (BIManager::HasInstance()) BIManager::Instance()->SendCommonMonetizationAdEvent(type, placement, reason);
  };
  // A milestone that arrives before the social plug-in is initialised is not queued for later.
  appEventSink = [](const std::string& name) {
    auto& social = Pluvex::OutsideServices::SocialLogin();
    if (social.IsInitialized()) social.LogAppEvent(name, 0, {});
  };
}

// The returned text is the placement id used in the registry, the logs and the analytics events,
// and InterstitialByName must be able to map it back. A new position has to be added there and in
// the day reset loop as well.
std::string AdLogicManager::PositionName(eAdInterstitial position) {
  switch (position) {
    case eAdInterstitial::Free: return "Free";
    case eAdInterstitial::TMatchLevelFinish: return "TMatchLevelFinish";
    case eAdInterstitial::TMatchLevelFailed: return "TMatchLevelFailed";
  }
  return std::to_string(static_cast<int32_t>(position));
}

std::string AdLogicManager::PositionName(eAdBanner position) {
  return position == eAdBanner::TMatch ? "TMatch" : position == eAdBanner::Free ? "Free"
                                                                                 : std::to_string(static_cast<int32_t>(position));
}

// Stored counts are found by the enum's number, not its name. Renumbering a position would attach
// it to another position's saved count and last show time.
std::string AdLogicManager::CountKey(eAdInterstitial position) {
  return "ad_Interstitial_pos_" + std::to_string(static_cast<int32_t>(position));
}
std::string AdLogicManager::LastShowKey(eAdInterstitial position) {
  return "ad_Interstitial_last_show_time_pos_" + std::to_string(static_cast<int32_t>(position));
}

// ---- registry and decisions ----

void AdLogicManager::RegisterFailDelegate(AD_Type type, Reason reason, FailDelegate check) {
  // The range test must come before the slot is read, since the type is cast straight to an array
  // index. Registering again for the same reason replaces the earlier check instead of adding a
  // second one.
  auto index = static_cast<size_t>(type);
  if (index >= fails.size() || !fails[index]) {
    DebugUtil::LogError("AdLogicManager: ad type {0} is not supported yet", Pluvex::AD_TypeName(type));
    return;
  }
  (*fails[index])[reason] = std::move(check);  // in place: the walk stays in reason order
}

// The map is ordered by the reason's numeric value, so the lowest failing reason is the one
// reported, whatever the order of registration. If both AdPaid (2) and AdNofill (7) would fail,
// the result is AdPaid and the fill check does not run.
std::optional<Reason> AdLogicManager::FirstFail(AD_Type type, const std::string& placementId,
                                                std::optional<Reason> skip) {
  auto& slot = fails[static_cast<size_t>(type)];
  // A type without a map has nothing that can refuse it, so it passes.
  if (!slot) return std::nullopt;
  for (const auto& [reason, check] : *slot) {
    if (skip && reason == *skip) continue;
    // An empty function can be registered. It is logged and counts as a pass, because calling an
    // empty std::function would throw.
    if (!check) {
      DebugUtil::LogError("AdLogicManager: the {0} ad has no check for {1}", TypeWord(type), ReasonName(reason));
      continue;
    }
    if (check(placementId)) return reason;
  }
  return std::nullopt;
}

// With withBI false the refusal is only logged, which suits callers that ask repeatedly just to
// update a button or similar state.
bool AdLogicManager::ShouldShowRV(const std::string& placementId, bool withBI) {
  auto fail = FirstFail(AD_Type::RewardVideo, placementId, std::nullopt);
  if (!fail) return true;
  if (withBI) ScheduleRefusal(AD_Type::RewardVideo, placementId, *fail);
  DebugUtil::LogWarning("[AD] rewarded video {0} refused: {1}", placementId, ReasonName(*fail));
  return false;
}

bool AdLogicManager::ShouldShowInterstitial(const std::string& placementId, bool withBI) {
  // This check reads specialOrder(), which clears the flag. Left in the ordinary walk it would sit
  // behind lower reasons such as AdPaid, and an earlier failure would return before the flag was
  // spent. Run first, it uses up the flag in every decision, and it is passed as the skip reason
  // so that it does not run a second time.
  const Reason mystery = Bi::COMMON_MONETIZATION_EVENT_REASON_AD_MYSTERY_POWER;
  std::optional<Reason> fail;
  // The one-shot check runs once per decision and first.
  const auto& map = *fails[static_cast<size_t>(AD_Type::Interstitial)];
  if (auto it = map.find(mystery); it != map.end() && it->second && it->second(placementId)) fail = mystery;
  if (!fail) fail = FirstFail(AD_Type::Interstitial, placementId, mystery);
  if (!fail) return true;
  if (withBI) ScheduleRefusal(AD_Type::Interstitial, placementId, *fail);
  DebugUtil::LogWarning("[AD] interstitial {0} refused: {1}", placementId, ReasonName(*fail));
  return false;
}

// The bool is ignored here, as it is for MREC and the offer wall: their refusals go to the log and
// not to analytics.
bool AdLogicManager::ShouldShowBanner(const std::string& placementId, bool) {
  auto fail = FirstFail(AD_Type::Banner, placementId, std::nullopt);
  if (fail) DebugUtil::LogWarning("[AD] banner {0} refused: {1}", placementId, ReasonName(*fail));
  return !fail;
}
bool AdLogicManager::ShouldShowMrec(const std::string& placementId, bool) {
  auto fail = FirstFail(AD_Type::Mrec, placementId, std::nullopt);
  if (fail) DebugUtil::LogWarning("[AD] MREC {0} refused: {1}", placementId, ReasonName(*fail));
  return !fail;
}
bool AdLogicManager::ShouldShowOfferWall(const std::string& placementId, bool) {
  auto fail = FirstFail(AD_Type::OfferWall, placementId, std::nullopt);
  if (fail) DebugUtil::LogWarning("[AD] offer wall {0} refused: {1}", placementId, ReasonName(*fail));
  return !fail;
}

// Picks the event and the delay for a refused rewarded video or interstitial, the two types that
// call it. The numbers compared with r are the positions in kReasonNames. For example AdNofill (7)
// waits 5200 for a rewarded video and 1000 for an interstitial, while AdCommonCooldown (5) has a
// delay of 0 for both.
void AdLogicManager::ScheduleRefusal(AD_Type type, const std::string& placementId, Reason reason) {
  int delay = 0;
  CommonMonetizationAdEventType event;
  int r = static_cast<int>(reason);
  if (type == AD_Type::RewardVideo) {
    event = Bi::COMMON_MONETIZATION_EVENT_REWARD_VIDEO_SHOULD_NOT_DISPLAY;
    if (r == 3 || r == 4 || r == 6) delay = 5100;
    else if (r == 7) delay = 5200;
  } else {
    event = Bi::COMMON_MONETIZATION_EVENT_INTERSTITIAL_AD_SHOULD_NOT_DISPLAY;
    if (r == 2 || r == 3 || r == 6 || r == 7 || r == 8) delay = 1000;
  }
  // The debounce is keyed by the placement id alone, not by the reason. The lambda holds copies
  // and looks the manager up again, because it can run after this call has returned and the
  // manager may be gone by then.
  QuenlowSDK::DelayActionManager::Instance()->DebounceInFrameTime(placementId, delay, [event, placementId, reason] {
    if (AdLogicManager::HasInstance()) AdLogicManager::Instance()->SendAdEvent(event, placementId, reason);
  });
}

void AdLogicManager::SendAdEvent(CommonMonetizationAdEventType type, const std::string& placementId, Reason reason) {
  if (adEventSink) adEventSink(type, placementId, reason);
}

// ---- starts ----

bool AdLogicManager::TryShowRewardedVideoInternal(const std::string& placementId, AdCallback cb) {
  DebugUtil::Log("[AD] TryShowRewardedVideo {0}", placementId);
  // Passes false, so a rewarded refusal on this path is logged but not reported. The interstitial
  // counterpart passes true.
  if (!ShouldShowRV(placementId, false)) return false;
  return PlayRewardVideo(placementId, std::move(cb));
}

// Reports the start, asks for a local backup and raises the one-shot flag before it knows whether
// an ad is ready. It returns true in both cases, so true means the start was accepted and not that
// a video is playing. The outcome arrives through the callback.
bool AdLogicManager::PlayRewardVideo(const std::string& placementId, AdCallback cb) {
  SendAdEvent(Bi::COMMON_MONETIZATION_EVENT_REWARD_VIDEO_DISPLAY, placementId, R(0));
  if (BIManager::HasInstance()) BIManager::Instance()->LocalBackupImmediately();
  // An empty cb leaves a callback stored by an earlier start in place.
  if (cb) rewardedVideoCallback = std::move(cb);
  // Makes the next interstitial decision fail once with AdMysteryPower, so an interstitial does
  // not directly follow this ad. The decision after that is judged by the other rules. It takes
  // effect once Init has registered the check that reads the flag.
  set_specialOrder(true);
  auto* ads = Ads();
  if (!ads || !ads->IsRewardReady()) {
    // Nothing ready to play: answer no on the next frame, with the music back on.
    pendingNoAd_ = true;
    // Answering from Update instead of from here means the caller's callback does not run inside
    // its own start call.
    pendingNoAdType_ = AD_Type::RewardVideo;
    return true;
  }
  ads->PlayReward([placementId](bool rewarded) {
    if (AdLogicManager::HasInstance()) AdLogicManager::Instance()->OnRewardedFinished(rewarded, placementId);
  }, placementId);
  return true;
}

// A video that ends without a reward is reported as cancelled by the user and does not count
// toward the daily milestones. The count is raised before the callback, so the callback sees the
// new total.
void AdLogicManager::OnRewardedFinished(bool rewarded, const std::string& placementId) {
  if (rewarded) {
    SendAdEvent(Bi::COMMON_MONETIZATION_EVENT_REWARD_VIDEO_DISPLAY_SUCCESS, placementId, R(0));
    AddRewardWatchCount();
  } else {
    SendAdEvent(Bi::COMMON_MONETIZATION_EVENT_REWARD_VIDEO_USER_CANCELED, placementId, R(0));
  }
  // The callback is moved out and the field cleared before the call, because the callback may
  // start another video and store its own callback. Clearing afterwards would erase that new one.
  auto cb = std::move(rewardedVideoCallback);
  rewardedVideoCallback = nullptr;
  if (cb) cb(rewarded, "");
}

bool AdLogicManager::TryShowInterstitialInternal(const std::string& placementId, AdCallback cb) {
  DebugUtil::Log("[AD] TryShowInterstitial {0}", placementId);
  if (!ShouldShowInterstitial(placementId, true)) return false;
  return PlayInterstitalAd(placementId, std::move(cb));
}

// Follows the same steps as PlayRewardVideo, including the true result when nothing is ready. The
// one-shot flag it raises blocks the next interstitial decision too.
bool AdLogicManager::PlayInterstitalAd(const std::string& placementId, AdCallback cb) {
  SendAdEvent(Bi::COMMON_MONETIZATION_EVENT_INTERSTITIAL_AD_DISPLAY, placementId, R(0));
  if (BIManager::HasInstance()) BIManager::Instance()->LocalBackupImmediately();
  if (cb) IntersititaiCallback = std::move(cb);
  set_specialOrder(true);
  auto* ads = Ads();
  if (!ads || !ads->IsInterstitialReady()) {
    pendingNoAd_ = true;
    pendingNoAdType_ = AD_Type::Interstitial;
    return true;
  }
  ads->PlayInterstitial([placementId] {
    if (AdLogicManager::HasInstance()) AdLogicManager::Instance()->OnInterstitialFinished(true, placementId);
  }, placementId);
  return true;
}

// Also serves the nothing-ready path from Update with shown false, in which case no success event
// is sent and the callback hears false.
void AdLogicManager::OnInterstitialFinished(bool shown, const std::string& placementId) {
  if (shown) SendAdEvent(Bi::COMMON_MONETIZATION_EVENT_INTERSTITIAL_AD_DISPLAY_SUCCESS, placementId, R(0));
  auto cb = std::move(IntersititaiCallback);
  IntersititaiCallback = nullptr;
  if (cb) cb(shown, "");
}

bool AdLogicManager::TryShowBannerInternal(const std::string& placementId) {
  DebugUtil::Log("[AD] TryShowBanner {0}", placementId);
  if (!ShouldShowBanner(placementId, false)) return false;
  // A passed check returns true even when there is no ads manager to show the banner.
  if (auto* ads = Ads()) ads->ShowBanner();
  return true;
}

bool AdLogicManager::TryShowMrecrInternal(const std::string& placementId) {
  DebugUtil::Log("[AD] TryShowMrec {0}", placementId);
  if (!ShouldShowMrec(placementId, false)) return false;
  if (auto* ads = Ads()) ads->ShowMrec();
  return true;
}

// The display event is sent once the checks pass, before the ads manager is asked. Without an ads
// manager the call returns false and runs neither callback; otherwise the result is whatever
// ShowOfferwall returns.
bool AdLogicManager::TryShowOfferWallInternal(const std::string& placementId, const std::string& name,
                                              int wait_request_millisecond, std::function<void(bool)> show_pre_callback,
                                              std::function<void(bool)> show_post_callback) {
  DebugUtil::Log("[AD] TryShowOfferWall {0}", placementId);
  if (!ShouldShowOfferWall(placementId, false)) return false;
  SendAdEvent(Bi::COMMON_MONETIZATION_EVENT_OFFERWALL_AD_DISPLAY, placementId, R(0));
  if (BIManager::HasInstance()) BIManager::Instance()->LocalBackupImmediately();
  // Unlike the other two callbacks this one is replaced even by an empty function, and it stays
  // stored after it has been called.
  offerWallCallback = std::move(show_post_callback);
  auto* ads = Ads();
  if (!ads) return false;
  return ads->ShowOfferwall(name, wait_request_millisecond, std::move(show_pre_callback), [placementId](bool shown) {
    if (!AdLogicManager::HasInstance()) return;
    auto* self = AdLogicManager::Instance();
    if (shown) self->SendAdEvent(Bi::COMMON_MONETIZATION_EVENT_OFFERWALL_AD_DISPLAY_SUCCESS, placementId, R(0));
    if (self->offerWallCallback) self->offerWallCallback(shown);
  });
}

// ---- monitors, jobs and counters ----

void AdLogicManager::RegisterPlacementMonitor(AdPlacementMonitor* monitor) {
  // The list holds plain pointers and does not own them, so a monitor must be unregistered before
  // it is destroyed. From the sixteenth entry on an error is logged, but the monitor is still
  // added.
  monitorRV.push_back(monitor);
  if (monitorRV.size() > 15)
    DebugUtil::LogError("AdLogicManager: {0} placement monitors at once: are placements monitored in excess?",
                        monitorRV.size());
}

// Removes every entry equal to the pointer, so one call also undoes a double registration.
void AdLogicManager::UnregisterPlacementMonitor(AdPlacementMonitor* monitor) { std::erase(monitorRV, monitor); }

void AdLogicManager::CheckMonitorPlacement() {
  // Walks by index and rereads the size because a Check may register another monitor. That can
  // reallocate the vector, which would invalidate an iterator.
  for (size_t i = 0; i < monitorRV.size(); ++i) {
    auto* monitor = monitorRV[i];
    if (!monitor) continue;
    // One failing monitor must not stop the others. The exceptions include the invalid_argument
    // raised when a check asks about an unknown position name.
    try {
      monitor->Check();
    } catch (const std::exception& e) {
      DebugUtil::LogWarning("AdLogicManager: a placement monitor failed: {0}", e.what());
    }
  }
}

void AdLogicManager::Update() {
  if (pendingNoAd_) {
    // Cleared before the callback runs, so that a callback which starts another ad can raise it
    // again for the next frame.
    pendingNoAd_ = false;
    QuenlowSDK::Audio::AudioManager::ResumeAllMusic();
    // The rewarded case does not go through OnRewardedFinished, since that would report a
    // cancellation by the user although no video was played.
    if (pendingNoAdType_ == AD_Type::RewardVideo) {
      auto cb = std::move(rewardedVideoCallback);
      rewardedVideoCallback = nullptr;
      if (cb) cb(false, "");
    } else {
      OnInterstitialFinished(false, "");
    }
  }
  float now = engine::Time::realtimeSinceStartup();
  if (now >= monitorDue_) {
    // The next check is timed from now and not from the missed due time, so a long frame is
    // followed by one check rather than a burst of them.
    monitorDue_ = now + 0.1f;
    CheckMonitorPlacement();
  }
  // One-time load of the first interstitial, tried from two seconds of running time. While the
  // paid check fails the player it is retried every two seconds, so a player whose ad-free time
  // runs out during the session still gets the load.
  if (!loadJobDone_ && now >= loadDue_) {
    loadDue_ = now + 2.0f;
    // The check is called with an empty placement id, so whatever is registered for AdPaid on
    // interstitials must not depend on the id.
    const auto& paid = (*fails[static_cast<size_t>(AD_Type::Interstitial)])[Bi::COMMON_MONETIZATION_EVENT_REASON_AD_PAID];
    if (!paid || !paid("")) {
      if (auto* ads = Ads()) ads->HandleLoad(AD_Type::Interstitial);
      loadJobDone_ = true;
    }
  }
}

// Counts one rewarded video for the day and reports the milestones at 15, 20, 30 and 50. Without
// storage the video is not counted.
void AdLogicManager::AddRewardWatchCount() {
  auto* storage = Storage();
  if (!storage) return;
  auto* common = storage->GetStorage<QuenlowSDK::Storage::StorageCommon>();
  int64_t nowSeconds = NowMs() / 1000;
  // The first video after the stored reset time starts a new day. The stage bits are cleared
  // together with the count, otherwise yesterday's milestones would be held back today.
  if (common->AdCountResetTime() < nowSeconds) {
    common->SetAdCountResetTime(QuenlowSDK::Utils::GetTomorrowTimestamp());
    common->SetAdCountStageState(0);
    common->SetAdRewardWatchedCount(0);
  }
  int32_t count = common->AdRewardWatchedCount() + 1;
  common->SetAdRewardWatchedCount(count);
  // Each stage owns one bit, and the thresholds must stay ascending because the loop stops at the
  // first one not reached. At count 20 with state 0x1 the first stage is skipped, the second turns
  // the state into 0x11 and sends its event, and 30 ends the loop. At count 21 both bits are set
  // and nothing is sent.
  static const std::pair<int32_t, std::pair<int32_t, const char*>> stages[] = {
      {15, {0x1, "RV_DIDREWARD_STAGE_1"}},
      {20, {0x10, "RV_DIDREWARD_STAGE_2"}},
      {30, {0x100, "RV_DIDREWARD_STAGE_3"}},
      {50, {0x1000, "RV_DIDREWARD_STAGE_4"}}};
  for (const auto& [threshold, stage] : stages) {
    if (count < threshold) break;
    int32_t state = common->AdCountStageState();
    if (state & stage.first) continue;
    // The bit is stored before the event goes out, so a milestone is reported once per day.
    common->SetAdCountStageState(state | stage.first);
    OnAddRewardWatchCountEvent(stage.second);
  }
}

void AdLogicManager::OnAddRewardWatchCountEvent(const std::string& eventName) {
  if (appEventSink) appEventSink(eventName);
  if (BIManager::HasInstance()) BIManager::Instance()->ThirdPartyTrack(eventName, nullptr);
}

// ---- interstitial core and banner rules ----

bool AdLogicManager::IsRemoveAds() {
  // The purchase is asked first and needs no storage. Without storage a granted ad-free period
  // cannot be read and counts as absent. Its end time is in milliseconds.
  if (RemoveAds::Model::Instance()->IsRemoveAds()) return true;
  auto* storage = Storage();
  if (!storage) return false;
  return storage->GetStorage<QuenlowSDK::Storage::StorageMain>()->AdData().NoADEndTime() > NowMs();
}

// Until this has run, the registry holds just the seeded checks and both config tables are empty.
// A second call changes nothing and returns false.
bool AdLogicManager::Init() {
  if (isInit_HV_Core) {
    DebugUtil::LogError("AdLogicManager_HV_Core already initialed");
    return false;
  }
  isInit_HV_Core = true;
  InitRegisterFailDelegate();
  InitAdReward_HV_Core();
  // Tracked apart from the public init flag, so running Init again after that flag is lowered does
  // not subscribe twice.
  if (!configListener_) {
    configListener_ = 1;
    QuenlowSDK::EventManager::Instance()->Subscribe<QuenlowSDK::SDKEvents::ConfigHubUpdatedEvent>(
        [](QuenlowSDK::SDKEvents::ConfigHubUpdatedEvent&) {
          if (AdLogicManager::HasInstance()) AdLogicManager::Instance()->InitAdReward_HV_Core();
        });
  }
  return true;
}

// Replaces the seeded checks for interstitials and banners. The daily limit is not among them:
// TryShowInterstitial_HV_Core tests it separately, so a true from ShouldShowInterstitial_HV_Core
// says nothing about the shows left today.
void AdLogicManager::InitRegisterFailDelegate() {
  auto I = AD_Type::Interstitial;
  RegisterFailDelegate(I, Bi::COMMON_MONETIZATION_EVENT_REASON_AD_MYSTERY_POWER,
                       [this](const std::string&) { return specialOrder(); });
  RegisterFailDelegate(I, Bi::COMMON_MONETIZATION_EVENT_REASON_AD_PAID, [](const std::string&) { return IsRemoveAds(); });
  RegisterFailDelegate(I, Bi::COMMON_MONETIZATION_EVENT_REASON_AD_NOFILL,
                       [this](const std::string& id) { return !IsInterstitialReady_HV_Core(InterstitialByName(id)); });
  RegisterFailDelegate(I, Bi::COMMON_MONETIZATION_EVENT_REASON_AD_NEWUSERLEVEL,
                       [this](const std::string& id) { return !IsInterstitialUnlocked_HV_Core(InterstitialByName(id)); });
  RegisterFailDelegate(I, Bi::COMMON_MONETIZATION_EVENT_REASON_AD_COMMON_COOLDOWN,
                       [this](const std::string& id) { return IsAdCommonCooldown_HV_Core(InterstitialByName(id)); });
  RegisterFailDelegate(I, Bi::COMMON_MONETIZATION_EVENT_REASON_AD_SEPERATE_COOLDOWN,
                       [this](const std::string& id) { return IsInterstitialInCD_HV_Core(InterstitialByName(id)); });
  // A banner that is locked, not configured or withheld from a paying player is refused under
  // AdNofill, which is the reason seen in the log.
  RegisterFailDelegate(AD_Type::Banner, Bi::COMMON_MONETIZATION_EVENT_REASON_AD_NOFILL,
                       [this](const std::string& id) { return !IsBannerUnlock(BannerByName(id)); });
  RegisterFailDelegate(AD_Type::Banner, Bi::COMMON_MONETIZATION_EVENT_REASON_AD_PAID,
                       [](const std::string&) { return IsRemoveAds(); });
}

int32_t AdLogicManager::GetAdInterstitialCurrentGroup_HV_Core() {
  const auto& mapping = Quenlow::ConfigHub::Ad::AdConfigManager::Instance()->GetConfig<Quenlow::ConfigHub::Ad::Mapping>(
      CacheOperate::None, -1);
  // The first mapping row decides the group; with no mapping the group is 1.
  return mapping.empty() ? 1 : mapping[0].AdInterstitial;
}

// Rebuilds both tables from the config lists, keeping the rows of one group each. If two rows
// share a place id the later one wins. Rebuilding invalidates every row pointer handed out by
// GetInterstitialConfig_HV_Core. It runs at Init, on each config update and at the day reset.
void AdLogicManager::InitAdReward_HV_Core() {
  using namespace Quenlow::ConfigHub::Ad;
  // One typed lookup loads the module when it is not loaded; the other lists are read as they now stand.
  int32_t group = GetAdInterstitialCurrentGroup_HV_Core();
  auto* config = AdConfigManager::Instance();
  AdInterstitialConfigs_HV_Core.clear();
  for (const auto& row : config->AdInterstitialList)
    if (row.GroupId == group) AdInterstitialConfigs_HV_Core.insert_or_assign(row.PlaceId, row);
  AdBannerConfigs.clear();
  for (const auto& row : config->AdBannerList)
    if (row.GroupId == kBannerGroup) AdBannerConfigs.insert_or_assign(row.PlaceId, row);
}

// The pointer leads into the table and is valid until the next InitAdReward_HV_Core, so it should
// not be kept.
const Quenlow::ConfigHub::Ad::AdInterstitial* AdLogicManager::GetInterstitialConfig_HV_Core(
    eAdInterstitial position) const {
  auto it = AdInterstitialConfigs_HV_Core.find(static_cast<int32_t>(position));
  return it == AdInterstitialConfigs_HV_Core.end() ? nullptr : &it->second;
}

// A position without a row counts as locked.
bool AdLogicManager::IsInterstitialUnlocked_HV_Core(eAdInterstitial position) {
  const auto* row = GetInterstitialConfig_HV_Core(position);
  return row && MainLevel() >= row->UnlockTMLevel;
}

bool AdLogicManager::IsAdCommonCooldown_HV_Core(eAdInterstitial position) {
  // The free position is exempt from the wait that follows RecordBackgroundTime.
  if (position == eAdInterstitial::Free) return false;
  int64_t now = NowMs();
  // A time recorded 29,999 ms ago still blocks and one recorded 30,000 ms ago does not. The
  // initial 0 lies so far back that it does not block.
  bool in = now - backgroundStartTime_HV_Core < kCommonCooldownMs;
  DebugUtil::LogWarning("[AD] common cool-down {0}: now {1} - background {2} < {3}", in, now,
                        backgroundStartTime_HV_Core, kCommonCooldownMs);
  return in;
}

int64_t AdLogicManager::GetInterstitialLastShowTime(eAdInterstitial position) {
  const std::string key = LastShowKey(position);
  std::string text = engine::Prefs::GetString(key, "0");
  int64_t value = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The whole text has to be a number, so "12a" is rejected although from_chars would read 12 from
  // it. A missing key yields "0" and is not treated as damaged.
  if (ec != std::errc() || end != text.data() + text.size() || text.empty()) {
    QuenlowSDK::MoveAsideDamagedSetting(key, "is not a number", "the position reads as never shown");
    return 0;
  }
  return value;
}

bool AdLogicManager::IsInterstitialInCD_HV_Core(eAdInterstitial position) {
  const auto* row = GetInterstitialConfig_HV_Core(position);
  // ShowInterval is in seconds and is widened before the multiplication so that a large value
  // cannot overflow 32 bits. With an interval of 60, cd is 60,000: at now 1,000,000 a last show at
  // 950,000 still blocks, and one at 940,000 does not.
  int64_t cd = row ? int64_t{row->ShowInterval} * 1000 : INTERSTITIAL_GLOBAL_CD_HV_Core;
  int64_t last = GetInterstitialLastShowTime(position);
  int64_t now = NowMs();
  // Differences of 64-bit stamps: a far-past or far-future stored time must not wrap.
  bool in = last > now - cd;
  DebugUtil::LogWarning("[AD] {0} cool-down: now {1} last {2} cd {3}", PositionName(position), now, last, cd);
  if (in) DebugUtil::LogWarning("[AD] {0} is in its cool-down", PositionName(position));
  return in;
}

int32_t AdLogicManager::GetInterstitialWatchCount_HV_Core(eAdInterstitial position) {
  // The day reset runs first, so that a count left over from yesterday is not returned. Reading
  // the count can therefore rebuild the config tables.
  TryToSetAdResetTime_HV_Core();
  return engine::Prefs::GetInt(CountKey(position), 0);
}

// True means no show is left. With a limit of 3 the counts 0 to 2 pass and 3 stops; a limit of 0
// or a missing row stops at once.
bool AdLogicManager::IsInterstitialTimesNotEnough_HV_Core(eAdInterstitial position) {
  // The row after the count: the count's day reset can rebuild the tables, which would leave a held row dangling.
  int32_t count = GetInterstitialWatchCount_HV_Core(position);
  const auto* row = GetInterstitialConfig_HV_Core(position);
  if (!row) return true;
  DebugUtil::Log("[AD] {0} shown {1} of {2} today", PositionName(position), count, row->LimitPerDay);
  return count >= row->LimitPerDay;
}

// Starts a new day once the stored reset time, in seconds, has passed. It clears the watch counts
// in the main record and the per-position counts in the preferences. The last show times are left
// alone, so a cool-down carries on across the day change. Without storage nothing is reset.
void AdLogicManager::TryToSetAdResetTime_HV_Core() {
  auto* storage = Storage();
  if (!storage) return;
  auto& ad = storage->GetStorage<QuenlowSDK::Storage::StorageMain>()->Ad();
  if (ad.AdResetTime() >= NowMs() / 1000) return;
  // The new reset time is stored before the rest, so later calls on the same day return early.
  ad.SetAdResetTime(QuenlowSDK::Utils::GetTomorrowTimestamp());
  for (const auto& key : ad.AdVideoWatchCount().Keys()) ad.AdVideoWatchCount().Set(key, 0);
  for (const auto& key : ad.NewMapAdVideoWatchCount().Keys()) ad.NewMapAdVideoWatchCount().Set(key, 0);
  ad.SetAdSettingWatchCount(0);
  for (auto p : {eAdInterstitial::Free, eAdInterstitial::TMatchLevelFinish, eAdInterstitial::TMatchLevelFailed})
    engine::Prefs::SetInt(CountKey(p), 0);
  InitAdReward_HV_Core();
}

void AdLogicManager::AddInterstitialWatchCount_HV_Core(eAdInterstitial position) {
  GameEventDispatcher::Instance()->Dispatch<>("WatchIntervalAd");
  // Must come before the count is read, so that the first show of a new day is stored as 1 and not
  // added to yesterday's total.
  TryToSetAdResetTime_HV_Core();
  int32_t count = engine::Prefs::GetInt(CountKey(position), 0) + 1;
  engine::Prefs::SetInt(CountKey(position), count);
  // This stamp is what the position's own cool-down measures from, so the wait runs from the start
  // of the ad and not from its end.
  engine::Prefs::SetString(LastShowKey(position), std::to_string(NowMs()));
  DebugUtil::Log("[AD] {0} shown {1} times today", PositionName(position), count);
}

// Level finished and level failed share a start time: a show at one stamps the other as well, and
// each then waits out its own interval. The free position neither passes on its stamp nor receives
// one.
void AdLogicManager::ResetNonIgnoreMysteryPowerInterstitialCD(eAdInterstitial position) {
  std::optional<eAdInterstitial> other;
  if (position == eAdInterstitial::TMatchLevelFinish) other = eAdInterstitial::TMatchLevelFailed;
  if (position == eAdInterstitial::TMatchLevelFailed) other = eAdInterstitial::TMatchLevelFinish;
  if (other) engine::Prefs::SetString(LastShowKey(*other), std::to_string(NowMs()));
}

void AdLogicManager::RecordBackgroundTime() { backgroundStartTime_HV_Core = NowMs(); }

bool AdLogicManager::IsInterstitialReady_HV_Core(eAdInterstitial) {
  auto* ads = Ads();
  return ads && ads->IsInterstitialReady();
}

// The position goes into the registry as its name, and the registered checks turn it back into the
// enum.
bool AdLogicManager::ShouldShowInterstitial_HV_Core(eAdInterstitial position, bool withBI) {
  return ShouldShowInterstitial(PositionName(position), withBI);
}

bool AdLogicManager::TryShowInterstitial_HV_Core(eAdInterstitial position) {
  DebugUtil::Log("[AD] TryShowInterstitial_HV_Core {0}", PositionName(position));
  // Tested before the decision, so a position that has used up its day neither spends the one-shot
  // flag nor sends a refusal report.
  if (IsInterstitialTimesNotEnough_HV_Core(position)) return false;
  bool started = TryShowInterstitialInternal(PositionName(position), [this, position](bool, const std::string&) {
    EmptyInCallBack_HV_Core(position);
  });
  if (!started) {
    DebugUtil::LogError("TryShowInterstitial_HV_Core 4");
    return false;
  }
  // Count and cool-down are written when the start is accepted, not in the finish callback, so a
  // second request cannot slip in while the ad is on screen.
  AddInterstitialWatchCount_HV_Core(position);
  ResetNonIgnoreMysteryPowerInterstitialCD(position);
  return true;
}

void AdLogicManager::EmptyInCallBack_HV_Core(eAdInterstitial position) {
  DebugUtil::Log("[AD] interstitial at {0} finished", PositionName(position));
}

// Reading the one-shot flag spends it, so calling this changes the next interstitial decision.
// Both values are taken before the test so that the log shows each of them.
bool AdLogicManager::IsMysteryPower_IOS_HV_Core(eAdInterstitial position) {
  bool order = specialOrder();
  bool local = IsLocalInterstitialInCD_HV_Core();
  DebugUtil::LogWarning("[AD] {0} one-shot {1} local cool-down {2}", PositionName(position), order, local);
  return order || local;
}

bool AdLogicManager::IsLocalInterstitialInCD_HV_Core() {
  // Both sides are in seconds. A stored time of 0, the initial value and the one
  // CleanLocalInterstitial_HV_Core sets, means no cool-down.
  return NowMs() / 1000 - m_lastShowLocalInterstitialTime_HV_Core < kLocalCooldownSeconds;
}

void AdLogicManager::ResetLocalInterstitial_HV_Core() { m_lastShowLocalInterstitialTime_HV_Core = NowMs() / 1000; }

bool AdLogicManager::IsBannerUnlock(eAdBanner position) {
  auto it = AdBannerConfigs.find(static_cast<int32_t>(position));
  if (it == AdBannerConfigs.end()) {
    DebugUtil::LogError("[AD] banner position {0} is not configured", PositionName(position));
    return false;
  }
  // Any recorded revenue other than 0 rules out the banner. When storage is missing this test is
  // skipped and the level below reads as 1.
  if (auto* storage = Storage())
    if (storage->GetStorage<QuenlowSDK::Storage::StorageCommon>()->RevenueUSDCents() != 0) {
      DebugUtil::LogError("[AD] paying players get no banner");
      return false;
    }
  return MainLevel() >= it->second.UnlockLevel;
}

bool AdLogicManager::ShouldShowBanner(eAdBanner position) {
  const std::string name = PositionName(position);
  // Before Init the seeded checks would let every banner through, so the request is refused here
  // instead.
  if (!isInit_HV_Core) {
    DebugUtil::Log("[AD] ShouldShowBanner [0] : {0}", name);
    return false;
  }
  DebugUtil::Log("[AD] ShouldShowBanner [1] : {0}", name);
  bool ok = ShouldShowBanner(name, true);
  DebugUtil::Log(ok ? "[AD] ShouldShowBanner [2] : {0}" : "[AD] ShouldShowBanner [3] : {0}", name);
  return ok;
}

bool AdLogicManager::TryShowBanner(eAdBanner position) {
  const std::string name = PositionName(position);
  // The same guard as in ShouldShowBanner. The decision itself is made inside
  // TryShowBannerInternal, so callers need not ask first.
  if (!isInit_HV_Core) {
    DebugUtil::Log("[AD] TryShowBanner [0] : {0}", name);
    return false;
  }
  DebugUtil::Log("[AD] TryShowBanner [1] : {0}", name);
  bool ok = TryShowBannerInternal(name);
  DebugUtil::Log(ok ? "[AD] TryShowBanner [2] : {0}" : "[AD] TryShowBanner [3] : {0}", name);
  if (ok) OnBannerPlay(position);
  return ok;
}

void AdLogicManager::HideBanner() {
  if (auto* ads = Ads()) ads->HideBanner();
}

std::string AdLogicManager::Debug_GetInterstitial() {
  std::string out;
  for (const auto& [place, row] : AdInterstitialConfigs_HV_Core) {
    auto p = static_cast<eAdInterstitial>(place);
    out += PositionName(p) + " group " + std::to_string(row.GroupId) + " count " +
           std::to_string(GetInterstitialWatchCount_HV_Core(p)) + "/" + std::to_string(row.LimitPerDay) + "\n";
  }
  return out;
}

void AdLogicManager::DEBUG_Reset_Interstitial() {
  for (auto p : {eAdInterstitial::Free, eAdInterstitial::TMatchLevelFinish}) {
    engine::Prefs::SetInt(CountKey(p), 0);
    // A last show time of "0" lies far enough in the past for the cool-down to pass at once.
    engine::Prefs::SetString(LastShowKey(p), "0");
  }
}

std::string AdLogicManager::DEBUG_Get_InterstitialInfo() {
  std::string out;
  for (auto p : {eAdInterstitial::Free, eAdInterstitial::TMatchLevelFinish}) {
    const auto* row = GetInterstitialConfig_HV_Core(p);
    if (!row) continue;
    // Milliseconds left in the cool-down; a value of zero or below is printed as 0. With an
    // interval of 60 and a show 45 seconds ago the text says 15s.
    int64_t left = GetInterstitialLastShowTime(p) + int64_t{row->ShowInterval} * 1000 - NowMs();
    out += PositionName(p) + " cd " + std::to_string(left > 0 ? left / 1000 : 0) + "s count " +
           std::to_string(GetInterstitialWatchCount_HV_Core(p)) + "/" + std::to_string(row->LimitPerDay) + "\n";
  }
  return out;
}
