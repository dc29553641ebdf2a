// Rewarded videos as an offline desktop answers them, and the revive-video counters the continue window reads.
#include "monetisation/AdSubSystem.h"

#include "economy/UserData.h"
#include "framework/utils/CommonUtilsTime.h"
#include "framework/utils/EWUtils.h"
#include "monetisation/AdDataConfigManager.h"
#include "network/proto/halvory_bi.pb.h"
#include "sdk/ads/AdsManager.h"
#include "sdk/audio/AudioManager.h"
#include "sdk/util/DebugUtil.h"
#include "storage/StorageManager.h"
#include "storage/records/StorageMain.h"

namespace {
QuenlowSDK::Storage::StorageAdData* AdRecord() {
  using QuenlowSDK::Storage::StorageManager;
  if (!Framework::Manager<StorageManager>::HasInstance() || !StorageManager::Instance()->Inited()) return nullptr;
  return &StorageManager::Instance()->GetStorage<QuenlowSDK::Storage::StorageMain>()->AdData();
}
}  // namespace

bool AdSubSystem::AdsRewardReady() {
  auto* ads = Framework::SingleInstance<Pluvex::AdsManager>::Peek();
  return ads && ads->IsRewardReady();
}

void AdSubSystem::PlayRV(const std::string& placement, std::function<void(bool)> cb, bool) {
  playedRVs.push_back(placement);
  if (!rvReady && AdsRewardReady()) {
    QuenlowSDK::Audio::AudioManager::PauseAllMusic();
    Framework::SingleInstance<Pluvex::AdsManager>::Peek()->PlayReward(std::move(cb), placement);
    return;
  }
  bool ok = rvReady && rvResult;
  if (!ok) QuenlowSDK::DebugUtil::Log("No rewarded video on {0}", placement);
  if (cb) cb(ok);
}

void AdSubSystem::PlayRV(int32_t id, std::function<void(bool)> cb, bool, bool outer_reward) {
  auto row = Quenlow::AdDataConfigManager::Instance()->GetRVData(id);
  if (!row) {
    if (cb) cb(false);
    return;
  }
  playedRVRows.push_back(id);
  PlayRV(row->placeId, [row = *row, cb = std::move(cb), outer_reward](bool ok) {
    if (ok && !outer_reward && row.bonus > 0)
      if (auto bonus = Quenlow::AdDataConfigManager::Instance()->GetBonus(row.bonus))
        UserData::Instance()->AddRes(static_cast<ResourceId>(bonus->id), bonus->num.Num(),
                                     halvory_bi::BiEventHalvory::ITEM_CHANGE_REASON_ADS,
                                     RewardLevelText() ? RewardLevelText()() : std::string("0"), "0",
                                     row.placeId);
    if (cb) cb(ok);
  });
}

int32_t AdSubSystem::GetResurrectionAdIndex() {
  auto* ad = AdRecord();
  if (!ad) return 0;
  // The count starts again once a new day has begun after its first video.
  if (ad->ResurrectionAdWatchCount() > 0 &&
      !EWUtils::IsSameDayWithToday(static_cast<uint64_t>(ad->ResurrectionAdFirstWatchTime()))) {
    ad->SetResurrectionAdWatchCount(0);
    ad->SetResurrectionAdFirstWatchTime(0);
  }
  return ad->ResurrectionAdWatchCount();
}

bool AdSubSystem::CanPlayResurrectionAd() {
  const auto& budget = Quenlow::AdDataConfigManager::Instance()->GlobalData.ResurrectionAdExtraCoin;
  return GetResurrectionAdIndex() < static_cast<int32_t>(budget.size());
}

void AdSubSystem::WatchResurrectionAd() {
  auto* ad = AdRecord();
  if (!ad) return;
  int32_t count = GetResurrectionAdIndex();
  if (count == 0) ad->SetResurrectionAdFirstWatchTime(CommonUtils::GetCurTime());
  ad->SetResurrectionAdWatchCount(count + 1);
}

int32_t AdSubSystem::GetResurrectionDiscountIndex() const {
  auto* ad = AdRecord();
  return ad ? ad->ResurrectionAdDiscountIndex() : 0;
}

void AdSubSystem::SetResurrectionDiscountIndex(int32_t stored) {
  if (auto* ad = AdRecord()) ad->SetResurrectionAdDiscountIndex(stored < 0 ? 0 : stored);
}

std::optional<int32_t> AdSubSystem::ActiveResurrectionCoupon() const {
  int32_t stored = GetResurrectionDiscountIndex();
  if (stored <= 0) return std::nullopt;
  return stored - 1;
}
