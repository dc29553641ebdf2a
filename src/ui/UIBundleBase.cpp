// The offers' window base: the close handler, the one-at-a-time money sale and its finish.
#include "ui/UIBundleBase.h"

#include <stdexcept>

#include "config/tables/MainDataConfigManager.h"
#include "engine/assets/Prefab.h"
#include "services/AudioManager.h"
#include "framework/utils/CommonUtilsLog.h"
#include "monetisation/IapDataConfigManager.h"
#include "monetisation/PurchaseSubSystem.h"
#include "monetisation/StrategySubSystem.h"
#include "analytics/QLBI.h"
#include "ui/UIManager.h"
#include "ui/home/UIMainGroupController.h"
#include "ui/windows/UIGetRewardController.h"

namespace {
// Where the in-level window is, so that a bought in-level offer clears its gift button.
const std::string kInGameWindow = "Match/UIMatchGameMain";
}  // namespace

// Throws for a window class that has not overridden it, so each offer window must supply its own
// version before it is handed a row.
void UIBundleBase::SetBundleData(std::shared_ptr<BundleDiscountJson>) {
  throw std::logic_error("The method or operation is not implemented.");
}

// While a sale runs the press is reported as taken, so this window stays open and the press is not
// passed on to a window beneath it.
bool UIBundleBase::OnBack() {
  if (m_Buying) return true;
  return UIWindowController::OnBack();
}

void UIBundleBase::CloseUnlessBuying() {
  Quenlow::AudioManager::PlaySound("Click_common_1");
  if (!m_Buying) CloseWindowWithinUIMgr(true);
}

// Returns null when the template or group is missing or the copy cannot be made, so callers must
// test the result. The copy is switched on explicitly, which lets the template itself stay
// inactive.
engine::GameObject* UIBundleBase::AddRewardCopy(engine::GameObject* templ, engine::GameObject* group) {
  if (!templ || !group) return nullptr;
  auto copy = engine::Instantiate(templ, group->transform(), false);
  if (!copy) return nullptr;
  copy->SetActive(true);
  m_RewardCopies.push_back(copy);
  return copy.get();
}

// Copies that were already destroyed elsewhere test false and are skipped. The list is emptied
// afterwards, so a second call does nothing.
void UIBundleBase::ClearRewardCopies() {
  for (auto& item : m_RewardCopies)
    if (item) engine::Destroy(item.get());
  m_RewardCopies.clear();
}

void UIBundleBase::OnCloseWindow(bool destroy) {
  UIWindowController::OnCloseWindow(destroy);
  // The handler is taken out and the member cleared before the call, so it runs at most once even
  // if it closes this window again or sets a new handler.
  auto handler = std::move(CloseHandler);
  CloseHandler = nullptr;
  if (handler) handler();
}

// Static, so it can still run after the offer window has gone. A place other than the lobby or the
// level is left alone, and so is one whose window is not open.
void UIBundleBase::RefreshEntrance(BundleShowPos pos) {
  if (!UIManager::HasInstance()) return;
  auto* windows = UIManager::Instance();
  if (pos == BundleShowPos::Lobby) {
    if (auto* home = windows->GetOpenedWindow<UIMainGroupController>()) home->UpdateBundle();
  } else if (pos == BundleShowPos::InGame) {
    if (auto* holder = dynamic_cast<IInGameBundleHolder*>(windows->GetOpenedWindowByPath(kInGameWindow)))
      holder->SetInGameBundle(nullptr);
  }
}

std::vector<ResData> UIBundleBase::BundleRewards(const BundleDiscountJson& bundle) {
  return StrategySubSystem::BundleRewards(bundle);
}

std::string UIBundleBase::BundlePrice(const BundleDiscountJson& bundle) {
  // `cost` is the key of a purchase item, not an amount of money; the text shown comes from that
  // item's product id.
  auto item = IapDataConfigManager::Instance()->GetPurchaseItem(bundle.cost);
  return item ? PurchaseSubSystem::Instance()->GetLocalizedPriceString(item->product_id, 0) : std::string();
}

void UIBundleBase::PurchaseBundle(const BundleDiscountJson& bundle, BundleShowPos pos,
                                  std::function<void(const std::string&)> beforeGrant) {
  if (m_Buying) return;
  auto item = IapDataConfigManager::Instance()->GetPurchaseItem(bundle.cost);
  // This returns before `m_Buying` is set, so a row without an item leaves the window usable and
  // closable.
  if (!item) {
    CommonUtils::LogError("Bundle " + std::to_string(bundle.id) + " has no purchase item " +
                          std::to_string(bundle.cost));
    return;
  }
  m_Buying = true;
  // The store may answer after this window is destroyed, so the callback holds a Ref and tests it
  // instead of using `this`.
  engine::Ref<UIBundleBase> self(this);
  // Set before the purchase starts so that it is in place when the grant comes. A failed purchase
  // clears it again, or it would be left waiting for a later sale.
  StrategySubSystem::Instance()->BeforeBundleGrant(std::move(beforeGrant));
  PurchaseSubSystem::Instance()->PurchaseItem(
      item->product_id,
      [self, pos, rewards = BundleRewards(bundle)](bool success, const std::string& pid) {
        if (!success) {
          if (self) self->m_Buying = false;
          StrategySubSystem::Instance()->BeforeBundleGrant(nullptr);
          CommonUtils::Log("Bundle purchase " + pid + " failed: nothing granted");
          return;
        }
        // The purchase granted the bundle and freed its place: this only shows it.
        Finish(self, rewards, pos, static_cast<int32_t>(ItemChangeReason::Iap), pid);
      },
      true);
}

void UIBundleBase::ShowAndFinish(std::vector<ResData> rewards, BundleShowPos pos, int32_t reason,
                                 const std::string& data1) {
  Finish(engine::Ref<UIBundleBase>(this), std::move(rewards), pos, reason, data1);
}

void UIBundleBase::Finish(engine::Ref<UIBundleBase> self, std::vector<ResData> rewards, BundleShowPos pos,
                          int32_t reason, const std::string& data1) {
  // Set here as well because ShowAndFinish arrives without a purchase. It keeps the back key and
  // close button blocked while the rewards are on screen.
  if (self) self->m_Buying = true;  // the reward window finishes the sale and closes this window
  UIGetRewardController::Show(
      rewards,
      [self, pos] {
        // The entrance refreshes once the close (and with it the opener's close handler) has run.
        if (self) self->CloseWindowWithinUIMgr(true, [pos] { RefreshEntrance(pos); });
        else RefreshEntrance(pos);
      },
      reason, data1, "", "", "");
}
