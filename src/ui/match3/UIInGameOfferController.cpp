// The in-level offer window.
#include "ui/match3/UIInGameOfferController.h"

#include "services/HapticService.h"
#include "economy/UserData.h"
#include "config/tables/MainDataConfigManager.h"
#include "monetisation/PurchaseSubSystem.h"
#include "framework/utils/CommonUtilsLog.h"
#include "framework/utils/TextFormat.h"
#include "match3/GoalStepManager.h"
#include "monetisation/StrategyDataConfigManager.h"
#include "monetisation/StrategySubSystem.h"
#include "match3/level/InGameLevelSubSystem.h"
#include "services/AudioManager.h"
#include "analytics/QLBI.h"
#include "ui/widgets/helpers/NodeViews.h"
#include "ui/widgets/counters/UIDiamondCornerCommon.h"

using namespace NodeViews;

namespace {
// Goes with both halves of a diamond purchase: the payment and the handing out of the rewards.
constexpr int32_t kReasonCoinBundle = 14;
// The bundle id that has analytics events of its own; other bundles are sold here without them.
constexpr int32_t kCoinDiscountOffer = 5;
const std::string kMiddle = "Root/MiddleGroup";
const std::string kBadge = "CurrencyBarDiamondGroup/OffGroup";
}  // namespace

void UIInGameOfferController::PrivateAwake() {
  // Each handler gives the press its tick and click.
  AddClickListener("Root/UIBg/ButtonClose", [this] { OnCloseClicked(); });
  AddClickListener(kMiddle + "/ButtonBuy", [this] { OnBuyClicked(); });
  AddClickListener(kMiddle + "/ButtonBuyCoin", [this] { OnCoinBuyClicked(); });
}

// The diamond counter is optional, as AddOn may give none. Its callback reads m_Bundle at the tap,
// not now, because SetBundleData can set or replace the bundle later. It reports "1" for a tap on
// the counter, where OnCoinBuyClicked reports "0" for a lack of diamonds.
void UIInGameOfferController::OnOpenWindow(const WindowArgs& args) {
  UIBundleBase::OnOpenWindow(args);
  auto* group = transform()->Find("CurrencyBarDiamondGroup");
  if (auto* counter = UIDiamondCornerCommon::AddOn(group, true))
    counter->ClickCB = [this] {
      if (m_Bundle && m_Bundle->id == kCoinDiscountOffer)
        QLBI::SendGameEvent(GameEventType::GameEventLevelInCoinDiscountBundleShowShop, "1");
    };
}

// Type 1 is sold for money and any other type for diamonds, each with its own button. The badge is
// hidden first, so one shown for an earlier bundle does not linger; a null bundle changes nothing
// else.
void UIInGameOfferController::SetBundleData(std::shared_ptr<BundleDiscountJson> bundle) {
  m_Bundle = std::move(bundle);
  NodeViews::Show(gameObject(), kBadge, false);
  if (!m_Bundle) return;
  const bool money = m_Bundle->type == 1;
  NodeViews::Show(gameObject(), kMiddle + "/ButtonBuy", money);
  NodeViews::Show(gameObject(), kMiddle + "/ButtonBuyCoin", !money);
  if (money) {
    SetText(gameObject(), kMiddle + "/ButtonBuy/Text", BundlePrice(*m_Bundle));
  } else {
    SetText(gameObject(), kMiddle + "/ButtonBuyCoin/TextCount", std::to_string(m_Bundle->cost));
    // The badge by the diamond counter shows the discount of the linked bundle, not of this one,
    // and appears only when that bundle is found.
    if (m_Bundle->along_bundle != 0)
      if (auto along = Quenlow::StrategyDataConfigManager::Instance()->GetBundleData(m_Bundle->along_bundle)) {
        NodeViews::Show(gameObject(), kBadge, true);
        SetText(gameObject(), kBadge + "/Text", TextFormat::Format("{0}%OFF", along->discount));
      }
  }
  SetText(gameObject(), kMiddle + "/OffGroup/Text", TextFormat::Format("{0}% OFF", m_Bundle->discount));
  const size_t count = m_Bundle->rewards.size();
  // There are layouts for four and five rewards only. Any other count is logged, with price and
  // discount already written and the reward groups untouched.
  if (count != 4 && count != 5) {
    CommonUtils::LogError(TextFormat::Format("Undefined bundle len {0}", count));
    return;
  }
  // Five rewards use Reward1 and four use Reward2. Slots are named from 1, so the first reward of
  // a pack of five fills Reward1/RewardItem1.
  const std::string group = kMiddle + (count == 5 ? "/Reward1" : "/Reward2");
  NodeViews::Show(gameObject(), kMiddle + "/Reward1", count == 5);
  NodeViews::Show(gameObject(), kMiddle + "/Reward2", count == 4);
  for (size_t i = 0; i < count; ++i) {
    const auto* bonus = Quenlow::MainDataConfigManager::Instance()->GetBonus(m_Bundle->rewards[i]);
    if (!bonus) continue;
    const std::string item = group + "/RewardItem" + std::to_string(i + 1);
    ResData rd = bonus->ToResData();
    SetText(gameObject(), item + "/CountGroup/Text", rd.NumString("x"));
    SetSprite(gameObject(), item + "/Icon", UserData::GetResourceIcon(static_cast<ResourceId>(bonus->rewardid)));
  }
}

void UIInGameOfferController::Pulse() {
  HapticService::Vibrate();
  Quenlow::AudioManager::PlaySound("Click_common_1");
}

void UIInGameOfferController::OnBuyClicked() {
  Pulse();
  if (m_Bundle) PurchaseBundle(*m_Bundle, BundleShowPos::InGame);
}

// Pays with diamonds. A press during a running purchase still ticks but does nothing more. With
// too few diamonds the shop opens and this window stays, so the player can come back and buy.
void UIInGameOfferController::OnCoinBuyClicked() {
  Pulse();
  if (m_Buying || !m_Bundle) return;
  if (UserData::Instance()->GetRes(ResourceId::Diamond) < m_Bundle->cost) {
    QLBI::SendGameEvent(GameEventType::GameEventLevelInCoinDiscountBundleShowShop, "0");
    PurchaseSubSystem::Instance()->OpenShopPanel(nullptr);
    return;
  }
  // Sent ahead of the payment, so the item total is read before the pack's rewards are added. The
  // level is the passed count plus one: 11 passed gives "12".
  if (m_Bundle->id == kCoinDiscountOffer) {
    const int32_t left = MatchGame::GoalStepManager::Instance()->LeftStep();
    QLBI::SendGameEvent(GameEventType::GameEventLevelInCoinDiscountBundleBuy,
                        std::to_string(InGameLevelSubSystem::Instance()->GetPassedLevelCount() + 1),
                        std::to_string(UserData::Instance()->GetTotalPowerItemCount()), std::to_string(left),
                        std::to_string(StrategySubSystem::Instance()->GetCurBundleRound()));
  }
  // Rewards are handed out only after the payment went through.
  if (!StrategySubSystem::Instance()->BuyBundleWithDiamonds(*m_Bundle, BundleShowPos::InGame, kReasonCoinBundle)) return;
  ShowAndFinish(BundleRewards(*m_Bundle), BundleShowPos::InGame, kReasonCoinBundle, "");
}

// The press always ticks, but the window stays open while a purchase is running.
void UIInGameOfferController::OnCloseClicked() {
  Pulse();
  if (!m_Buying) CloseWindowWithinUIMgr(true);
}

ENGINE_REGISTER_COMPONENT(UIInGameOfferController, UIWindow);
