// The entrances' answers from the game's models.
#include "ui/home/HomeEntranceRules.h"

#include "economy/ItemModel.h"
#include "economy/ResourceId.h"
#include "economy/mail/MailModel.h"
#include "home/RoomManager.h"
#include "home/resources/ResourceUpdateSubSystem.h"
#include "monetisation/AdSubSystem.h"
#include "monetisation/StrategySubSystem.h"
#include "monetisation/passes/HVBattlePass.h"
#include "ui/passes/UIPassEntrance.h"
#include "monetisation/PurchaseShopSubSystem.h"
#include "storage/StorageManager.h"
#include "storage/records/StorageMain.h"
#include "triplematch/TMatchModel.h"

namespace {
// The shop's save record; null before the save is loaded.
QuenlowSDK::Storage::StoragePurchaseShop* AdData() {
  using QuenlowSDK::Storage::StorageManager;
  // HasInstance comes first, so that asking for the record never reaches for a storage manager
  // that does not exist yet. The record stays owned by the storage; callers use the pointer at
  // once and do not keep it.
  if (!Framework::Manager<StorageManager>::HasInstance() || !StorageManager::Instance()->Inited()) return nullptr;
  return &StorageManager::Instance()->GetStorage<QuenlowSDK::Storage::StorageMain>()->PurchaseShopData();
}
}  // namespace

bool HomeEntranceRules::HasUnReadMail() const { return MailModel::Instance()->HasUnReadMail(); }
bool HomeEntranceRules::HasRoomResToDownLoad() const { return ResourceUpdateSubSystem::Instance()->HasRoomResToDownLoad(); }
bool HomeEntranceRules::IsDownloadingRoomRes() const { return ResourceUpdateSubSystem::Instance()->IsDownloadingRoomRes(); }

// Not const, unlike most of its neighbours: the shop's state is brought up to date before it is
// read, as the answer could otherwise be stale.
bool HomeEntranceRules::IsRVShopOpen() {
  auto* ads = AdSubSystem::Instance();
  ads->UpdateRVShopState();
  return ads->IsRVShopOpen();
}

std::string HomeEntranceRules::RVShopRestTime() const { return AdSubSystem::Instance()->GetCurRVShopListRestTimeString(); }

bool HomeEntranceRules::IsEndlessShopShown() const { return PurchaseShopSubSystem::Instance()->IsShowEntrance(); }
std::string HomeEntranceRules::EndlessShopRemainTime() const { return PurchaseShopSubSystem::Instance()->GetRemainTimeStr(); }

// Before the save is loaded this reads as not clicked.
bool HomeEntranceRules::IsClickShopEntrance() const {
  auto* ad = AdData();
  return ad && ad->IsClickShopEntrance();
}

void HomeEntranceRules::SetClickShopEntrance() {
  // A click that comes before the save is loaded is dropped, not kept for later.
  if (auto* ad = AdData()) ad->SetIsClickShopEntrance(true);
}

int32_t HomeEntranceRules::CurShopDiscountID() const {
  auto* ad = AdData();
  // Zero stands in when there is no save record.
  return ad ? ad->CurShopDiscountID() : 0;
}

// The update must run before the read, so that the bundle returned is the current one for the
// lobby. LobbyBundleLeftTime does not update and reads the state as it is.
std::shared_ptr<BundleDiscountJson> HomeEntranceRules::LobbyBundle() {
  auto* strategies = StrategySubSystem::Instance();
  strategies->UpdateBundle(BundleShowPos::Lobby);
  return strategies->GetActiveBundle(BundleShowPos::Lobby);
}

std::string HomeEntranceRules::LobbyBundleLeftTime() const {
  return StrategySubSystem::Instance()->GetBundleLeftTime(BundleShowPos::Lobby);
}

// The entrance shows while the pass is open and also while it is in its reward phase, so either
// state is enough.
bool HomeEntranceRules::IsBattlePassShown() const {
  auto& pass = *HVBattlePass::Model::Instance();
  return pass.IsActivityOpened(false) || pass.IsActivityInReward(false);
}

void HomeEntranceRules::AttachBattlePassEntrance(engine::GameObject* entrance) {
  // Asks a different question from IsBattlePassShown, namely whether the activity is active; when
  // it is not, the entrance object is left untouched.
  if (HVBattlePass::Model::Instance()->IsActivityActive(false)) HVBattlePass::UIEntrance::Attach(entrance);
}

bool HomeEntranceRules::IsTMatchUnlocked() const { return TMatchModel::IsTMatchUnlocked(); }
int32_t HomeEntranceRules::TMatchMainLevel() const { return TMatchModel::Instance()->GetMainLevel(); }

// A ticket in stock or a timed ticket still running is enough, but the model's reminder flag must
// be set as well: with 0 tickets, a running duration and the flag set, the point shows.
bool HomeEntranceRules::TMatchRedPoint() const {
  auto* items = ItemModel::Instance();
  const int32_t ticket = static_cast<int32_t>(ResourceId::TMTicket);
  return (items->GetNum(ticket) > 0 || items->IsInDuration(ticket)) && TMatchModel::Instance()->IsShowReminder;
}
