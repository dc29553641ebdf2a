// The chest window.
#include "ui/missionchain/UIMissionChainPostPositionChestRewardController.h"

#include "config/tables/MainDataConfigManager.h"
#include "engine/assets/Prefab.h"
#include "framework/core/CommonMessageReceiver.h"
#include "framework/utils/CommonUtilsLog.h"
#include "framework/utils/TextFormat.h"
#include "match3/MatchConfigManager.h"
#include "match3/level/InGameLevelSubSystem.h"
#include "services/AudioManager.h"
#include "ui/widgets/helpers/NodeViews.h"
#include "ui/windows/UIGetRewardController.h"

using namespace NodeViews;

// Runs the chest through two taps, with animation events marking the end of each stage. Opening
// picks the chest box by the number of rewards and fills the matching reward group while it is
// hidden. The first tap plays the opening, whose end event reveals the group and allows the second
// tap; that one sends the rewards off, and their end event finishes the mission and closes the
// window.
void UIMissionChainPostPositionChestRewardController::PrivateAwake() {
  KeepRoot();
  BindTap([this] { OnContinueClicked(); });
  auto* receiver = Receiver();
  receiver->HookAniCB("FlyEnd", [this] { OnFlyEnd(); });
  receiver->HookAniCB("OpenEnd", [this] { OnOpenEnd(); });
  receiver->HookAniCB("Variant", [this] { OnRecoverNotch(); });
}

void UIMissionChainPostPositionChestRewardController::OnOpenWindow(const WindowArgs& args) {
  UIWindow::OnOpenWindow(args);
  AlignRoot();
  auto* levels = InGameLevelSubSystem::Instance();
  const auto* mission = levels->GetCurMission();
  if (!mission) return;
  const size_t k = mission->reward.size();
  // The reward count picks the box, the reward group and the animation names: 2 rewards give type
  // 1, 4 give type 2 and 5 give type 3. Any other count is logged and falls back to type 3.
  m_DestType = k == 5 ? 3 : (k == 4 ? 2 : (k == 2 ? 1 : 0));
  if (m_DestType == 0) {
    CommonUtils::LogError(TextFormat::Format("Unknown chest length {0} for mission chain {1} order {2}", k,
                                             levels->GetCurMissionChainID(), mission->order));
    m_DestType = 3;
  }
  for (int32_t box = 1; box <= 3; ++box)
    NodeViews::Show(gameObject(), kWidgetSlider + "/RewardChest/Box" + std::to_string(box), box == m_DestType);
  auto raw = UIGetRewardController::GetCommonRewardItemRaw();
  const std::string group = "Root/MiddleGroup/RewardGroup" + std::to_string(m_DestType);
  // The rewards show once the chest has opened.
  NodeViews::Show(gameObject(), group, false);
  for (size_t i = 0; i < k && raw; ++i) {
    engine::GameObject* slot = Node(gameObject(), group + "/RewardItem" + std::to_string(i + 1));
    const auto* bonus = Quenlow::MainDataConfigManager::Instance()->GetBonus(mission->reward[i]);
    // A reward without a slot or a bonus row is skipped; the others keep their own slot numbers.
    if (!slot || !bonus) continue;
    auto cell = engine::Instantiate(raw, slot->transform(), false);
    ResData rd = bonus->ToResData();
    UIGetRewardController::FillCommonRewardItem(cell.get(), rd, true);
  }
}

void UIMissionChainPostPositionChestRewardController::OnContinueClicked() {
  // Taps are ignored from the first one until OnOpenEnd clears the flag, so the opening can't be
  // started twice. After the second tap the flag stays set.
  if (m_Clicked) return;
  TapFeedback();
  m_Clicked = true;
  if (m_CurState == 0) {
    PlayAni("Open" + std::to_string(m_DestType));
    Quenlow::AudioManager::PlaySound("Sfx_chest_open");
  } else {
    PlayAni("UIDisappearOpen" + std::to_string(m_DestType));
  }
}

void UIMissionChainPostPositionChestRewardController::OnOpenEnd() {
  m_Clicked = false;
  // From here OnContinueClicked plays the disappearing animation instead of the opening one.
  m_CurState = 1;
  NodeViews::Show(gameObject(), "Root/MiddleGroup/RewardGroup" + std::to_string(m_DestType), true);
}

void UIMissionChainPostPositionChestRewardController::OnFlyEnd() {
  // The mission is finished here and not on the tap, so it stays the current one while the rewards
  // fly.
  InGameLevelSubSystem::Instance()->TryFinishCurMission();
  WaitClose(0.2f);
}

ENGINE_REGISTER_COMPONENT(UIMissionChainPostPositionChestRewardController, UIWindow);
