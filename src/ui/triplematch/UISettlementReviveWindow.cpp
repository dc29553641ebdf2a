// The revive popups' shared flow.
#include "ui/triplematch/UISettlementReviveWindow.h"

#include "config/CommonUtilsReward.h"
#include "economy/ItemBarModel.h"
#include "economy/ItemModel.h"
#include "engine/assets/Prefab.h"
#include "engine/assets/Resources.h"
#include "engine/routines/Wait.h"
#include "framework/core/EventEnum.h"
#include "framework/utils/TextFormat.h"
#include "sdk/asset/ResourcesManager.h"
#include "sdk/util/DebugUtil.h"
#include "triplematch/TMatchModel.h"
#include "triplematch/TMatchSettlementModel.h"
#include "triplematch/TMatchSystem.h"
#include "ui/triplematch/TMatchDifficultyLook.h"
#include "ui/UIManager.h"
#include "monetisation/passes/TMBattlePass.h"
#include "ui/passes/UIBattlePassWindows.h"
#include "ui/triplematch/TMatchReviveGiftPack.h"
#include "ui/triplematch/UISettlementInterruptController.h"
#include "ui/triplematch/UITMatchStoreBase.h"
#include "ui/widgets/helpers/NodeViews.h"

namespace {
// Carries the revive popup from opening to a single outcome. Opening draws the title, price,
// rewards and offer slot and stores the caller's callback. From then on a continue or a confirmed
// give-up sets continuing_, closes the window and calls that callback with true or false. A pack
// or pass bought in between arrives as an event and sets m_canFreeRevive, which the next continue
// hands to the settlement model. The twin record supplies the nodes, revive type and texts that
// differ between the popups.
float Effect(int32_t id) {
  const auto* row = ItemModel::Instance()->GetConfigById(id);
  return row ? static_cast<float>(row->EffectValue1) : 0.0f;
}
}  // namespace

// Both play buttons run the same continue: one sits in the ad layout, the other at the twin's own
// path, and ShowAdView decides which layout is seen. The free text stays hidden until a purchase
// event turns it on.
void UISettlementReviveWindow::PrivateAwake() {
  m_playButton = NodeViews::ComponentAt<engine::Button>(gameObject(), "Root/layout/Buy/PlayButton");
  m_playButton2 = NodeViews::ComponentAt<engine::Button>(gameObject(), twin.playButton2);
  AddClickListener(m_playButton.get(), [this] { ContinueOnClick(); });
  AddClickListener(m_playButton2.get(), [this] { ContinueOnClick(); });
  m_buyCoinGroup = engine::Ref<engine::GameObject>(FindObj(twin.buyCoinGroup));
  m_playText = engine::Ref<engine::GameObject>(FindObj(twin.playText));
  m_freeText = engine::Ref<engine::GameObject>(FindObj(twin.freeText));
  if (m_freeText) m_freeText->SetActive(false);
  m_reviveGift_tr = engine::Ref<engine::GameObject>(FindObj("Root/ReviveGift"));
  onPackBought_ = Framework::EventListener([this](Framework::BaseEvent& e) { OnBuyReviveGiftPackSuccessEvent(e); });
}

void UISettlementReviveWindow::OnOpenWindow(const std::shared_ptr<UIWindowData>& data) {
  showDifficulty();
  AddClickListener("Root/layout2/BGGroup/CloseButton", [this] { GiveupOnClick(); });
  AddClickListener("Root/layout/Ad/ADButton", [this] { AdButtonOnClick(); });
  m_showReviveType = TMatchReviveModel::Instance()->GetShowRevivePackType();
  // The ad view goes first because it sets m_isShowAd, which ShowRewardView reads to choose the
  // InsideGroup it fills.
  ShowAdView();
  ShowRewardView();
  ShowReviveGiftPackView();
  m_cb = HandleClickOf(data);
  // The flag keeps a second opening of the same instance from adding the listeners twice. They
  // stay on through a close and come off in OnDestroy.
  if (!listening_) {
    auto* bus = Framework::EventDispatcher::Instance();
    bus->AddEventListener(EventEnum::BuyReviveGiftPackSuccess, onPackBought_);
    bus->AddEventListener(EventEnum::TM_BuyGoldenPassSuccess, onPackBought_);
    listening_ = true;
  }
  // The space-out window lays an empty layout over the currency bar while it is up.
  if (twin.spaceOut) ItemBarModel::Instance()->Show(this, nullptr, nullptr, nullptr);
}

void UISettlementReviveWindow::OnCloseWindow(bool) {
  if (ItemBarModel::HasInstance()) ItemBarModel::Instance()->Hide(this);
}

void UISettlementReviveWindow::showDifficulty() {
  auto* controller = TMatchSystem::LevelController;
  auto* model = TMatchModel::Instance();
  // The level being played sets the difficulty look; with no controller or no level data, the
  // player's main level stands in.
  int32_t level = controller && controller->LevelData() ? controller->LevelData()->level : model->GetMainLevel();
  TMatchDifficultyLook::Show(*this, model->GetDifficulty(level), "Root/layout2/BGGroup/Title");
}

void UISettlementReviveWindow::ShowAdView() {
  // CanShowAd returns false in this class, so Root/layout is hidden and Root/layout2, with its own
  // InsideGroup, is the layout on screen.
  m_isShowAd = CanShowAd();
  NodeViews::Show(gameObject(), "Root/layout/Ad", m_isShowAd);
  NodeViews::Show(gameObject(), "Root/layout", m_isShowAd);
  NodeViews::Show(gameObject(), "Root/layout2", !m_isShowAd);
}

// The row depends on the twin's revive type and the purchase count the settlement model keeps.
// With no row, the prefab's own price and rewards stay as they are.
void UISettlementReviveWindow::ShowRewardView() {
  const auto* row = TMatchSettlementModel::GetRevive(twin.reviveType, TMatchSettlementModel::RetainPurchaseCnt());
  if (!row) return;
  auto* inside = FindObj(m_isShowAd ? "Root/layout/Buy/InsideGroup" : "Root/layout2/InsideGroup");
  for (const auto& button : {m_playButton, m_playButton2})
    if (button) NodeViews::SetText(button->gameObject(), "Coin/NumberText", std::to_string(row->ReviveCost));
  auto* items = ItemModel::Instance();
  // Ids and counts are parallel lists, so the shorter one sets the range and an id without a count
  // is left out.
  const size_t n = std::min(row->RewardID.size(), row->RewardCnt.size());
  if (!twin.spaceOut) {
    for (size_t i = 0; i < n; ++i) {
      int32_t id = row->RewardID[i], cnt = row->RewardCnt[i];
      // The amount shown is the item's effect times its count: an effect of 30 with a count of 2
      // puts 60 in the text. An item without a config row has effect 0. Items that are neither
      // clock nor lightning show the bare count.
      if (items->IsItemType(id, ItemType::Clock))
        NodeViews::SetText(inside, "PropGroup/Item1/Text", TextFormat::Format("+{0}s", Effect(id) * cnt));
      else if (items->IsItemType(id, ItemType::Lighting))
        NodeViews::SetText(inside, "PropGroup/Item2/Text", TextFormat::Format("X{0}", Effect(id) * cnt));
      else
        NodeViews::SetText(inside, "PropGroup/Item2/Text", TextFormat::Format("X{0}", cnt));
    }
    if (row->RewardID.size() == 1) NodeViews::Show(inside, "PropGroup/Item2", false);
    return;
  }
  // The space-out popup has two prepared groups: PropGroup for two rewards, where just the
  // lightning amount is written, and PropGroup1 for a single reward, which gets no text here. Any
  // other number of rewards leaves both groups as the prefab has them.
  if (row->RewardID.size() == 2) {
    NodeViews::Show(inside, "PropGroup1", false);
    NodeViews::Show(inside, "PropGroup", true);
    for (size_t i = 0; i < n; ++i)
      if (items->IsItemType(row->RewardID[i], ItemType::Lighting))
        NodeViews::SetText(inside, "PropGroup/Item2/Text",
                           TextFormat::Format("X{0}", Effect(row->RewardID[i]) * row->RewardCnt[i]));
  } else if (row->RewardID.size() == 1) {
    NodeViews::Show(inside, "PropGroup1", true);
    NodeViews::Show(inside, "PropGroup", false);
  }
}

// An offer is tried only when its type was chosen at opening. If none matches, or the matching one
// can't be built, the slot is hidden so no empty frame remains.
void UISettlementReviveWindow::ShowReviveGiftPackView() {
  if (m_showReviveType == TMatchReviveType::ReviveGiftPack && AddReviveGiftPackView()) return;
  if (m_showReviveType == TMatchReviveType::GoldenPass && AddGoldenPassPackView()) return;
  if (m_reviveGift_tr) m_reviveGift_tr->SetActive(false);
}

bool UISettlementReviveWindow::AddGoldenPassPackView() {
  if (!m_reviveGift_tr) return false;
  auto prefab = QuenlowSDK::Asset::ResourcesManager::Instance()->LoadResource<engine::Prefab>(TMBattlePass::Model::UIREVIVE_PATH);
  auto view = prefab ? engine::Instantiate(prefab, m_reviveGift_tr->transform(), false) : engine::Ref<engine::GameObject>();
  if (!view) return false;
  m_reviveGift_tr->SetActive(true);
  view->AddComponent<TMBattlePass::UIBattlePassReviveGiftPack>()->Init(twin.reviveType);
  return true;
}

// Returns null on each failure, which tells ShowReviveGiftPackView to hide the slot again.
TMatchReviveGiftPack* UISettlementReviveWindow::AddReviveGiftPackView() {
  if (!m_reviveGift_tr) return nullptr;
  auto prefab = QuenlowSDK::Asset::ResourcesManager::Instance()->LoadResource<engine::Prefab>(TMatchReviveGiftPack::kAsset);
  auto view = prefab ? engine::Instantiate(prefab, m_reviveGift_tr->transform(), false) : engine::Ref<engine::GameObject>();
  if (!view) {
    QuenlowSDK::DebugUtil::LogWarning("UISettlementRevive: the revive pack {0} could not be made",
                                      std::string(TMatchReviveGiftPack::kAsset));
    return nullptr;
  }
  m_reviveGift_tr->SetActive(true);
  auto pack = view->AddComponent<TMatchReviveGiftPack>();
  // The pack may refuse this revive type. The slot is already active by then, so the new view is
  // hidden and destroyed here and the caller turns the slot off.
  if (!pack->Init(twin.reviveType)) {
    view->SetActive(false);
    engine::Destroy(view.get());
    return nullptr;
  }
  return pack.get();
}

void UISettlementReviveWindow::ContinueOnClick() {
  if (continuing_) return;
  if (m_playButton) m_playButton->SetInteractable(false);
  TMatchSettlementModel::Revive row;
  // Only Continued gets past this switch. Too few coins opens the shop and a failure just returns;
  // both leave the window open and continuing_ false, so giving up still works.
  switch (TMatchSettlementModel::Continue(twin.reviveType, m_canFreeRevive, &row)) {
    case TMatchSettlementModel::ContinueResult::NeedCoins:
      UITMatchShopPopupController::Open();
      StartCoroutine(ReenableAfterShop());
      return;
    case TMatchSettlementModel::ContinueResult::Failed: return;
    case TMatchSettlementModel::ContinueResult::Continued: break;
  }
  continuing_ = true;
  // The callback is copied and the row is a local because closing may destroy the window; nothing
  // after the close reads a member. The revive is applied before the callback, so the caller
  // resumes a level that already has it.
  auto cb = m_cb;
  CloseWindowWithinUIMgr(true);
  TMatchSettlementModel::ApplyRevive(row);
  if (cb) cb(true);
}

engine::Routine UISettlementReviveWindow::ReenableAfterShop() {
  co_await engine::WaitForSecondsRealtime{1.0f};
  if (m_playButton) m_playButton->SetInteractable(true);
}

// Does not end the level itself: it opens the quit confirmation and leaves this window up. Only a
// confirmed quit closes it and reports false.
void UISettlementReviveWindow::GiveupOnClick() {
  if (continuing_) return;
  TMatchModel::Instance()->PlaySound("Yx_Botton_tip", false);
  auto param = std::make_shared<UITMatchLevelInterruptControllerParam>();
  engine::Ref<UISettlementReviveWindow> self(this);
  param->handleClick = [self](bool quit) {
    // The answer comes later, so three cases do nothing: the player stayed, this window is gone,
    // or a continue has already been carried out.
    if (!quit || !self || self->continuing_) return;
    self->continuing_ = true;
    auto cb = self->m_cb;
    self->CloseWindowWithinUIMgr(true);
    if (cb) cb(false);
  };
  UISettlementInterruptController::Open(param);
}

bool UISettlementReviveWindow::OnBack() {
  GiveupOnClick();
  return true;
}

void UISettlementReviveWindow::OnBuyReviveGiftPackSuccessEvent(Framework::BaseEvent&) {
  // Set before the node check, so a prefab without the free text still gives the free continue.
  m_canFreeRevive = true;
  if (!m_freeText) return;
  if (m_playText) m_playText->SetActive(false);
  if (m_buyCoinGroup) m_buyCoinGroup->SetActive(false);
  m_freeText->SetActive(true);
  // The text is a localisation key built from the twin's term, such as
  // &key.UI_special_offer_freecontinue1 for the time-out popup.
  NodeViews::SetText(m_freeText.get(), "", std::string("&key.") + twin.freeTerm);
}

void UISettlementReviveWindow::SetAllButtonInteractable(bool interactable) {
  for (const auto& b : {m_playButton, m_playButton2, NodeViews::ComponentAt<engine::Button>(gameObject(), "Root/layout2/BGGroup/CloseButton")})
    if (b) b->SetInteractable(interactable);
  if (twin.spaceOut)
    if (auto ad = NodeViews::ComponentAt<engine::Button>(gameObject(), "Root/layout/Ad/ADButton")) ad->SetInteractable(interactable);
}

// Repeats the bar's Hide for a window destroyed without a close. The listeners must come off here
// because their handler holds a plain pointer to this window.
void UISettlementReviveWindow::OnDestroy() {
  if (ItemBarModel::HasInstance()) ItemBarModel::Instance()->Hide(this);
  if (listening_ && Framework::EventDispatcher::HasInstance()) {
    auto* bus = Framework::EventDispatcher::Instance();
    bus->RemoveEventListener(EventEnum::BuyReviveGiftPackSuccess, onPackBought_);
    bus->RemoveEventListener(EventEnum::TM_BuyGoldenPassSuccess, onPackBought_);
  }
  listening_ = false;
  SetAllButtonInteractable(false);
}
