// The discounted bundle row.
#include "ui/shop/ShopDiscountCoinItem.h"

#include "analytics/QLBI.h"
#include "config/tables/MainDataConfigManager.h"
#include "economy/UserData.h"
#include "engine/ui/Selectable.h"
#include "framework/core/SfxNameConst.h"
#include "framework/scene/SceneNavigator.h"
#include "framework/utils/CommonUtilsTween.h"
#include "framework/utils/TextFormat.h"
#include "monetisation/IapDataConfigManager.h"
#include "monetisation/PurchaseSubSystem.h"
#include "monetisation/StrategySubSystem.h"
#include "services/AudioManager.h"
#include "services/HapticService.h"
#include "ui/widgets/helpers/NodeViews.h"
#include "ui/windows/UIGetRewardController.h"

namespace {
// Shows the discounted bundle, keeps its remaining time current, and carries a tap through
// purchase, reward window and removal of the row. Init fills the node and starts the one-second
// refresh. OnBuyClicked registers an analytics hook, then buys; a success leads to OnBought, whose
// reward window asks the host to remove the row when it closes. Delayed callbacks hold a weak
// reference to _alive and test it before touching the row, since Release or destruction may come
// first.
constexpr auto kGameEventNewPlayerCoinBundleBuy = static_cast<GameEventType>(110);
}

ShopDiscountCoinItem::~ShopDiscountCoinItem() = default;

void ShopDiscountCoinItem::Init(engine::GameObject* go, const BundleDiscountJson& data, IShopWindowHost* parent) {
  _go = engine::Ref<engine::GameObject>(go);
  _data = data;
  _parent = parent;
  auto item = IapDataConfigManager::Instance()->GetPurchaseItem(data.cost);
  // An empty reward list must not reach front(). The row shows the count of the first bonus alone,
  // while OnBought lists them all.
  const auto* bonus = data.rewards.empty() ? nullptr
                                           : Quenlow::MainDataConfigManager::Instance()->GetBonus(data.rewards.front());
  if (bonus) NodeViews::SetText(go, "Text", TextFormat::Format("x{0}", bonus->num));
  if (item) NodeViews::SetText(go, "ButtonBuy/Text", PurchaseSubSystem::Instance()->GetLocalizedPriceString(item->product_id, 0));
  if (auto button = NodeViews::ComponentAt<engine::Button>(go, "ButtonBuy"))
    button->onClick.AddListener([this] { OnBuyClicked(); });
  NodeViews::SetText(go, "OffGroup/Text", TextFormat::Format("{0}% OFF", data.discount));
  // The label has to be found before UpdateTime runs, because without one UpdateTime returns and
  // schedules no refresh.
  _time_text = NodeViews::ComponentAt<engine::Text>(go, "TimeGroup/Text");
  UpdateTime();
}

// Each call writes the time and schedules one further call a second later, so a single call from
// Init keeps the label current. Calling it again from elsewhere would start a second chain beside
// the first.
void ShopDiscountCoinItem::UpdateTime() {
  if (!_time_text) return;
  _time_text->SetText(StrategySubSystem::Instance()->GetBundleLeftTime(BundleShowPos::Shop));
  // Bound to the label: the refresh stops with it.
  std::weak_ptr<int> alive = _alive;
  CommonUtils::TransformDelayWork(_time_text->transform(), 1.0f, [this, alive] {
    if (!alive.expired()) UpdateTime();
  });
}

void ShopDiscountCoinItem::OnBuyClicked() {
  HapticService::Vibrate();
  Quenlow::AudioManager::PlaySound(SfxNameConst::sfx_common_click);
  if (_buying) return;
  auto item = IapDataConfigManager::Instance()->GetPurchaseItem(_data.cost);
  if (!item) return;
  // Set after the product lookup, so a missing product does not leave the row blocked. From here
  // further taps stop at the check above.
  _buying = true;
  std::weak_ptr<int> alive = _alive;
  // Told as the offer stood just before its grant.
  StrategySubSystem::Instance()->BeforeBundleGrant([](const std::string& productId) {
    auto* wallet = UserData::Instance();
    // The event carries "0" when the purchase is made inside a match and "1" in any other scene.
    const bool inLevel = Framework::SceneNavigator::CurrentScene() == SceneType::MatchGame;
    QLBI::SendGameEvent(kGameEventNewPlayerCoinBundleBuy, productId, std::to_string(wallet->GetTotalPreItemCount()),
                        std::to_string(wallet->GetTotalPowerItemCount()), inLevel ? "0" : "1",
                        [](GameEventExtras& extras) {
                          auto* strategy = StrategySubSystem::Instance();
                          extras.emplace_back("left_time",
                                              std::to_string(strategy->GetBundleLeftTimeInMinute(BundleShowPos::Shop)));
                          extras.emplace_back("round", std::to_string(strategy->GetCurBundleRound()));
                        });
  });
  PurchaseSubSystem::Instance()->PurchaseItem(
      item->product_id,
      [this, alive](bool success, const std::string& pid) {
        // The hook is held by the strategy subsystem, not by this row, so a failed purchase clears
        // it before the check for a released row. The other way round, a row released meanwhile
        // would leave the hook registered.
        if (!success) StrategySubSystem::Instance()->BeforeBundleGrant(nullptr);
        if (alive.expired()) return;
        if (!success) {
          // A failure reopens the row for another try. After a success the flag stays set, so the
          // row takes no second purchase while its reward window is open.
          _buying = false;
          return;
        }
        OnBought(pid);
      },
      true);
}

// Builds the list for the reward window and grants nothing. Ids without a bonus are skipped: three
// ids with one unknown show two rewards.
void ShopDiscountCoinItem::OnBought(const std::string& productId) {
  std::vector<ResData> rewards;
  for (int32_t id : _data.rewards) {
    const auto* bonus = Quenlow::MainDataConfigManager::Instance()->GetBonus(id);
    if (!bonus) continue;
    ResData rd = bonus->ToResData();
    rewards.push_back(std::move(rd));
  }
  std::weak_ptr<int> alive = _alive;
  // Copied so that the closing callback reads no member of a row that may be gone by then.
  IShopWindowHost* parent = _parent;
  UIGetRewardController::Show(
      rewards,
      [this, alive, parent] {
        // The purchase granted the bundle and freed its place; the row goes only after the reward window has closed.
        if (!alive.expired() && parent) parent->RemoveDiscountItem(this);
      },
      static_cast<int32_t>(ItemChangeReason::Iap), productId, "", "", "");
}

void ShopDiscountCoinItem::Release() {
  // Dropped before the node is destroyed, so callbacks still waiting find the row expired.
  _alive.reset();
  if (_go) engine::Destroy(_go.get());
}
