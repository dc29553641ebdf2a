// The golden hatter's drops and streak.
#include "triplematch/level/TMatchGoldenHatterSystem.h"

#include <string>

#include "economy/ItemModel.h"
#include "engine/core/Random.h"
#include "storage/StorageManager.h"
#include "storage/records/StorageTMatch.h"
#include "triplematch/TMatchModel.h"
#include "triplematch/TMatchSystem.h"
#include "triplematch/level/TMatchEnvSystem.h"
#include "triplematch/level/TMatchEvents.h"
#include "triplematch/level/TMatchItemSystem.h"
#include "triplematch/TMatchGuideSubSystem.h"

namespace {
// Turns the stored win streak into extra items for the pile. START leads, after a delay, to the
// tutorial drops and then the streak drops; StreakDrop moves the stored streak into
// GoldenHatterMarkValue and leaves 0 in storage, and OnWin writes the mark back plus one. A level
// that starts and is not won therefore ends the streak. Both kinds of drop go through Drop, which
// creates the item and pushes the pile away from it.
QuenlowSDK::Storage::StorageTMatch* Record() {
  return QuenlowSDK::Storage::StorageManager::Instance()->GetStorage<QuenlowSDK::Storage::StorageTMatch>();
}
}  // namespace

void TMatchGoldenHatterSystem::Init() {
  onStart_ = Framework::EventListener([this](Framework::BaseEvent&) {
    TMatchSystem::DelayCareDestory(*this, kDelayMs, [this](bool enabled) {
      // The delayed call reports whether it may still act; on false nothing is dropped and the
      // stored streak stays as it was.
      if (!enabled) return;
      GuideDrop();
      StreakDrop();
    });
  });
  onWin_ = Framework::EventListener([this](Framework::BaseEvent&) { OnWin(); });
  auto* bus = Framework::EventDispatcher::Instance();
  bus->AddEventListener(TMatch::TMatchEventName::START, onStart_);
  bus->AddEventListener(TMatch::TMatchEventName::WIN, onWin_);
  listening_ = true;
}

void TMatchGoldenHatterSystem::Release() {
  Enable = false;
  // Makes a second Release, or one without Init, harmless to the listener list.
  if (!listening_) return;
  listening_ = false;
  auto* bus = Framework::EventDispatcher::Instance();
  bus->RemoveEventListener(TMatch::TMatchEventName::START, onStart_);
  bus->RemoveEventListener(TMatch::TMatchEventName::WIN, onWin_);
}

bool TMatchGoldenHatterSystem::Drop(int32_t economyItemId, bool tutorial) {
  const auto* row = ItemModel::Instance()->GetConfigById(economyItemId);
  if (!row || row->MatchItemId == 0 || !TMatchItemSystem::HasInstance()) return false;
  auto* items = TMatchItemSystem::Instance();
  auto item = items->Create(row->MatchItemId);
  // Tutorial items get a new random place, 1 unit further in from the side limits than the one
  // Create chose.
  if (tutorial && TMatchEnvSystem::HasInstance() && item->Obj()) {
    auto* env = TMatchEnvSystem::Instance();
    engine::Vector3 min = env->SceneRandomPosMin, max = env->SceneRandomPosMax;
    engine::Vector3 at(engine::Random::Range(min.x + 1.0f, max.x - 1.0f), engine::Random::Range(min.y, max.y),
                       engine::Random::Range(min.z + 1.0f, max.z - 1.0f));
    item->Obj()->transform()->SetPosition(at);
  }
  if (item->Obj()) items->Explode(item->Obj()->transform()->position());
  return true;
}

void TMatchGoldenHatterSystem::GuideDrop() {
  int32_t m = TMatchModel::Instance()->GetMainLevel();
  int32_t u = TMatchModel::Instance()->GoldenHatterUnlockLevel();
  auto* guide = TMatchGuideSubSystem::HasInstance() ? TMatchGuideSubSystem::Instance() : nullptr;
  auto dropGuide = [this, guide](int32_t economyItemId) {
    for (int i = 0; i < 3; ++i) {
      if (!Drop(economyItemId, true)) return;
      // Create appends to the register, so back() is the item just dropped; only the first of the
      // three becomes the guide's target.
      if (i == 0 && guide && TMatchItemSystem::Instance()->Items().back()->Obj())
        guide->RegisterTarget(GuideTargetType::MatchItemGlodenHatter,
                              TMatchItemSystem::Instance()->Items().back()->Obj()->transform(),
                              std::to_string(economyItemId));
    }
  };
  bool finished121 = guide && guide->IsFinished("GUIDE_121", true);
  bool finished122 = guide && guide->IsFinished("GUIDE_122", true);
  // With an unlock level of 10, level 8 drops the lighting items and level 9 the clock items,
  // unless that guide is finished. The 64-bit sums cannot overflow, and without a guide system the
  // items still drop.
  if (int64_t{u} == int64_t{m} + 2 && !finished121)
    dropGuide(LightingItemId);
  else if (int64_t{u} == int64_t{m} + 1 && !finished122)
    dropGuide(ClockItemId);
}

void TMatchGoldenHatterSystem::StreakDrop() {
  GoldenHatterMarkValue = 0;
  auto* model = TMatchModel::Instance();
  if (!model->GoldenHatterUnlock()) return;
  auto& hatter = Record()->GlodenHatter();
  GoldenHatterMarkValue = hatter.WinningStreakCnt();
  // Cleared before the level is decided: a stored 2 becomes mark 2 and storage 0, and a win then
  // stores 3.
  hatter.SetWinningStreakCnt(0);
  if (GoldenHatterMarkValue < 1) return;
  const auto* row = model->GetGlodenHatterByTimes(GoldenHatterMarkValue);
  if (!row) return;
  // Ids and counts are paired up to the shorter list. A failed drop ends only that reward's count,
  // and the next reward is still tried.
  for (size_t i = 0; i < row->RewardID.size() && i < row->RewardCnt.size(); ++i)
    for (int32_t n = 0; n < row->RewardCnt[i]; ++n)
      if (!Drop(row->RewardID[i], false)) break;
}

void TMatchGoldenHatterSystem::OnWin() {
  if (TMatchModel::Instance()->GoldenHatterUnlock()) Record()->GlodenHatter().SetWinningStreakCnt(GoldenHatterMarkValue + 1);
}
