// The ad sub-system: records and checks of rewarded videos, interstitials with their touch fallback, the ad
// table's refresh, the player's ad counters and the rewarded-video shop.
#include "monetisation/AdSubSystem.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "config/CommonUtilsReward.h"
#include "engine/assets/JsonText.h"
#include "engine/core/Application.h"
#include "engine/core/Input.h"
#include "engine/platform/Prefs.h"
#include "economy/UserData.h"
#include "framework/core/ConstDefine.h"
#include "framework/core/CoroutineManager.h"
#include "framework/core/WindowPort.h"
#include "framework/utils/CommonUtilsTime.h"
#include "framework/utils/TextFormat.h"
#include "monetisation/AdLogicManager.h"
#include "network/APIManager.h"
#include "network/proto/halvory_bi.pb.h"
#include "network/proto/others.pb.h"
#include "sdk/ads/AdsManager.h"
#include "sdk/asset/VersionManager.h"
#include "sdk/platform/QuenlowNativeBridge.h"
#include "sdk/util/DebugUtil.h"
#include "services/AudioManager.h"
#include "services/SetModel.h"
#include "storage/StorageManager.h"
#include "storage/records/StorageMain.h"

using QuenlowSDK::DebugUtil;
using QuenlowSDK::Storage::StorageAdData;
using QuenlowSDK::Storage::StorageAdPlayRecord;
using QuenlowSDK::Storage::StorageMain;
using QuenlowSDK::Storage::StorageManager;
namespace Protocol = QuenlowSDK::Network::API::Protocol;
using Bi = Protocol::BiEventCommon;

namespace {

// Decides whether ads may play, plays them, and keeps the player's ad records, counters and
// rewarded-video shop in storage. Init registers refusal checks with AdLogicManager; a rewarded
// video then goes from CanPlayRV through PlayRV to OnRVRet, which records the play, grants any
// bonus and commits. An interstitial goes from PlayInterstital to OnInterstitalRet, reached by the
// ad callback or by a touch seen in Update. Ad tables from disk or server pass through FeedTable.
// Day and cooldown stamps use the local clock of LocalNow, while the ad-free end time is in UTC,
// so the two must not be mixed.
constexpr int32_t kReasonAds = halvory_bi::BiEventHalvory::ITEM_CHANGE_REASON_ADS;
constexpr int64_t kDayMs = 86400000;

// Null until the storage manager exists and is initialised, so callers have to test the result;
// Storage passes the null on.
StorageMain* Main() {
  if (!Framework::Manager<StorageManager>::HasInstance() || !StorageManager::Instance()->Inited()) return nullptr;
  return StorageManager::Instance()->GetStorage<StorageMain>();
}

int64_t LocalNow() { return CommonUtils::GetCurTime(); }

// A stored local stamp on an earlier calendar day than today (by year, then day of the year).
bool OnEarlierDay(int64_t stamp) {
  // Negative stamps are raised to 0 before the cast, since as unsigned values they would become
  // huge times in the future.
  auto then = CommonUtils::ConvertFromUnixTimestamp(static_cast<uint64_t>(std::max<int64_t>(stamp, 0)));
  auto now = CommonUtils::ConvertFromUnixTimestamp(static_cast<uint64_t>(LocalNow()));
  return then.year < now.year || then.dayOfYear < now.dayOfYear;
}

// Rounds down to midnight for negative values too: for -1 the remainder is -1, the added day makes
// it 86399999, and -1 minus that gives -86400000.
int64_t DateOnlyMs(int64_t ms) { return ms - ((ms % kDayMs) + kDayMs) % kDayMs; }

int64_t Day3Ms(int64_t ms) { return CommonUtils::ConvertDateTimeToTimeStamp(CommonUtils::Get3ClockAdjustDay(
    CommonUtils::ConvertFromUnixTimestamp(static_cast<uint64_t>(std::max<int64_t>(ms, 0))))); }

// Counts as 0 while no level counter is installed, which keeps the shop shut whenever its opening
// level is above 0.
int32_t PassedLevels() { return AdSubSystem::PassedLevelCount() ? AdSubSystem::PassedLevelCount()() : 0; }

// Lands the save on disk before the caller goes on, so that a reward on screen is a reward kept.
bool Commit() {
  // False if there is no initialised storage or the save fails; WaitForSaves is reached only after
  // SaveToLocal has succeeded.
  auto* storage = StorageManager::HasInstance() ? StorageManager::Instance() : nullptr;
  return storage && storage->Inited() && storage->SaveToLocal() && storage->WaitForSaves();
}

}  // namespace

StorageAdData* AdSubSystem::Storage() const {
  auto* main = Main();
  return main ? &main->AdData() : nullptr;
}

// ---- start-up ----

void AdSubSystem::Init() {
  // The storage steps below do nothing without storage and later calls return here, so the storage
  // has to be initialised before the first call.
  if (Inited) return;
  PlayingAdState = 0;
  Inited = true;
  RefreshLoginTime();
  Reg4AdManager();
  InitUserLayer();
  RefreshActiveDay();
}

void AdSubSystem::RefreshLoginTime() {
  auto* ad = Storage();
  // Only the first login of a day moves the stamp, so TimeAfterFirstLogin keeps counting from it
  // through later calls on that day.
  if (ad && (ad->LoginTime() == 0 || OnEarlierDay(ad->LoginTime()))) ad->SetLoginTime(LocalNow());
}

void AdSubSystem::InitUserLayer() {
  auto* ad = Storage();
  // Layer 0 means none is assigned yet; a layer already stored is kept. GetCurControlData looks up
  // its row by the layer and order set here.
  if (!ad || ad->UserLayer() != 0) return;
  ad->SetUserLayer(100);
  ad->SetLayerOrder(1);
  DebugUtil::Log("Init User Layer by local {0} order {1}", 100, 1);
}

// The rewarded-video checks, in their order; also made on the first decision when the start-up has not run.
void AdSubSystem::RegRVChecks() {
  // Reached from both Reg4AdManager and CanPlayRV, so the flag keeps the checks from being
  // registered twice. A delegate returns true to refuse the placement.
  if (m_RVRegistered) return;
  m_RVRegistered = true;
  auto* rules = AdLogicManager::Instance();
  const auto RV = AD_Type::RewardVideo;
  rules->RegisterFailDelegate(RV, Bi::COMMON_MONETIZATION_EVENT_REASON_AD_SEPERATE_COOLDOWN,
                              [](const std::string& p) { return AdSubSystem::Instance()->IsFailedByRVCDOK(p); });
  rules->RegisterFailDelegate(RV, Bi::COMMON_MONETIZATION_EVENT_REASON_AD_OVERDISPLAY,
                              [](const std::string& p) { return AdSubSystem::Instance()->IsFailedByRVWithinLimit(p); });
  rules->RegisterFailDelegate(RV, Bi::COMMON_MONETIZATION_EVENT_REASON_AD_NOFILL, [](const std::string&) {
    auto* ads = Framework::SingleInstance<Pluvex::AdsManager>::Peek();
    // rvReady stands in for a loaded video: with it set, PlayRV answers with rvResult and the ads
    // manager is not asked.
    return !AdSubSystem::Instance()->rvReady && !(ads && ads->IsRewardReady());
  });
}

// The interstitial checks come only from the start-up, before the rules engine's own replace some of them.
void AdSubSystem::Reg4AdManager() {
  RegRVChecks();
  if (m_Registered) return;
  m_Registered = true;
  auto* rules = AdLogicManager::Instance();
  const auto I = AD_Type::Interstitial;
  // A check that returns false refuses nothing, so the four reasons registered with it do not
  // block an interstitial.
  const auto never = [](const std::string&) { return false; };
  rules->RegisterFailDelegate(I, Bi::COMMON_MONETIZATION_EVENT_REASON_AD_NEWUSERLEVEL, never);
  rules->RegisterFailDelegate(I, Bi::COMMON_MONETIZATION_EVENT_REASON_AD_COMMON_COOLDOWN, never);
  rules->RegisterFailDelegate(I, Bi::COMMON_MONETIZATION_EVENT_REASON_AD_CONFIG_DISABLE, never);
  rules->RegisterFailDelegate(I, Bi::COMMON_MONETIZATION_EVENT_REASON_AD_DAILY_START_COOLDOWN, never);
  rules->RegisterFailDelegate(I, Bi::COMMON_MONETIZATION_EVENT_REASON_AD_NOFILL, [](const std::string&) {
    auto* ads = Framework::SingleInstance<Pluvex::AdsManager>::Peek();
    return !(ads && ads->IsInterstitialReady());
  });
  rules->RegisterFailDelegate(I, Bi::COMMON_MONETIZATION_EVENT_REASON_AD_PAID, [](const std::string&) {
    auto* main = Main();
    return main && main->RemoveAd();
  });
}

int32_t AdSubSystem::CurUserLayer() const {
  auto* ad = Storage();
  return ad ? ad->UserLayer() : 0;
}
int32_t AdSubSystem::CurLayerOrder() const {
  auto* ad = Storage();
  return ad ? ad->LayerOrder() : 0;
}

const ControlDataJson* AdSubSystem::GetCurControlData() const {
  return Quenlow::AdDataConfigManager::Instance()->GetControlData(CurUserLayer(), CurLayerOrder());
}

void AdSubSystem::DebugSetPlatformUserGroup(int32_t layer) {
  auto* table = Quenlow::AdDataConfigManager::Instance();
  auto* ad = Storage();
  // An unknown layer is dropped before anything is stored. The layer order stays as it was, so the
  // row in use becomes the one for the new layer and the old order.
  if (!ad || !table->IsPlatformGroupVaild(layer)) return;
  ad->SetUserLayer(layer);
  table->ReloadData();
}

// ---- the ad table from the server ----

bool AdSubSystem::FeedTable(const std::string& text, const char* where) {
  auto* table = Quenlow::AdDataConfigManager::Instance();
  try {
    // Throws on a text it cannot take, and ReloadData then brings the earlier table back. A
    // failure of that reload is swallowed, so the caller still gets false and does not save the
    // text.
    table->InitConfigsByText(text);
    return true;
  } catch (const std::exception& e) {
    DebugUtil::LogError("{0}: ad table refused, the one in force stays: {1}", where, e.what());
    try {
      table->ReloadData();
    } catch (const std::exception&) {
    }
    return false;
  }
}

// Puts the copy saved from an earlier reply in force first and asks the server afterwards, so a
// newer table lands on top of the saved one.
void AdSubSystem::LoadLocalRefreshedAdConfig() {
  const std::string path = engine::Application::persistentDataPath() + "/" + kRefreshedFile;
  std::error_code ec;
  if (!std::filesystem::exists(path, ec)) {
    RequestConfigRefresh();
    return;
  }
  auto* routines = Framework::CoroutineManager::Instance();
  // The file is read on the coroutine host, so one has to be set up before ReadFileTxt is called.
  if (!routines->Host()) routines->Init();
  CommonUtils::ReadFileTxt(path, [](std::optional<std::string> text) {
    if (!text) {
      DebugUtil::LogError("{0}: cannot be read", kRefreshedFile);
    } else {
      while (!text->empty() && (text->back() == '\n' || text->back() == '\r')) text->pop_back();
      // A file of nothing but line breaks is empty by now and counts as no table.
      if (!text->empty()) FeedTable(*text, kRefreshedFile);
    }
    if (HasInstance()) Instance()->RequestConfigRefresh();
  }, routines->Host());
}

void AdSubSystem::RequestConfigRefresh() {
  using QuenlowSDK::Network::API::APIManager;
  if (!APIManager::HasInstance()) return;
  Protocol::CGetConfig request;
  request.set_route("ad/data");
  APIManager::Instance()->Send<Protocol::CGetConfig, Protocol::SGetConfig>(
      request,
      [](const Protocol::SGetConfig& reply) {
        DebugUtil::Log("Get ad data refresh from server");
        if (!reply.has_config()) {
          DebugUtil::LogError("Get null dataconfig");
          return;
        }
        const std::string& json = reply.config().json();
        // Only a text the table accepted is written to disk, so a refused reply leaves the saved
        // copy for the next start alone.
        if (FeedTable(json, "ad/data") && AdSubSystem::HasInstance()) AdSubSystem::Instance()->SaveRefreshedAdConfig(json);
      },
      [](Protocol::ErrorCode, const std::string& message, const Protocol::SGetConfig*) {
        DebugUtil::LogWarning("Get ad data fetch error. err = {0}", message);
      });
}

void AdSubSystem::SaveRefreshedAdConfig(const std::string& json) {
  if (json.empty()) return;
  // Through a temporary file and one rename: a crash leaves the old copy or the new one.
  if (QuenlowSDK::Asset::VersionManager::CreateFile(engine::Application::persistentDataPath(), kRefreshedFile, json))
    DebugUtil::Log("write freshed adconfig");
}

void AdSubSystem::RequestServerCampaignUserGroup() {
  using QuenlowSDK::Network::API::APIManager;
  if (m_ReqSCUG || !APIManager::HasInstance()) return;
  Protocol::CGetConfig request;
  request.set_route("campaigns_map");
  DebugUtil::Log("Request campaigns_map data from server");
  // Set before sending, so calls made while the reply is on its way send nothing more.
  m_ReqSCUG = true;
  APIManager::Instance()->Send<Protocol::CGetConfig, Protocol::SGetConfig>(
      request,
      [](const Protocol::SGetConfig& reply) {
        DebugUtil::Log("Get campaigns_map data from server");
        if (!reply.has_config() || reply.config().json().empty()) {
          DebugUtil::LogError("Get null campaigns_map");
          return;
        }
        try {
          auto doc = engine::ParseJsonText(reply.config().json());
          if (!doc.is_object()) throw std::invalid_argument("campaigns_map is not an object");
          std::map<std::string, int32_t> map;
          // The conversion throws on a value such as a string. The map is built aside, so one bad
          // entry leaves m_CampaignToUserGroup as it was.
          for (auto it = doc.begin(); it != doc.end(); ++it) map[it.key()] = it.value().get<int32_t>();
          for (const auto& [name, group] : map) DebugUtil::Log("campaigns_map {0} : {1}", name, group);
          if (AdSubSystem::HasInstance()) AdSubSystem::Instance()->m_CampaignToUserGroup = std::move(map);
        } catch (const std::exception& e) {
          DebugUtil::LogError("campaigns_map: {0}", e.what());
        }
      },
      [](Protocol::ErrorCode, const std::string& message, const Protocol::SGetConfig*) {
        DebugUtil::LogWarning("Get campaigns_map data fetch error. err = {0}", message);
      });
}

// ---- rewarded videos ----

bool AdSubSystem::IsNoConstrainRV(const std::string& placement) {
  // These placements skip the cooldown, the daily limit and the table's bonus in OnRVRet, but
  // their plays are still recorded there.
  return placement == ConstDefine::RVShop || placement == ConstDefine::InGameReviveRV ||
         placement == ConstDefine::InGameReviveRVTwice || placement == ConstDefine::InGameReviveDiscountRV;
}

// True means still cooling down, and so refused. With an interval of 30, a video played 29999 ms
// ago is refused and one played 30000 ms ago is not. Without a registered interval or an earlier
// play there is no cooldown.
bool AdSubSystem::IsFailedByRVCDOK(const std::string& placement) {
  if (IsNoConstrainRV(placement)) return false;
  auto* ad = Storage();
  auto interval = m_RegPlacementInterval.find(placement);
  std::shared_ptr<StorageAdPlayRecord> record;
  if (!ad || interval == m_RegPlacementInterval.end() || !ad->AdPlayRecords().TryGetValue(placement, record) || !record)
    return false;
  return LocalNow() - record->LastPlayTime() < int64_t{interval->second} * 1000;
}

bool AdSubSystem::IsFailedByRVWithinLimit(const std::string& placement) {
  if (IsNoConstrainRV(placement)) return false;
  auto* ad = Storage();
  std::shared_ptr<StorageAdPlayRecord> record;
  if (!ad || !ad->AdPlayRecords().TryGetValue(placement, record) || !record) return false;
  // The first decision of a new day starts the day's count again.
  if (OnEarlierDay(record->LastPlayTime())) {
    // The stored count has to be cleared here, because a refused placement gets no new play to
    // move its stamp: with a limit of 3 and 3 plays yesterday it would otherwise stay refused.
    record->SetPlayCount(0);
    return false;
  }
  auto cap = m_RegPlacementLimit.find(placement);
  return cap != m_RegPlacementLimit.end() && record->PlayCount() >= cap->second;
}

bool AdSubSystem::CanPlayRV(const std::string& placement) {
  RegRVChecks();
  return AdLogicManager::Instance()->ShouldShowRV(placement, true);
}

bool AdSubSystem::CanPlayRV(int32_t ads_id) {
  auto row = Quenlow::AdDataConfigManager::Instance()->GetRVData(ads_id);
  if (!row) return false;
  // The limits go in before the check, because the registered delegates look them up by placeId
  // and let a placement without an entry pass.
  m_RegPlacementLimit[row->placeId] = row->limitPerDay;
  m_RegPlacementInterval[row->placeId] = row->showInterval;
  return CanPlayRV(row->placeId) && IsRVReady();
}

void AdSubSystem::SayNoVideo() { Framework::WindowPort::Notice(kNoVideoNotice); }

void AdSubSystem::PlayRV(const std::string& placement, std::function<void(bool)> cb, bool) {
  PauseMusic(true);
  PlayingAdState = 1;
  SkipAPauseInt();
  // Shared by the rvReady path and the real one. State and music are put back before the caller's
  // code runs, since that code may start another ad.
  auto done = [cb = std::move(cb)](bool success) {
    if (AdSubSystem::HasInstance()) {
      AdSubSystem::Instance()->PlayingAdState = 0;
      AdSubSystem::Instance()->PauseMusic(false);
    }
    if (cb) cb(success);
  };
  if (rvReady) {
    if (!rvResult) DebugUtil::Log("No rewarded video on {0}", placement);
    done(rvResult);
    return;
  }
  auto* ads = Framework::SingleInstance<Pluvex::AdsManager>::Peek();
  if (!ads || !ads->IsRewardReady()) {
    DebugUtil::Log("No rewarded video on {0}", placement);
    // The notice does not end the call: the request still goes on to AdLogicManager, whose answer
    // reaches the caller through done.
    SayNoVideo();
  }
  AdLogicManager::Instance()->PlayRV(placement, [done](bool success, const std::string&) { done(success); });
}

void AdSubSystem::PlayRV(int32_t id, std::function<void(bool)> cb, bool use_limit, bool outer_reward) {
  auto row = Quenlow::AdDataConfigManager::Instance()->GetRVData(id);
  if (!row) {
    if (cb) cb(false);
    return;
  }
  if (use_limit) {
    m_RegPlacementLimit[row->placeId] = row->limitPerDay;
    m_RegPlacementInterval[row->placeId] = row->showInterval;
  } else {
    // Entries left by an earlier limited call would otherwise still cool down or cap this
    // placement.
    m_RegPlacementLimit.erase(row->placeId);
    m_RegPlacementInterval.erase(row->placeId);
  }
  // The row is copied into the callback, so the result is booked with the values in force at the
  // start even if the table is reloaded while the video runs.
  PlayRV(row->placeId, [row = *row, cb = std::move(cb), outer_reward](bool ok) {
    if (AdSubSystem::HasInstance()) AdSubSystem::Instance()->OnRVRet(ok, row, cb, outer_reward);
  });
}

void AdSubSystem::OnRVRet(bool suc, const Quenlow::RvAdDataJson& pl, std::function<void(bool)> cb, bool outer_reward) {
  if (!suc) {
    if (cb) cb(false);
    return;
  }
  // Failed videos have returned above, so only successful ones count towards the cooldown and the
  // limit.
  if (auto* ad = Storage()) {
    std::shared_ptr<StorageAdPlayRecord> record;
    if (!ad->AdPlayRecords().TryGetValue(pl.placeId, record) || !record) {
      record = std::make_shared<StorageAdPlayRecord>();
      ad->AdPlayRecords().Add(pl.placeId, record);
    }
    record->SetLastPlayTime(LocalNow());
    record->SetPlayCount(record->PlayCount() + 1);
  }
  if (!IsNoConstrainRV(pl.placeId) && !outer_reward && pl.bonus > 0) {
    if (auto bonus = Quenlow::AdDataConfigManager::Instance()->GetBonus(pl.bonus)) {
      const std::string level = RewardLevelText() ? RewardLevelText()() : std::string("0");
      GrantAndShow({*bonus}, {level, "0", pl.placeId, ""}, [cb] {
        if (cb) cb(true);
      });
      // GrantAndShow has committed the play record together with the bonus. A bonus id the table
      // lacks falls through to the plain commit below, and the caller still gets true.
      return;
    }
  }
  Commit();
  if (cb) cb(true);
}

// Adds the rewards to the wallet, then passes them to the display hook if one is installed.
// Without a hook onClose runs at once, so the caller's next step still happens.
void AdSubSystem::GrantAndShow(const std::vector<ResData>& rewards, const std::array<std::string, 4>& data,
                               std::function<void()> onClose) {
  std::vector<ResData> granted = rewards;
  for (auto& r : granted)
    UserData::Instance()->AddRes(static_cast<ResourceId>(r.id), r.num.Num(), kReasonAds, data[0], data[1], data[2],
                                 data[3]);
  // The grant and what the caller recorded land in one commit, before anything shows.
  Commit();
  if (ShowGrantedRewards()) {
    ShowGrantedRewards()(granted, kReasonAds, data, std::move(onClose));
    return;
  }
  if (onClose) onClose();
}

// ---- interstitials ----

bool AdSubSystem::CanPlayInterstitial(const std::string& placement) const {
  return InterstitialByPlacement && !placement.empty();
}

int32_t AdSubSystem::PlayedInterstitalToday() const {
  auto* ad = Storage();
  return ad ? ad->PlayedInterstitalToday() : 0;
}

void AdSubSystem::PlayInterstital(const std::string& placement, std::function<void(bool)> cb) {
  DebugUtil::Log("Do PlayInterstital");
  PauseMusic(true);
  PlayingAdState = 2;
  m_IntStart = LocalNow();
  // A non-empty m_IntPlacement marks an interstitial as running for Update and OnInterstitalRet,
  // so an empty name is replaced here. AdLogicManager still gets the name as it was passed.
  m_IntPlacement = placement.empty() ? std::string("interstitial") : placement;
  m_IntCB = std::move(cb);
  // The fields above have to be set first, so that a result delivered inside this call finds a
  // running interstitial.
  AdLogicManager::Instance()->PlayInterstital(placement, [](bool suc, const std::string&) {
    if (AdSubSystem::HasInstance()) AdSubSystem::Instance()->OnInterstitalRet(suc);
  });
}

// The reported result is ignored and the elapsed time decides: with IntSucTime at 5, a return
// after 5000 ms counts as watched and one after 4999 ms does not.
void AdSubSystem::OnInterstitalRet(bool) {
  // The ad callback and a touch may both arrive for one interstitial; the first clears the
  // placement and the second stops here.
  if (m_IntPlacement.empty()) return;
  const int64_t now = LocalNow();
  const bool watched = now - m_IntStart >= int64_t{Quenlow::AdDataConfigManager::Instance()->GlobalData.IntSucTime} * 1000;
  PlayingAdState = 0;
  PauseMusic(false);
  m_IntPlacement.clear();
  if (watched) {
    m_LastINAdTime = now;
    if (auto* ad = Storage()) ad->SetPlayedInterstitalToday(ad->PlayedInterstitalToday() + 1);
  }
  // Taken out of the member before the call, since the caller's code may start another
  // interstitial and store its own callback there.
  auto cb = std::move(m_IntCB);
  m_IntCB = nullptr;
  if (cb) cb(watched);
}

void AdSubSystem::Update(float) {
  if (m_IntPlacement.empty()) return;
  const int n = engine::Input::touchCount();
  for (int i = 0; i < n; ++i)
    if (engine::Input::GetTouch(i).phase == engine::TouchPhase::Began) {
      OnInterstitalRet(true);
      // Leaving after the first touch matters: the callback may have started a new interstitial,
      // which a second finger in the same frame would otherwise end.
      return;
    }
}

void AdSubSystem::PauseMusic(bool p) {
  if (p) {
    Quenlow::AudioManager::SetMusicClose(true);
    return;
  }
  // Goes back to the player's own setting, so music switched off there stays off after the ad.
  Quenlow::AudioManager::SetMusicClose(SetModel::HasInstance() && SetModel::Instance()->MusicClose());
}

// ---- player counters ----

void AdSubSystem::RefreshActiveDay() {
  auto* main = Main();
  if (!main) return;
  const int64_t now = LocalNow();
  if (main->LastActiveTimeStamp() == 0) {
    main->SetLastActiveTimeStamp(now);
    return;
  }
  // The margin is 85536000 ms, so the adjusted dates have to lie about a day apart. A gap of five
  // days still adds 1, as this counts active days and not elapsed ones; the very first call only
  // stamps the time.
  if (Day3Ms(now) - Day3Ms(main->LastActiveTimeStamp()) > static_cast<int64_t>(0.99 * kDayMs)) {
    main->SetLastActiveTimeStamp(now);
    main->SetLastActiveDay(main->LastActiveDay() + 1);
  }
}

int32_t AdSubSystem::RetainDayLocal() const {
  auto* main = Main();
  if (!main) return 0;
  const int64_t first = DateOnlyMs(main->LocalFirstRunTimeStamp());
  // Rounds to whole days, so a difference of 1.9 days gives 2. The first-run stamp is cut to its
  // date, while the present time goes through Day3Ms.
  return static_cast<int32_t>(std::llround(static_cast<double>(Day3Ms(LocalNow()) - first) / kDayMs));
}

int32_t AdSubSystem::ActiveDayLocal() const {
  auto* main = Main();
  return main ? main->LastActiveDay() : 0;
}

int64_t AdSubSystem::TimeAfterFirstLogin() const {
  auto* ad = Storage();
  return ad ? LocalNow() - ad->LoginTime() : 0;
}

void AdSubSystem::AddNoAdTime(int32_t timeInSecond, int32_t r, const std::string& data1, const std::string& data2,
                              const std::string& data3, const std::string& data4) {
  // The wallet extends the end from a running time without ads, else from now, and reports the change.
  UserData::Instance()->AddRes(ResourceId::RemoveAdWithTime, timeInSecond, r, data1, data2, data3, data4);
}

bool AdSubSystem::IsInNoAdsTime() const {
  auto* ad = Storage();
  // The end is in UTC milliseconds. At the exact end the time still counts as running, with 0
  // seconds left.
  return ad && ad->NoADEndTime() >= CommonUtils::GetUTCTime();
}

int32_t AdSubSystem::GetNoAdsLeftTime() const {
  if (!IsInNoAdsTime()) return 0;
  return static_cast<int32_t>((Storage()->NoADEndTime() - CommonUtils::GetUTCTime()) / 1000);
}

std::string AdSubSystem::GetNoAdsLeftTimeString() const {
  if (!IsInNoAdsTime()) return "00:00";
  const int32_t s = GetNoAdsLeftTime();
  // Hours appear only above 3600 s: 3725 gives 01h02m, while exactly 3600 gives 60:00.
  if (s > 3600) return TextFormat::Format("{0:D2}h{1:D2}m", s / 3600, (s % 3600) / 60);
  return TextFormat::Format("{0:D2}:{1:D2}", s / 60, s % 60);
}

void AdSubSystem::DebugSetNoAddTime(int32_t sec) {
  // Replaces the end time, counting from now, where AddNoAdTime adds to a running one.
  if (auto* ad = Storage()) ad->SetNoADEndTime(CommonUtils::GetUTCTime() + int64_t{sec} * 1000);
}

// The index prices the continue window's offer, so it starts again on a new day even when read before the check.
int32_t AdSubSystem::GetResurrectionAdIndex() {
  auto* ad = Storage();
  if (!ad) return 0;
  if (ad->ResurrectionAdWatchCount() > 0 && OnEarlierDay(ad->ResurrectionAdFirstWatchTime()))
    ad->SetResurrectionAdWatchCount(0);
  return ad->ResurrectionAdWatchCount();
}

bool AdSubSystem::CanPlayResurrectionAd() {
  auto* ad = Storage();
  // The index call comes first because it may reset a count from an earlier day. The first watch
  // is allowed even with an empty list; with 3 entries, counts 1 and 2 pass and 3 is refused.
  if (!ad || GetResurrectionAdIndex() <= 0) return true;
  const auto& budget = Quenlow::AdDataConfigManager::Instance()->GlobalData.ResurrectionAdExtraCoin;
  return ad->ResurrectionAdWatchCount() < static_cast<int32_t>(budget.size());
}

void AdSubSystem::WatchResurrectionAd() {
  auto* ad = Storage();
  if (!ad) return;
  // Only the first watch sets the day the reset is measured from. A count from an earlier day is
  // cleared in GetResurrectionAdIndex and not here, so that has to run before a new day's first
  // watch.
  if (ad->ResurrectionAdWatchCount() == 0) ad->SetResurrectionAdFirstWatchTime(LocalNow());
  ad->SetResurrectionAdWatchCount(ad->ResurrectionAdWatchCount() + 1);
}

int32_t AdSubSystem::GetResurrectionDiscountIndex() const {
  auto* ad = Storage();
  return ad ? ad->ResurrectionAdDiscountIndex() : 0;
}

void AdSubSystem::SetResurrectionDiscountIndex(int32_t stored) {
  if (auto* ad = Storage()) ad->SetResurrectionAdDiscountIndex(stored < 0 ? 0 : stored);
}

std::optional<int32_t> AdSubSystem::ActiveResurrectionCoupon() const {
  int32_t stored = GetResurrectionDiscountIndex();
  // The stored value is one above the index returned, with 0 for no coupon: 3 gives 2.
  // SetResurrectionDiscountIndex takes the stored form and turns negatives into 0.
  if (stored <= 0) return std::nullopt;
  return stored - 1;
}

// A result of -1 means no state has been saved yet.
int32_t AdSubSystem::LastPauseIDFAState() const { return engine::Prefs::GetInt("LastPauseIDFAState", -1); }

void AdSubSystem::SetLastPauseIDFAState(int32_t v) {
  engine::Prefs::SetInt("LastPauseIDFAState", v);
  DebugUtil::Log("Set LastPauseIDFAState {0}", v);
}

void AdSubSystem::OutGame() { SetLastPauseIDFAState(QuenlowSDK::QuenlowNativeBridge::ATTStatus()); }

bool AdSubSystem::Back2Game() {
  if (IsWindowOpen() && IsWindowOpen()("Home/UIIDFA")) return false;
  // Only a change to 3 since OutGame saved the state gets past this line, and it is just logged.
  if (QuenlowSDK::QuenlowNativeBridge::ATTStatus() != 3 || LastPauseIDFAState() == 3) return false;
  DebugUtil::Log("ATT out {0} back authed", LastPauseIDFAState());
  return false;  // no tracking configuration is received on this build
}

// ---- the rewarded-video shop ----

bool AdSubSystem::IsRvShopCantOpen() const {
  return PassedLevels() < Quenlow::AdDataConfigManager::Instance()->GlobalData.RVShopOpenLevel;
}

// A chain id of 0 means no chain is assigned, so reaching the level alone does not open the shop.
bool AdSubSystem::IsRVShopOpen() const { return !IsRvShopCantOpen() && CurRVShopChainID() > 0; }

int32_t AdSubSystem::CurRVShopChainID() const {
  auto* ad = Storage();
  return ad ? ad->CurRVShopChainID() : 0;
}
int32_t AdSubSystem::CurRVShopListIndex() const {
  auto* ad = Storage();
  return ad ? ad->CurRVShopListIndex() : 0;
}
int32_t AdSubSystem::CurRVShopListClaimIndex() const {
  auto* ad = Storage();
  return ad ? ad->CurRVShopListClaimIndex() : 0;
}

void AdSubSystem::UpdateRVShopState() {
  auto* ad = Storage();
  if (!ad || IsRvShopCantOpen()) return;
  // A chain stays for the rest of its day. Without one, a call goes on to the refresh, so a player
  // who has just reached the opening level need not wait for a new day.
  if (ad->CurRVShopChainID() > 0 && !OnEarlierDay(ad->RVShopListOpenTime())) return;
  RefreshRVShop();
}

void AdSubSystem::RefreshRVShop() {
  auto* ad = Storage();
  const ControlDataJson* row = GetCurControlData();
  if (!ad || !row) return;
  if (row->HasRVShop()) {
    // The open count is read before it is raised: an opening at 4 passes 4 to GetRVShopChain and
    // stores 5, which GetNextRVShopListRewards then uses to preview the following chain.
    ad->SetCurRVShopChainID(row->GetRVShopChain(ad->RVShopOpenCount()));
    ad->SetCurRVShopListIndex(0);
    ad->SetCurRVShopListClaimIndex(0);
    ad->SetRVShopOpenCount(ad->RVShopOpenCount() + 1);
    ad->SetRVShopListOpenTime(LocalNow());
  } else {
    ad->SetCurRVShopChainID(0);
    DebugUtil::Log("layer {0} order {1} has no rvshop", CurUserLayer(), CurLayerOrder());
  }
}

const Quenlow::RVShopChainDataJson* AdSubSystem::CurChain() const {
  const int32_t id = CurRVShopChainID();
  return id > 0 ? Quenlow::AdDataConfigManager::Instance()->GetRVChain(id) : nullptr;
}

// A chain the table lacks counts as finished: the player sees the finished view until the next day's chain.
bool AdSubSystem::IsCurRVShopAllClaimed() const {
  auto* chain = CurChain();
  return !chain || CurRVShopListIndex() >= static_cast<int32_t>(chain->chain.size());
}

std::vector<RVShopItem> AdSubSystem::GetCurrentRVShopListRewards() const {
  if (IsCurRVShopAllClaimed()) return {};
  // The test above has ruled out a missing chain and an index past its end, so CurChain needs no
  // null test here.
  auto* list = Quenlow::AdDataConfigManager::Instance()->GetRVShopList(CurChain()->chain[CurRVShopListIndex()]);
  return list ? list->ItemList : std::vector<RVShopItem>{};
}

std::optional<std::vector<RVShopItem>> AdSubSystem::GetNextRVShopListRewards() const {
  auto* table = Quenlow::AdDataConfigManager::Instance();
  int32_t listId = 0;
  if (!IsCurRVShopAllClaimed()) {
    const auto& chain = CurChain()->chain;
    const size_t next = static_cast<size_t>(CurRVShopListIndex()) + 1;
    // The last list of an unfinished chain has no preview; the next chain's first list is offered
    // only once this chain is finished.
    if (next >= chain.size()) return std::nullopt;
    listId = chain[next];
  } else {
    auto* ad = Storage();
    const ControlDataJson* row = GetCurControlData();
    if (!ad || !row) return std::nullopt;
    auto* nextChain = table->GetRVChain(row->GetRVShopChain(ad->RVShopOpenCount()));
    if (!nextChain || nextChain->chain.empty()) return std::nullopt;
    listId = nextChain->chain[0];
  }
  auto* list = table->GetRVShopList(listId);
  if (!list) return std::nullopt;
  return list->ItemList;
}

bool AdSubSystem::Time2PopUpRVShop() {
  auto* ad = Storage();
  if (!ad || !EnteredFromLevel() || !EnteredFromLevel()() || IsCurRVShopAllClaimed()) return false;
  const int64_t now = LocalNow();
  const int64_t interval = int64_t{Quenlow::AdDataConfigManager::Instance()->GlobalData.RVShopPopUpInterval} * 60;
  // The setting is in minutes, turned into seconds above: with 10, a gap of 599999 ms divides down
  // to 599, which is below 600, so there is no popup yet.
  if ((now - ad->LastRVShopPopupTime()) / 1000 < interval) return false;
  // A true result starts the interval again, so asking counts as showing; call this only when the
  // popup will really open.
  ad->SetLastRVShopPopupTime(now);
  return true;
}

void AdSubSystem::ClaimRVShopRewardOnCurrentList(std::function<void(bool finished)> cb) {
  auto* ad = Storage();
  // Taken before the indexes move, because the same call afterwards could return the next list.
  const auto items = GetCurrentRVShopListRewards();
  const int32_t at = CurRVShopListClaimIndex();
  if (!ad || at < 0 || static_cast<size_t>(at) >= items.size()) {
    if (cb) cb(false);
    return;
  }
  std::vector<ResData> rewards;
  for (int32_t id : items[static_cast<size_t>(at)].bonus)
    if (auto bonus = Quenlow::AdDataConfigManager::Instance()->GetBonus(id)) rewards.push_back(*bonus);
  bool finished = false;
  // The claim moves on before the grant, so the commit in GrantAndShow saves both together. On a
  // list of 3 items, claiming index 2 steps to the next list, sets the claim index back to 0 and
  // reports finished.
  ad->SetCurRVShopListClaimIndex(at + 1);
  if (at + 1 >= static_cast<int32_t>(items.size())) {
    ad->SetCurRVShopListIndex(ad->CurRVShopListIndex() + 1);
    ad->SetCurRVShopListClaimIndex(0);
    finished = true;
  }
  GrantAndShow(rewards, {ConstDefine::RVShop, "", "", ""}, [cb, finished] {
    if (cb) cb(finished);
  });
}

std::string AdSubSystem::GetCurRVShopListRestTimeString() const {
  auto* ad = Storage();
  if (!ad) return "00:00:00";
  // The chain runs until the midnight after it opened, so one opened at 22:30 shows 01:30:00 at
  // that moment.
  const int64_t end = DateOnlyMs(ad->RVShopListOpenTime()) + kDayMs;
  const int64_t left = end - LocalNow();
  if (left <= 0) return "00:00:00";
  // The parts of the span: a chain opened exactly at midnight reads 00:00:00.
  const CommonUtils::TimeSpan span{left};
  return TextFormat::Format("{0:D2}:{1:D2}:{2:D2}", span.Hours(), span.Minutes(), span.Seconds());
}
