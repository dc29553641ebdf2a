// The level preparation's ticket charge and level entry.
#include "triplematch/TMatchLevelPreparation.h"

#include <string>

#include "analytics/QLBI.h"
#include "economy/ItemModel.h"
#include "framework/core/Main.h"
#include "storage/StorageManager.h"
#include "storage/records/StorageTMatch.h"
#include "triplematch/TMatchModel.h"

// Tests, charges and only then enters a level, so a refusal at any step leaves the player where
// they were. Unreadable tables are ruled out before tickets are looked at. The ticket count is
// compared with the cost here to tell too few tickets from a charge that ChargeTickets refuses.
// Which entry call follows depends on whether the match game is already running.
TMatchLevelPreparation::PlayResult TMatchLevelPreparation::Play() {
  if (!TMatchModel::UnreadableTable().empty()) return PlayResult::Unreadable;
  auto* model = TMatchModel::Instance();
  auto* items = ItemModel::Instance();
  auto* record = QuenlowSDK::Storage::StorageManager::Instance()->GetStorage<QuenlowSDK::Storage::StorageTMatch>();
  QLBI::ItemChangeReasonArgs reason(ItemChangeReason::MatchPregame);
  reason.data1 = std::to_string(model->GetMainLevel());
  reason.data2 = std::to_string(record->MainLevelFailCnt());
  int32_t cost = model->GetTicketNumToStart();
  if (!items->IsUnlimitedItem(kTicket) && items->GetNum(kTicket) < cost) return PlayResult::OutOfLives;
  if (!ChargeTickets(cost, reason)) return PlayResult::Failed;
  auto* game = Framework::Main::Game();
  if (game && game->IsInTMatchGame())
    model->EnterMatchGameFsm(true);
  else
    model->EnterMatchGame();
  return PlayResult::Entered;
}

bool TMatchLevelPreparation::ChargeTickets(int32_t cost, const QLBI::ItemChangeReasonArgs& reason) {
  auto* items = ItemModel::Instance();
  if (!items->Cost(kTicket, cost, reason, true)) return false;
  // Written only after the charge went through, so a refused one leaves the earlier note as it
  // was.
  TMatchModel::Instance()->EnterGameIsUnlimitedState = items->IsUnlimitedItem(kTicket);
  return true;
}
