// The recharge gift pack's lobby entrance.
#include "ui/giftpack/UIRechargeGiftPackEntrance.h"

#include "analytics/BIManager.h"
#include "engine/assets/Prefab.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Installed.h"
#include "framework/utils/CommonUtilsTime.h"
#include "progress/activity/TMRechargeGiftPackModel.h"
#include "progress/entrances/ControlCenterModel.h"
#include "sdk/asset/ResourcesManager.h"
#include "sdk/util/DebugUtil.h"
#include "ui/giftpack/UIRechargeGiftPackController.h"

using QuenlowSDK::Network::BI::BIManager;

namespace Activity::TMRechargeGiftPack {

namespace {

// Creates the lobby entrance and feeds it from the activity model. Create loads the prefab,
// reports the entry's first showing and attaches UIEntrance to the new object; the overrides then
// answer state, progress and time queries from Model. EntryShown is shared by all entrances, so
// building the entrance again does not repeat the event while the flag stays set.
bool& EntryShown() {
  static engine::Installed<bool> shown;
  return shown.Get();
}

}  // namespace

bool UIEntrance::IsShow() { return Model::Instance()->ShowsEntrance(); }

engine::Transform* UIEntrance::Create(engine::Transform* parent) {
  if (!parent) return nullptr;
  auto prefab = QuenlowSDK::Asset::ResourcesManager::Instance()->LoadResource<engine::Prefab>(kAsset);
  if (!prefab) {
    QuenlowSDK::DebugUtil::LogError("TMRechargeGiftPack entrance: {0} is missing", kAsset);
    return nullptr;
  }
  auto* model = Model::Instance();
  // The flag is set just when the event is really sent. Without a BI manager or an activity entity
  // it stays false, and a later Create tries again.
  if (!EntryShown() && BIManager::HasInstance() && model->HasEntity()) {
    EntryShown() = true;
    BIManager::Instance()->SendCommonOpsEvent(Model::kType, model->ActivityId(),
                                              QuenlowSDK::Network::API::Protocol::BiEventCommon::COMMON_OPS_EVENT_ACTION_SHOW_ENTRY);
  }
  auto go = engine::Instantiate(prefab, parent, false);
  if (!go) return nullptr;
  go->transform()->SetAsFirstSibling();
  go->AddComponent<UIEntrance>();
  return go->transform();
}

// Empty while the model has no entity, as the id is read from the model only after that check.
std::string UIEntrance::ActivityId() const {
  auto* model = Model::Instance();
  return model->HasEntity() ? model->ActivityId() : std::string();
}

bool UIEntrance::IsActivityResReady() { return Model::Instance()->IsAllResourcesDownloaded(); }
bool UIEntrance::IsActivityOpened(bool isDependRes) { return Model::Instance()->IsActivityOpened(isDependRes); }
bool UIEntrance::IsActivityInReward(bool isDependRes) { return Model::Instance()->IsActivityInReward(isDependRes); }
float UIEntrance::GetProgress() { return Model::Instance()->GetDownloadRate(); }
void UIEntrance::OnClick() { UIRechargeGiftPackController::Open(); }

// A missing entity counts as no time left. At zero the control centre is asked to update its
// entrances and the label is left as it was; otherwise the remaining time is written.
void UIEntrance::UpdateTime() {
  auto* model = Model::Instance();
  const uint64_t left = model->HasEntity() ? model->CountDown() : 0;
  if (left == 0) {
    ControlCenterModel::Instance()->UpdateEntrances();
    return;
  }
  if (_countDownTxt) _countDownTxt->SetText(CommonUtils::FormatLongToTimeStr(static_cast<int64_t>(left), false));
}

}  // namespace Activity::TMRechargeGiftPack

ENGINE_REGISTER_COMPONENT(Activity::TMRechargeGiftPack::UIEntrance);
