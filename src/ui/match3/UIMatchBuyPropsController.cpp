// The diamond buy window.
#include "ui/match3/UIMatchBuyPropsController.h"
#include "match3/boosters/BoosterPurchase.h"

#include "monetisation/StrategySubSystem.h"

#include "framework/scene/SceneNavigator.h"
#include "economy/UserData.h"
#include "config/tables/MainDataConfigManager.h"
#include "monetisation/PurchaseSubSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "framework/core/EventMgr.h"
#include "framework/core/MatchEvent.h"
#include "framework/utils/TextFormat.h"
#include "match3/MatchGameMain.h"
#include "network/proto/halvory_bi.pb.h"
#include "sdk/util/DebugUtil.h"
#include "services/AudioManager.h"
#include "services/HapticService.h"
#include "services/LocalizationManager.h"
#include "framework/core/SfxNameConst.h"
#include "ui/UIManager.h"
#include "ui/widgets/counters/UIDiamondCornerCommon.h"

// Sells one booster pack for its row's cost while keeping the match-3 board's input paused. Show
// opens the window and hands the item and the close callback to SetData, which copies the config
// row that OnBuyClicked later passes to the purchase. The input hold is taken as the window opens
// and given back as it closes; Take does nothing outside the match scene or without a board, so
// Release has nothing to undo there. IsClickBuy drops repeated buy presses, and both ways out move
// the close callback away first, so it is called once at most.
void BuyPropsInputHold::Take() {
  if (m_Held || Framework::SceneNavigator::CurrentScene() != SceneType::MatchGame) return;
  auto* board = MatchGame::MatchGameMain::Instance();
  if (!board) return;
  board->PauseInput(true, "UIMatchBuyProps");
  m_Held = true;
}

// The flag is cleared even when the board is already gone, so the next opening can take a new
// hold. A second release returns early and does not resume the input twice.
void BuyPropsInputHold::Release() {
  if (!m_Held) return;
  m_Held = false;
  if (auto* board = MatchGame::MatchGameMain::Instance()) board->PauseInput(false, "UIMatchBuyProps");
}

namespace {
void SetText(UIWindow& w, const char* path, const std::string& value) {
  if (auto* go = w.FindObj(path))
    if (auto text = go->GetComponent<engine::Text>()) text->SetText(value);
}
}  // namespace

// On failure the callback is dropped uncalled, and the caller learns of it from the null result
// alone.
UIMatchBuyPropsController* UIMatchBuyPropsController::Show(int32_t id, std::function<void(bool)> close_cb) {
  auto* window = dynamic_cast<UIMatchBuyPropsController*>(UIManager::Instance()->OpenWindow(Path));
  if (!window) {
    QuenlowSDK::DebugUtil::LogError("UIMatchBuyProps: the window could not open for item {0}", id);
    return nullptr;
  }
  window->SetData(id, std::move(close_cb));
  return window;
}

void UIMatchBuyPropsController::PrivateAwake() {
  // The handlers give the tick, so an ignored buy press stays still.
  AddClickListener("Root/BgPopupCommonMedium/ButtonClose", [this] { OnCloseClicked(); });
  AddClickListener("Root/MiddleGroup/ButtonBuy", [this] { OnBuyClicked(); });
  if (auto* group = FindObj("CurrencyBarDiamondGroup")) UIDiamondCornerCommon::AddOn(group->transform(), true);
}

void UIMatchBuyPropsController::OnOpenWindow(const WindowArgs&) {
  IsClickBuy = false;
  m_Hold.Take();
}

void UIMatchBuyPropsController::OnCloseWindow(bool destroy) {
  m_Hold.Release();
  UIWindow::OnCloseWindow(destroy);
}

void UIMatchBuyPropsController::SetData(int32_t id, std::function<void(bool)> close_cb) {
  m_CloseCB = std::move(close_cb);
  const auto* row = Quenlow::MainDataConfigManager::Instance()->GetBoost(id);
  if (!row) {
    // Clearing the row left by an earlier item makes OnBuyClicked refuse the press instead of
    // charging for that item.
    m_Config.reset();
    QuenlowSDK::DebugUtil::LogError("UIMatchBuyProps: no booster row {0}; nothing to buy", id);
    return;
  }
  // The row is copied, so a purchase made later uses the same values that the labels below were
  // filled from.
  m_Config = *row;
  if (auto* icon = FindObj("Root/MiddleGroup/Icon"))
    if (auto image = icon->GetComponent<engine::Image>())
      image->SetSprite(UserData::GetResourceIcon(static_cast<ResourceId>(row->id)));
  auto* loc = LocalizationManager::Instance();
  SetText(*this, "Root/MiddleGroup/TextCount", TextFormat::Format("x{0}", row->buyCount));
  SetText(*this, "Root/MiddleGroup/TextHint", loc->GetLocalizedString(row->desc));
  SetText(*this, "Root/BgPopupCommonMedium/Text", loc->GetLocalizedString(row->name));
  SetText(*this, "Root/MiddleGroup/ButtonBuy/TextCount", std::to_string(row->costAmount));
  if (auto* icon = FindObj("Root/MiddleGroup/ButtonBuy/Icon"))
    if (auto image = icon->GetComponent<engine::Image>())
      image->SetSprite(UserData::GetResourceIcon(static_cast<ResourceId>(row->costType)));
}

void UIMatchBuyPropsController::OnCloseClicked() {
  IsClickBuy = false;
  HapticService::Vibrate();
  Quenlow::AudioManager::PlaySound(SfxNameConst::sfx_common_click);
  // The callback is moved out so that a second press finds none, and it reports false only once
  // the window has closed.
  auto cb = std::exchange(m_CloseCB, nullptr);
  CloseWindowWithinUIMgr(true, [cb] {
    if (cb) cb(false);
  });
}

void UIMatchBuyPropsController::OnBuyClicked() {
  if (IsClickBuy) return;
  IsClickBuy = true;
  HapticService::Vibrate();
  Quenlow::AudioManager::PlaySound(SfxNameConst::sfx_common_click);
  if (!m_Config) {
    IsClickBuy = false;
    QuenlowSDK::DebugUtil::LogError("UIMatchBuyProps: buy pressed with no booster row");
    return;
  }
  // Handed to the purchase: the spend sound, and the event on which the defeat window refreshes
  // its item buttons.
  const auto told = [] {
    Quenlow::AudioManager::PlaySound(SfxNameConst::sfx_coin_spend);
    Framework::EventMgr::Brocast(MatchEvent::OnBuyPreGameSucceed);
  };
  // Any outcome other than Bought leads to the shop. This window stays open with its callback
  // kept, and the press is freed when the shop closes, so the player can try again with the same
  // item.
  if (BoosterPurchase::Buy(&*m_Config, told) != BoosterPurchase::Outcome::Bought) {
    engine::Ref<UIMatchBuyPropsController> self(this);
    PurchaseSubSystem::Instance()->OpenShopPanel([self](engine::Behaviour*) {
      if (self) self->IsClickBuy = false;
    });
    return;
  }
  // The press stays taken until the window has closed, so a tap during its closing cannot buy again.
  auto cb = std::exchange(m_CloseCB, nullptr);
  engine::Ref<UIMatchBuyPropsController> self(this);
  CloseWindowWithinUIMgr(true, [self, cb] {
    if (self) self->IsClickBuy = false;
    if (cb) cb(true);
  });
}

ENGINE_REGISTER_COMPONENT(UIMatchBuyPropsController, UIWindow);
