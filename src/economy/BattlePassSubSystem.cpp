// Home coin pass progress over the pass record of the main save record.
#include "economy/BattlePassSubSystem.h"

#include <algorithm>
#include <climits>
#include <cstdlib>

#include "config/tables/MainDataConfigManager.h"
#include "economy/ResourceId.h"
#include "economy/UserData.h"
#include "config/hub/ConfigHubUtil.h"
#include "framework/utils/CommonUtilsLog.h"
#include "framework/utils/CommonUtilsTime.h"
#include "framework/utils/TextFormat.h"
#include "sdk/asset/ResourcesManager.h"
#include "sdk/util/DebugUtil.h"
#include "storage/StorageManager.h"
#include "storage/records/StorageM3Game.h"
#include "storage/records/StorageMain.h"

namespace {
using QuenlowSDK::Storage::StorageBattlePass;
using QuenlowSDK::Storage::StorageOneBattlePass;

Quenlow::BattlePassConfigManager* Config() { return Quenlow::BattlePassConfigManager::Instance(); }

// Gives 0 when the conversion throws. Such an end time lies in the past, so UpdateBattlePass
// closes the pass and TryActivateBattlePass skips it, while such an opening time counts as already
// reached.
int64_t LocalMs(const engine::WallClock::DateTime& t) {
  try {
    return engine::WallClock::FromDateTime(t.year, t.month, t.day, t.hour, t.minute, t.second, t.millisecond);
  } catch (const std::exception&) {
    return 0;
  }
}

// Saturates instead of wrapping, so sums are made in 64 bits and narrowed here on their way into
// the 32-bit save fields.
int32_t Clamp(int64_t v) { return static_cast<int32_t>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX)); }
}  // namespace

void BattlePassSubSystem::Init() { m_Storage = Record(); }

// Fetches the pass record once and keeps the pointer. Methods that may run before Init go through
// here instead of reading m_Storage directly.
StorageBattlePass* BattlePassSubSystem::Record() {
  if (!m_Storage)
    m_Storage = &QuenlowSDK::Storage::StorageManager::Instance()->GetStorage<QuenlowSDK::Storage::StorageMain>()->BattlePassData();
  return m_Storage;
}

// An id of 0 stands for no pass. The const queries do not fetch the record, so they answer "none"
// until Init or Record has run.
bool BattlePassSubSystem::HasRunningBattlePass() const { return m_Storage && m_Storage->CurBattlePassID() > 0; }
int32_t BattlePassSubSystem::CurBattlePassID() const { return m_Storage ? m_Storage->CurBattlePassID() : 0; }
bool BattlePassSubSystem::HasFinishedBattlePass() const { return m_Storage && m_Storage->LastBattlePassID() > 0; }
int32_t BattlePassSubSystem::FinishedBattlePassID() const { return m_Storage ? m_Storage->LastBattlePassID() : 0; }

// The sign of `num` is dropped, and the remainder below a hundred waits in the save for the next
// call. With 70 kept and 250 spent, 320 gives 3 occurrences and leaves 20.
void BattlePassSubSystem::CoinCost(int32_t num) {
  if (!HasRunningBattlePass()) return;
  auto pass = GetBattlePassStorage(CurBattlePassID());
  int64_t acc = int64_t{pass->AccCoin()} + std::llabs(int64_t{num});
  if (acc > 99) {
    // The remainder is stored before the experience is added, so the hundreds handed on below are
    // already taken out of the counter.
    pass->SetAccCoin(Clamp(acc % 100));
    ExpSourceActivate(BattlePassExpType::Cost100Coin, Clamp(acc / 100));
  } else {
    pass->SetAccCoin(Clamp(acc));
  }
}

void BattlePassSubSystem::LevelVictroy() {
  if (HasRunningBattlePass()) ExpSourceActivate(BattlePassExpType::LevelWin, 1);
}

void BattlePassSubSystem::ExpSourceActivate(BattlePassExpType et, int32_t count) {
  if (!HasRunningBattlePass()) return;
  const auto* control = Config()->GetBattlePassControl(CurBattlePassID());
  if (!control) return;
  const Quenlow::BattlePassExpDataJson* source = nullptr;
  // The first row of the matching type wins, in the order of the control's own list; later rows of
  // the same type are ignored. Without a match the call ends with nothing written.
  for (int32_t id : control->exp_source) {
    const auto* row = Config()->GetExpData(id);
    if (row && row->type == static_cast<int32_t>(et)) {
      source = row;
      break;
    }
  }
  if (!source) return;
  auto pass = GetBattlePassStorage(CurBattlePassID());
  int64_t exp = int64_t{pass->Exp()} + int64_t{count} * source->exp;
  int64_t finals = pass->UnclaimedFinalReward();
  const auto* levels = Config()->GetBattlePass(CurBattlePassID());
  // Experience past the last level is exchanged for final rewards in whole portions. With FullExp
  // 1000 and 200 per reward, 1450 gives 2 rewards and leaves 1050, so the 50 still counts towards
  // the next one. The check for a positive last_reward_exp also keeps the division from a zero
  // divisor.
  if (control->HasFinalRecycleReward() && levels && exp > levels->FullExp && control->last_reward_exp > 0) {
    int64_t over = (exp - levels->FullExp) / control->last_reward_exp;
    finals += over;
    exp -= over * control->last_reward_exp;
  }
  // Experience and the final rewards it made land in one change of the save.
  pass->SetExp(Clamp(exp));
  pass->SetUnclaimedFinalReward(Clamp(finals));
}

// Closes the running pass once its end time has gone by. Its id moves to LastBattlePassID and its
// progress stays in the map, which is what ShouldShowBattlePassBtn reads afterwards. A pass
// without a control row keeps running.
void BattlePassSubSystem::UpdateBattlePass() {
  if (!HasRunningBattlePass()) return;
  int32_t id = CurBattlePassID();
  const auto* control = Config()->GetBattlePassControl(id);
  if (!control || CommonUtils::GetCurTime() <= LocalMs(control->EndTime)) return;
  CommonUtils::Log(TextFormat::Format("battlepass {0} over time finished", id), ColorOfLog::red);
  m_Storage->SetLastBattlePassID(id);
  m_Storage->SetCurBattlePassID(0);
}

// Starts the first pass in table order that is open now and whose level requirement is met. It
// does not check for a running pass, so the caller has to, as LevelPassed does.
void BattlePassSubSystem::TryActivateBattlePass() {
  // Called for its effect: it fills m_Storage, which the loop below uses without a null check.
  Record();
  int64_t now = CommonUtils::GetCurTime();
  int32_t passed = QuenlowSDK::Storage::StorageManager::Instance()
                       ->GetStorage<QuenlowSDK::Storage::StorageM3Game>()->PlayedLevelCount();
  for (const auto& control : Config()->GetBattlePassAllControl()) {
    // Both bounds are strict. At exactly EndTime a pass cannot start, and UpdateBattlePass does
    // not close it until a millisecond later.
    if (now > LocalMs(control.OpenTime) && now < LocalMs(control.EndTime) && passed >= control.open_level) {
      m_Storage->SetCurBattlePassID(control.id);
      auto fresh = std::make_shared<StorageOneBattlePass>();
      fresh->SetID(control.id);
      // Replaces whatever was stored under this id, so a pass started here begins with an empty
      // record.
      m_Storage->BattlePassData().Set(control.id, fresh);
      CommonUtils::Log(TextFormat::Format("Start BattlePass {0}", control.id), ColorOfLog::magenta);
      return;
    }
  }
}

void BattlePassSubSystem::LevelPassed() {
  // The expired pass is closed first, so that the next one can start within the same call.
  UpdateBattlePass();
  if (!HasRunningBattlePass()) TryActivateBattlePass();
}

// Does not return null: a missing or empty entry is logged, then created and stored, so callers
// can use the result unchecked. This makes it a writing call, unsuited to a mere query.
std::shared_ptr<StorageOneBattlePass> BattlePassSubSystem::GetBattlePassStorage(int32_t id) {
  auto& all = Record()->BattlePassData();
  std::shared_ptr<StorageOneBattlePass> pass;
  if (all.TryGetValue(id, pass) && pass) return pass;
  CommonUtils::LogError(TextFormat::Format("Can't find battle pass {0} in storage!!!", id), true);
  pass = std::make_shared<StorageOneBattlePass>();
  pass->SetID(id);
  all.Set(id, pass);
  return pass;
}

std::string BattlePassSubSystem::GetCurBattlePassCountTimeText() const {
  const auto* control = Config()->GetBattlePassControl(CurBattlePassID());
  int64_t now = CommonUtils::GetCurTime();
  if (!control || now >= LocalMs(control->EndTime)) return "--:--";
  // LocalMs and GetCurTime are both in milliseconds, and the check above keeps the difference
  // above zero.
  return CommonUtils::GetLeftTimeString(CommonUtils::TimeSpan{LocalMs(control->EndTime) - now});
}

// A running pass shows the button at once. A finished one shows it while a level's free reward is
// unclaimed, or a paid reward when the pass was bought.
bool BattlePassSubSystem::ShouldShowBattlePassBtn() {
  if (HasRunningBattlePass()) return true;
  if (!HasFinishedBattlePass()) return false;
  int32_t id = FinishedBattlePassID();
  const auto* levels = Config()->GetBattlePass(id);
  if (!levels) return false;
  std::shared_ptr<StorageOneBattlePass> pass;
  // Looks the record up directly instead of through GetBattlePassStorage, so asking about the
  // button does not create an empty record.
  if (!m_Storage->BattlePassData().TryGetValue(id, pass) || !pass) {
    CommonUtils::LogError(TextFormat::Format("Can't find battle pass {0} in storage", id), true);
    return false;
  }
  // True when at least one configured level is absent from `claimed`: levels 1, 2, 3 with 1 and 3
  // claimed give true because of 2. A pass without levels gives false.
  auto missing = [&](const auto& claimed) {
    return std::any_of(levels->Levels.begin(), levels->Levels.end(), [&](const auto& level) {
      return std::find(claimed.begin(), claimed.end(), level.level) == claimed.end();
    });
  };
  if (missing(pass->ClaimedFreeLevels())) return true;
  return pass->IsPaid() && missing(pass->ClaimedPaidLevels());
}

// Asking has a side effect: a true answer stores the present time and starts the interval again.
// Call it only when the popup will really open.
bool BattlePassSubSystem::Time2PopUp() {
  if (!HasRunningBattlePass()) return false;
  const auto* global = Config()->GlobalData();
  int64_t now = CommonUtils::GetCurTime();
  int64_t interval = global ? global->PopUpInterval : 0;
  // The difference is cut to whole seconds, so with an interval of 60 a gap of 59,999 ms counts as
  // 59 and is still too short. Without global data the interval is 0.
  if ((now - m_Storage->LastPopupTime()) / 1000 < interval) return false;
  m_Storage->SetLastPopupTime(now);
  return true;
}

void BattlePassSubSystem::DebugAddExp() {
  if (!ClientBuild::isDebug || !HasRunningBattlePass()) return;
  auto pass = GetBattlePassStorage(CurBattlePassID());
  // Written straight to the record, so no final rewards are made here; any excess is exchanged at
  // the next ExpSourceActivate that finds a source.
  pass->SetExp(Clamp(int64_t{pass->Exp()} + 50));
}

namespace {
const Quenlow::MainBonusDataJson* Bonus(int32_t id) { return Quenlow::MainDataConfigManager::Instance()->GetBonus(id); }
}  // namespace

// Tests for ResourceId::Diamond. A cell with no bonus or with several is neither a coin nor an
// energy reward, even if all its bonuses pay the same resource.
bool HVBattlePassItemConfig::IsCoinReward() const {
  const auto* bonus = reward.size() == 1 ? Bonus(reward[0]) : nullptr;
  return bonus && bonus->rewardid == static_cast<int32_t>(ResourceId::Diamond);
}

bool HVBattlePassItemConfig::IsEnergyReward() const {
  const auto* bonus = reward.size() == 1 ? Bonus(reward[0]) : nullptr;
  return bonus && (bonus->rewardid == static_cast<int32_t>(ResourceId::Energy) ||
                   bonus->rewardid == static_cast<int32_t>(ResourceId::infinity_energy));
}

std::shared_ptr<engine::Sprite> HVBattlePassItemConfig::GetRewardSprite() const {
  // Without an image the icon of the first bonus stands in and an error is logged; a cell without
  // rewards quietly has no sprite.
  if (resImage.empty()) {
    if (reward.empty()) return nullptr;
    CommonUtils::LogError(TextFormat::Format("HVBattle reward has no image but has {0} rewards", reward.size()), true);
    const auto* bonus = Bonus(reward[0]);
    return bonus ? UserData::GetResourceIcon(static_cast<ResourceId>(bonus->rewardid)) : nullptr;
  }
  auto* sprites = QuenlowSDK::Asset::ResourcesManager::Instance();
  size_t hash = resImage.find('#');
  // Split at the first '#': "PassAtlas#chest" asks for sprite "chest" of "PassAtlas". A name
  // without one belongs to the common atlas.
  if (hash != std::string::npos)
    return sprites->GetSpriteVariant(resImage.substr(0, hash), resImage.substr(hash + 1), false, true);
  return sprites->GetSpriteVariant("UICommonAtlas", resImage, false, true);
}
