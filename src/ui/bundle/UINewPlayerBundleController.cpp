// The lobby offer window.
#include "ui/bundle/UINewPlayerBundleController.h"

#include "analytics/QLBI.h"
#include "economy/ResourceId.h"
#include "economy/UserData.h"
#include "engine/assets/Prefab.h"
#include "engine/routines/Wait.h"
#include "framework/utils/TextFormat.h"
#include "services/AudioManager.h"
#include "ui/widgets/helpers/NodeViews.h"
#include "ui/windows/UIGetRewardController.h"

namespace {
// Fills the lobby offer from a bundle, keeps its time left up to date and starts the purchase.
// Diamonds are taken out of the reward list and shown in a counter of their own, while the other
// rewards become copied cells. The time comes from StrategySubSystem and not from the bundle, so a
// single countdown loop goes on serving when SetBundleData is called again with another bundle.
const std::string kMiddle = "Root/MiddleGroup";
const std::string kTime = "Root/MiddleGroup/TimeGroup/Text";
const std::string kCount = "Root/MiddleGroup/MiddleGroup/CountGroup";
const std::string kRewardGroup = "Root/MiddleGroup/MiddleGroup/RewardGroup";
const std::string kTemplate = "Root/MiddleGroup/MiddleGroup/RewardGroup/RewardItem";
}  // namespace

void UINewPlayerBundleController::PrivateAwake() {
  BindEvent("Root/UIBg/ButtonClose", [this] { OnCloseClicked(); }, false);
  BindEvent(kMiddle + "/ButtonBuy", [this] { OnBuyClicked(); }, false);
}

void UINewPlayerBundleController::SetBundleData(std::shared_ptr<BundleDiscountJson> bundle) {
  m_Bundle = std::move(bundle);
  ClearRewardCopies();
  if (!m_Bundle) return;
  // Written at once, because the loop makes its first update only after a second.
  ShowLeftTime();
  // Countdown has no end of its own; without the flag each further call would start another loop
  // beside it.
  if (!m_Counting) {
    m_Counting = true;
    StartCoroutine(Countdown());
  }
  NodeViews::SetText(gameObject(), kMiddle + "/OffGroup/Text", TextFormat::Format("{0}% OFF", m_Bundle->discount));
  engine::GameObject* templ = NodeViews::Node(gameObject(), kTemplate);
  engine::GameObject* group = NodeViews::Node(gameObject(), kRewardGroup);
  bool diamonds = false;
  for (ResData reward : BundleRewards(*m_Bundle)) {
    // A bundle of 100 diamonds and two other items gives a counter reading 100 and two cells.
    if (reward.id == static_cast<int32_t>(ResourceId::Diamond)) {
      diamonds = true;
      NodeViews::SetText(gameObject(), kCount + "/Text", std::to_string(reward.num.Num()));
      continue;
    }
    // A failed copy skips only this reward. The loop goes on, since a diamond entry may still
    // follow and needs no copy.
    if (auto* copy = AddRewardCopy(templ, group)) UIGetRewardController::FillCommonRewardItem(copy, reward, true);
  }
  if (templ) templ->SetActive(false);
  // Without diamonds the counter is hidden, so a number left by an earlier bundle does not show.
  NodeViews::Show(gameObject(), kCount, diamonds);
  NodeViews::SetSprite(gameObject(), kCount + "/Icon", UserData::GetResourceIcon(ResourceId::Diamond));
  NodeViews::SetText(gameObject(), kMiddle + "/ButtonBuy/Text", BundlePrice(*m_Bundle));
}

void UINewPlayerBundleController::ShowLeftTime() {
  NodeViews::SetText(gameObject(), kTime, StrategySubSystem::Instance()->GetBundleLeftTime(BundleShowPos::Lobby));
}

engine::Routine UINewPlayerBundleController::Countdown() {
  while (true) {
    // Waits in real time, so the display keeps moving even when the game's time scale is zero.
    co_await engine::WaitForSecondsRealtime{1.0f};
    ShowLeftTime();
  }
}

void UINewPlayerBundleController::OnCloseClicked() { CloseUnlessBuying(); }

void UINewPlayerBundleController::OnBuyClicked() {
  Quenlow::AudioManager::PlaySound("Click_common_1");
  if (!m_Bundle) return;
  // The callback captures nothing of the window and works through singletons, so it does not
  // depend on the window still being open.
  PurchaseBundle(*m_Bundle, BundleShowPos::Lobby, [](const std::string& pid) {
    auto* user = UserData::Instance();
    auto* offers = StrategySubSystem::Instance();
    // The item totals and the offer's time and round are read when the callback runs, not when the
    // button is pressed.
    QLBI::SendGameEvent(GameEventType::GameEventNewPlayerBoostBundleBuy, pid,
                        std::to_string(user->GetTotalPreItemCount()), std::to_string(user->GetTotalPowerItemCount()),
                        "", [offers](GameEventExtras& extras) {
                          extras.emplace_back("left_time",
                                              std::to_string(offers->GetBundleLeftTimeInMinute(BundleShowPos::Lobby)));
                          extras.emplace_back("round", std::to_string(offers->GetCurBundleRound()));
                        });
  });
}

ENGINE_REGISTER_COMPONENT(UINewPlayerBundleController, UIWindow);
