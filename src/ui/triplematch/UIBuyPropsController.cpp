// The triple-match booster buy popup.
#include "ui/triplematch/UIBuyPropsController.h"

#include "config/CommonUtilsReward.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "framework/utils/TextFormat.h"
#include "sdk/util/DebugUtil.h"
#include "services/LocalizationManager.h"
#include "triplematch/TMatchBuyProps.h"
#include "triplematch/TMatchModel.h"
#include "ui/UIManager.h"
#include "ui/triplematch/TMatchDifficultyLook.h"
#include "ui/triplematch/UITMatchStoreBase.h"

namespace {
void SetText(UIWindow& w, const char* path, const std::string& value) {
  if (auto* go = w.FindObj(path))
    if (auto text = go->GetComponent<engine::Text>()) text->SetText(value);
}
}  // namespace

// Works in two steps: the window opens without data, then Init fills it in. The callback is called
// exactly once on the failing path too, so an opener waiting for it is not left hanging; the
// result is then null.
UIBuyPropsController* UIBuyPropsController::Open(const UITMatchBuyPropsData& data, std::function<void()> cbClose) {
  auto* window = UIManager::Instance()->OpenWindow<UIBuyPropsController>(Path, nullptr, UIWindowType::PopupTip);
  if (!window) {
    QuenlowSDK::DebugUtil::LogError("UIBuyProps: the window could not open for item {0}", data.inItem.Id);
    if (cbClose) cbClose();
    return nullptr;
  }
  window->Init(data, std::move(cbClose));
  return window;
}

void UIBuyPropsController::PrivateAwake() {
  BindEvent("Root/BGGroup/CloseButton", [this] { Close(); }, false);
  BindEvent("Root/MiddleGroup/Text", [this] { Close(); }, false);
  BindEvent("Root/ButtonGroup/BtnBuy/Button", [this] { OnBuyClick(); }, false);
  BindEvent("Root/ButtonGroup/BtnAd", nullptr, false);
}

void UIBuyPropsController::OnOpenWindow(const WindowArgs& args) {
  UIWindowController::OnOpenWindow(args);
  auto* model = TMatchModel::Instance();
  // The look depends on the main level and not on the item, so it need not wait for Init.
  TMatchDifficultyLook::Show(*this, model->GetDifficulty(model->GetMainLevel()));
}

void UIBuyPropsController::Init(const UITMatchBuyPropsData& data, std::function<void()> cbClose) {
  // The data is copied because OnBuyClick needs the item and the fail reason long after the opener
  // has returned.
  m_data = data;
  m_cbCloseCb = std::move(cbClose);
  SetText(*this, "Root/MiddleGroup/NumberText", TextFormat::Format("x{0}", TMatchBuyProps::BuyCount()));
  // The button shows the price of the whole bundle, matching the count set above, not the price of
  // one piece.
  SetText(*this, "Root/ButtonGroup/BtnBuy/Button/Text", std::to_string(TMatchBuyProps::Total(data.inItem)));
  if (auto* icon = FindObj("Root/MiddleGroup/Item/Icon"))
    if (auto image = icon->GetComponent<engine::Image>()) image->SetSprite(CommonUtils::GetItemSprite(data.inItem.Id));
  auto* loc = LocalizationManager::Instance();
  SetText(*this, "Root/BGGroup/Title", loc->GetLocalizedString(data.inItem.Name));
  SetText(*this, "Root/MiddleGroup/DesText", loc->GetLocalizedString(data.inItem.Desc));
  if (auto* ad = FindObj("Root/ButtonGroup/BtnAd")) ad->SetActive(false);
}

// Only a purchase closes the popup. Short of coins, it stays open beneath the shop with its
// callback still pending, so the player can come back and try again; after a failure it stays open
// as well.
void UIBuyPropsController::OnBuyClick() {
  switch (TMatchBuyProps::Buy(m_data.inItem, m_data.failReason)) {
    case TMatchBuyProps::Result::NotEnough: UITMatchShopPopupController::Open(); return;
    case TMatchBuyProps::Result::Failed: return;
    case TMatchBuyProps::Result::Bought: Close(); return;
  }
}

void UIBuyPropsController::Close() {
  // The callback is moved out of the member before the window closes. A second Close then finds
  // nothing to call, and the local copy stays valid even if closing destroys this object.
  auto cb = std::exchange(m_cbCloseCb, nullptr);
  CloseWindowWithinUIMgr(true);
  // Called last, so the opener redraws after the popup has been told to close.
  if (cb) cb();
}

bool UIBuyPropsController::OnBack() {
  Close();
  return true;
}

ENGINE_REGISTER_COMPONENT(UIBuyPropsController, UIWindowController);
