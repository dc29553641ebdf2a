// The test store's panel.
#include "ui/store/UITestStoreController.h"

#include "engine/core/ComponentRegistry.h"
#include "framework/core/UINameConst.h"
#include "monetisation/PurchaseSubSystem.h"
#include "sdk/store/DesktopTestStore.h"
#include "ui/UIManager.h"

using QuenlowSDK::DesktopTestStore;

// Shows the purchase the test store is asking about and passes the player's choice back to it. The
// buttons and the back key go through Choose, which answers the store and then checks whether the
// question is gone. The same check runs on opening and on every Update, so an answer given
// elsewhere closes the panel too. The closing_ flag lets it close only once per opening.
void UITestStoreController::Present() { UIManager::Instance()->OpenHomeWindow(UINameConst::UITestStore); }

void UITestStoreController::PrivateAwake() {
  _txtProduct = engine::Ref<engine::Text>(GetItem<engine::Text>("Content/Product"));
  _txtPrice = engine::Ref<engine::Text>(GetItem<engine::Text>("Content/Price"));
  BindEvent("Content/ButtonBuy", [this] { Choose(static_cast<int>(DesktopTestStore::Choice::Buy)); });
  BindEvent("Content/ButtonDecline", [this] { Choose(static_cast<int>(DesktopTestStore::Choice::Decline)); });
  BindEvent("Content/ButtonCancel", [this] { Choose(static_cast<int>(DesktopTestStore::Choice::Cancel)); });
}

void UITestStoreController::OnOpenWindow(const WindowArgs& args) {
  UIPopWindowController::OnOpenWindow(args);
  // Lowered before the check at the end, which does nothing while the flag is up.
  closing_ = false;
  auto* store = DesktopTestStore::Active();
  // Empty when no store is active or nothing is being asked; both labels are then blank and
  // CloseWhenAnswered shuts the panel at once.
  auto product = store ? store->Asking() : std::nullopt;
  if (_txtProduct) _txtProduct->SetText(product ? product->localizedTitle : std::string());
  // The price in the one form the game's shops write it.
  if (_txtPrice)
    _txtPrice->SetText(product ? PurchaseSubSystem::Instance()->GetLocalizePrice(product->productId) : std::string());
  CloseWhenAnswered();
}

void UITestStoreController::Update() { CloseWhenAnswered(); }

void UITestStoreController::CloseWhenAnswered() {
  if (closing_) return;
  auto* store = DesktopTestStore::Active();
  if (store && store->Asking()) return;
  // Answered here, or the store has gone: the panel goes with the question.
  closing_ = true;
  CloseWindowWithinUIMgr(true);
}

void UITestStoreController::Choose(int choice) {
  if (closing_) return;
  if (auto* store = DesktopTestStore::Active()) store->Answer(static_cast<DesktopTestStore::Choice>(choice));
  // The panel stays open if the store is still asking after this answer.
  CloseWhenAnswered();
}

bool UITestStoreController::OnBack() {
  Choose(static_cast<int>(DesktopTestStore::Choice::Cancel));
  return true;
}

ENGINE_REGISTER_COMPONENT(UITestStoreController, UIPopWindowController);
