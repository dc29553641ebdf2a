// The mission-chain panel of the home screen.
#include "ui/home/UIMainGroupMissionChainPart.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "analytics/QLBI.h"
#include "engine/assets/Prefab.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Time.h"
#include "engine/media/Animator.h"
#include "framework/core/CommonMessageReceiver.h"
#include "framework/core/UINameConst.h"
#include "framework/utils/CommonUtilsLog.h"
#include "match3/MatchConfigManager.h"
#include "match3/level/InGameLevelSubSystem.h"
#include "services/HapticService.h"
#include "ui/UIManager.h"
#include "ui/missionchain/UIMissionChainController.h"
#include "ui/widgets/helpers/NodeViews.h"
#include "ui/windows/UIGetRewardController.h"
#include "ui/windows/UITouchMaskController.h"

using MatchGame::MissionChainJson;

// Arms one run of the bar and leaves the movement to Advance. A run still going is replaced and
// its end callback dropped without being called. A total_time of 0 is allowed: the first Advance
// then writes the end values before it could divide by it.
void MissionChainSliderAnim::Start(float s_start, float s_end, int32_t t_start, int32_t t_end, int32_t t_total,
                                   float total_time, bool change_dest, std::function<void()> cb) {
  m_SliderStart = s_start;
  m_SliderEnd = s_end;
  m_TextStart = t_start;
  m_TextEnd = t_end;
  m_TextBase = t_total;
  m_TotalUpdateTime = total_time;
  m_ChangeDest = change_dest;
  m_UpdateCB = std::move(cb);
  m_UpdateTime = 0;
  m_UpdateSlider = true;
}

void MissionChainSliderAnim::Advance(float dt, float& bar, int32_t& text, const std::function<void()>& onChange) {
  if (!m_UpdateSlider) return;
  const float before = m_UpdateTime;
  m_UpdateTime += dt;
  // True for just one step of a run, the one that crosses ChangeTime: moving from 0.09 to 0.12
  // fires it. It stands before the end test, so one long frame that passes both points still
  // switches the mission before the run ends.
  if (before <= ChangeTime && m_UpdateTime > ChangeTime && m_ChangeDest && onChange) onChange();
  if (m_UpdateTime >= m_TotalUpdateTime) {
    // Writes the exact end values instead of interpolating, as the time usually overshoots the
    // total.
    bar = m_SliderEnd;
    text = m_TextEnd;
    // The flag is cleared and the callback moved out before it runs, so a callback that calls
    // Start sets up a new run that nothing here overwrites afterwards.
    m_UpdateSlider = false;
    auto cb = std::exchange(m_UpdateCB, nullptr);
    if (cb) cb();
    return;
  }
  const float f = m_UpdateTime / m_TotalUpdateTime;
  bar = m_SliderStart + f * (m_SliderEnd - m_SliderStart);
  // Rounds the distance covered, not the sum. From 3 to 10 at half time, 3.5 rounds to 4 and the
  // label reads 7 while the bar is exactly halfway.
  text = m_TextStart + static_cast<int32_t>(std::lround(f * static_cast<float>(m_TextEnd - m_TextStart)));
}

engine::GameObject* UIMainGroupMissionChainPart::Child(const std::string& path) const {
  return NodeViews::Node(gameObject(), path);
}

namespace {
// A missing node gives an empty reference instead of a failure, so the users of these members test
// them first.
template <typename T>
engine::Ref<T> At(engine::GameObject* root, const std::string& path) {
  engine::GameObject* go = NodeViews::Node(root, path);
  return go ? go->GetComponent<T>() : engine::Ref<T>();
}
}  // namespace

void UIMainGroupMissionChainPart::Awake() {
  engine::GameObject* root = gameObject();
  m_Slider = At<engine::Slider>(root, "Slider");
  m_SlideText = At<engine::Text>(root, "Slider/Text");
  m_TargetIcon = At<engine::Image>(root, "Slider/TargetIcon");
  m_RewardIcon = At<engine::Image>(root, "Slider/RewardIcon/Icon");
  m_ChestIcon = At<engine::Image>(root, "Slider/RewardChest/Box");
  m_RewardText = At<engine::Text>(root, "Slider/RewardIcon/Text");
  m_TimeText = At<engine::Text>(root, "TimeGroup/Text");
  m_ChestBubbleAni = At<engine::Animator>(root, "Slider/RewardChest/BubbleBoxGroup");
  if (auto* go = Child("Slider/RewardChest/BubbleBoxGroup/Content/Reward1")) m_ChestReward1 = engine::Ref<engine::GameObject>(go);
  // Reward2 is only the template for further chest rewards. It stays hidden, and SetData activates
  // the clones it makes from it.
  if (auto* go = Child("Slider/RewardChest/BubbleBoxGroup/Content/Reward2")) {
    m_ChestRewardAddRaw = engine::Ref<engine::GameObject>(go);
    go->SetActive(false);
  }
  if (auto* go = Child("Slider/RewardChest/BubbleBoxGroup/Content")) m_ChestBubbleRoot = engine::Ref<engine::Transform>(go->transform());
  m_CoinIcon = At<engine::Image>(root, "Slider/RewardCoin/Icon");
  m_CoinText = At<engine::Text>(root, "Slider/RewardCoin/Text");
  Hook();
  Refresh();
}

// Connects the taps and the "Change" event of the slider's animation. That event closes a loop:
// UpdateSlider plays "Change" on the slider, and the event leads back to OnChangeDest, which swaps
// the mission shown.
void UIMainGroupMissionChainPart::Hook() {
  engine::Ref<UIMainGroupMissionChainPart> self(this);
  if (auto button = gameObject()->GetComponent<engine::Button>())
    button->onClick.AddListener([self] {
      if (self) self->OnClicked();
    });
  if (auto chest = At<engine::Button>(gameObject(), "Slider/RewardChest"))
    chest->onClick.AddListener([self] {
      if (self) self->OnChestClicked();
    });
  if (m_Slider)
    CommonMessageReceiver::GetReceiver(m_Slider->gameObject())->HookAniCB("Change", [self] {
      if (self) self->OnChangeDest();
    });
}

void UIMainGroupMissionChainPart::Refresh() {
  auto* levels = InGameLevelSubSystem::Instance();
  const MissionChainJson* mission = levels->GetCurMission();
  SetData(mission);
  SetProgress(mission, levels->GetCurMissionProgress());
  UpdateTime();
}

void UIMainGroupMissionChainPart::LateUpdate() {
  const float dt = engine::Time::deltaTime();
  m_TimeCount += dt;
  // The count restarts from 0 and drops the remainder, so the time text is renewed slightly less
  // often than once a second. The bar moves every frame regardless.
  if (m_TimeCount > 1.0f) {
    UpdateTime();
    m_TimeCount = 0;
  }
  UpdateSlider(dt);
}

void UIMainGroupMissionChainPart::UpdateTime() {
  if (m_TimeText) m_TimeText->SetText(InGameLevelSubSystem::Instance()->GetCurMissionChainLeftTimeString());
}

// Shows a mission's target and reward. With null only m_CurMission changes and the nodes keep what
// they showed. Rows with a coin reward or at most one reward use the chain window's filling, so
// the chest code below can rely on at least two rewards.
void UIMainGroupMissionChainPart::SetData(const MissionChainJson* mcj) {
  m_CurMission = mcj;
  engine::GameObject* slider = Child("Slider");
  if (!mcj || !slider) return;
  if (mcj->IsCoinReward() || mcj->reward.size() <= 1) {
    // The same fill as the chain window's current-mission bar; its progress is overwritten by SetProgress.
    UIMissionChainController::FillCurSlide(slider, mcj);
    return;
  }
  NodeViews::SetSprite(slider, "TargetIcon", mcj->GetCondSprite());
  NodeViews::Show(slider, "RewardIcon", false);
  NodeViews::Show(slider, "RewardCoin", false);
  NodeViews::Show(slider, "RewardChest", true);
  NodeViews::SetSprite(slider, "RewardChest/Box", mcj->GetRewardSprite());
  // Clones are reused between missions. Hiding all of them first keeps a mission with two rewards
  // from showing the third one of the mission before.
  for (auto& clone : m_ChestRewards)
    if (clone) clone->SetActive(false);
  FillChestReward(m_ChestReward1.get(), mcj->reward[0]);
  // Reward 0 has its own node, so reward i belongs to clone i - 1. With three rewards, i = 1 and i
  // = 2 use clones 0 and 1, and a clone is added only when the list is still too short.
  for (size_t i = 1; i < mcj->reward.size(); ++i) {
    if (m_ChestRewards.size() < i && m_ChestRewardAddRaw && m_ChestBubbleRoot)
      m_ChestRewards.push_back(engine::Instantiate(m_ChestRewardAddRaw.get(), m_ChestBubbleRoot.get(), false));
    // Without a template or a bubble root no clone was made, and that reward is left out.
    if (m_ChestRewards.size() < i || !m_ChestRewards[i - 1]) continue;
    m_ChestRewards[i - 1]->SetActive(true);
    FillChestReward(m_ChestRewards[i - 1].get(), mcj->reward[i]);
  }
}

void UIMainGroupMissionChainPart::SetLabel(int32_t cur, int32_t base) {
  if (m_SlideText) m_SlideText->SetText(fmt::format("{0}/{1}", cur, base));
}

// Only the bar is capped. With 12 of 10 it stands full while the label reads 12/10.
void UIMainGroupMissionChainPart::SetProgress(const MissionChainJson* mcj, int32_t cur) {
  if (!mcj) return;
  // cond_num is above 0 for every row the table reader keeps.
  if (m_Slider) m_Slider->SetValue(std::min(1.0f, static_cast<float>(cur) / static_cast<float>(mcj->cond_num)));
  SetLabel(cur, mcj->cond_num);
}

void UIMainGroupMissionChainPart::FillChestReward(engine::GameObject* go, int32_t bonus_id) {
  if (go) UIMissionChainController::FillChestReward(go, bonus_id);
}

// Hides all three kinds of reward, whichever is in use. The next SetData brings back the one its
// mission needs.
void UIMainGroupMissionChainPart::HideReward() {
  NodeViews::Show(gameObject(), "Slider/RewardIcon", false);
  NodeViews::Show(gameObject(), "Slider/RewardChest", false);
  NodeViews::Show(gameObject(), "Slider/RewardCoin", false);
}

void UIMainGroupMissionChainPart::StartUpdate(float s_start, float s_end, int32_t t_start, int32_t t_end,
                                              int32_t t_total, float total_time, bool change_dest,
                                              const MissionChainJson* dest, std::function<void()> cb) {
  // Stored even when null, so a "Change" event during a run without a switch finds no old target
  // and does nothing.
  m_DestTarget = dest;
  if (dest) CommonUtils::Log(fmt::format("Set dest to {0}", dest->order), ColorOfLog::lightblue);
  m_Anim.Start(s_start, s_end, t_start, t_end, t_total, total_time, change_dest, std::move(cb));
}

// Carries one frame of the animation to the widgets. Advance only calculates; the slider and label
// are written here.
void UIMainGroupMissionChainPart::UpdateSlider(float dt) {
  if (!m_Anim.m_UpdateSlider) return;
  float bar = m_Slider ? m_Slider->value() : 0;
  int32_t text = m_Anim.m_TextStart;
  // Read before Advance, so the label keeps the base of the run being drawn.
  const int32_t base = m_Anim.m_TextBase;
  engine::Ref<UIMainGroupMissionChainPart> self(this);
  // The end callback may start the next animation: the bar and label of this one are written first.
  auto cb = std::exchange(m_Anim.m_UpdateCB, nullptr);
  m_Anim.Advance(dt, bar, text, [this] {
    if (m_Slider)
      if (auto animator = m_Slider->gameObject()->GetComponent<engine::Animator>()) animator->Play("Change");
  });
  if (m_Slider) m_Slider->SetValue(bar);
  SetLabel(text, base);
  // An unfinished run gets its callback back for the next frame. A finished one calls it as the
  // last act, because it may start another run.
  if (m_Anim.m_UpdateSlider)
    m_Anim.m_UpdateCB = std::move(cb);
  else if (cb)
    cb();
}

// The icons and reward switch to the next mission while the bar is still filling for the old one;
// the animation's own base keeps the label on the old count.
void UIMainGroupMissionChainPart::OnChangeDest() {
  if (!m_DestTarget) return;
  CommonUtils::Log(fmt::format("Change dest to {0}", m_DestTarget->order), ColorOfLog::magenta);
  SetData(m_DestTarget);
}

// Fills the bar from empty to the current mission's progress, then runs cb. With no current
// mission there is nothing to animate and cb runs at once, so a caller can rely on it to continue
// its sequence.
void UIMainGroupMissionChainPart::Reset(std::function<void()> cb) {
  auto* levels = InGameLevelSubSystem::Instance();
  const MissionChainJson* mission = levels->GetCurMission();
  SetData(mission);
  if (!mission) {
    if (cb) cb();
    return;
  }
  const int32_t p = levels->GetCurMissionProgress();
  const int32_t c = mission->cond_num;
  UITouchMaskController::ShowMask(20);
  StartUpdate(0, std::min(1.0f, static_cast<float>(p) / c), 0, p, c, ResetTime, false, nullptr,
              [cb = std::move(cb)] {
                UITouchMaskController::HideMask();
                if (cb) cb();
              });
}

// Plays the result of a won level by the number n of missions it completes: none moves the bar
// part of the way, one fills it and opens a reward window, more fill one bar after another through
// DoMissionLevelUpdate. The touch mask goes up before each run and comes down in its end callback.
void UIMainGroupMissionChainPart::UpGrade() {
  auto* levels = InGameLevelSubSystem::Instance();
  const MissionChainJson* mission = levels->GetCurMission();
  if (!mission) return;
  const int32_t n = levels->GetAvalibleFinishMissionCount();
  const int32_t p = levels->GetCurMissionProgress();
  const int32_t c = mission->cond_num;
  const float from = static_cast<float>(p) / c;
  engine::Ref<UIMainGroupMissionChainPart> self(this);
  UITouchMaskController::ShowMask(20);
  if (n == 0) {
    const int32_t u = levels->GetUnClearedMissionProgress();
    // With progress 3, earned 2 and a condition of 10, the bar goes from 0.3 to 0.5 and the label
    // from 3/10 to 5/10.
    StartUpdate(from, static_cast<float>(p + u) / c, p, p + u, c, ResetTime, false, nullptr, [self] {
      UITouchMaskController::HideMask();
      // Called only after the bar has moved, and outside the test of self, so the earned amount is
      // used even if the panel is gone by then.
      InGameLevelSubSystem::Instance()->UseMissionChainXP();
      if (self && self->onExternalCheck) self->onExternalCheck();
    });
    return;
  }
  if (n == 1) {
    // Read now and captured by value, so the callback does not need the mission row.
    const bool single = mission->reward.size() < 2;
    StartUpdate(from, 1, p, c, c, TotalUpdateTime, false, nullptr, [self, single] {
      UITouchMaskController::HideMask();
      if (self) self->HideReward();
      UIManager::Instance()->OpenWindow(single ? UINameConst::UIMissionChainSingleReward
                                               : UINameConst::UIMissionChainChestReward);
    });
    return;
  }
  StartUpdate(from, 1, p, c, c, TotalUpdateTime, true, levels->GetMissionNextToCurrent(1), [self, n] {
    UITouchMaskController::HideMask();
    if (self) self->DoMissionLevelUpdate(1, n);
  });
}

// Runs the bars after the first one, then settles everything together. With total 3, UpGrade has
// filled the current mission; calls with cur 1 and 2 fill the next two, and the call with cur 3
// grants the rewards.
void UIMainGroupMissionChainPart::DoMissionLevelUpdate(int32_t cur, int32_t total) {
  auto* levels = InGameLevelSubSystem::Instance();
  engine::Ref<UIMainGroupMissionChainPart> self(this);
  if (cur != total) {
    // Offsets count from the current mission, and this sequence clears the chain's amount only
    // after the last bar. Here cur names the mission being filled, and after the increment the one
    // to switch to.
    const MissionChainJson* step = levels->GetMissionNextToCurrent(cur);
    // Without a row the label shows 0/0, but the run still takes its time and the sequence goes
    // on.
    const int32_t need = step ? step->cond_num : 0;
    ++cur;
    // The last step has no mission after it to switch to: the lookup then only warns.
    const MissionChainJson* dest = levels->GetMissionNextToCurrent(cur);
    UITouchMaskController::ShowMask(20);
    StartUpdate(0, 1, 0, need, need, TotalUpdateTime, true, dest, [self, cur, total] {
      UITouchMaskController::HideMask();
      if (self) self->DoMissionLevelUpdate(cur, total);
    });
    return;
  }
  std::vector<ResData> rewards;
  // The result of clearing is what gets granted. Both happen before the finished test and before
  // Reset, which reads the current mission and its progress afresh.
  for (const auto& [id, num] : levels->GrantMissionRewards(levels->ClearMissionChainXP())) {
    ResData r;
    r.id = id;
    r.num.Init(std::to_string(num));
    rewards.push_back(r);
  }
  UITouchMaskController::ShowMask(20);
  if (!levels->IsCurMissionChainFinished()) {
    // A chain that goes on shows its new mission and progress first and opens the rewards after
    // that.
    Reset([self, rewards] {
      if (!self) return;
      self->OpenRewards(rewards, [self] {
        if (self && self->onExternalCheck) self->onExternalCheck();
      });
    });
    return;
  }
  OpenRewards(rewards, [self] {
    if (self && self->onFinishChain) self->onFinishChain();
  });
}

void UIMainGroupMissionChainPart::OpenRewards(std::vector<ResData> rewards, std::function<void()> closed) {
  // Granted and committed with the chain already: the window only shows them.
  auto after = [closed = std::move(closed)] {
    UITouchMaskController::HideMask();
    if (closed) closed();
  };
  // When Show answers false there is no window to run the callback, so it is run here; otherwise
  // the touch mask would stay up and the sequence would stop.
  if (!UIGetRewardController::Show(rewards, after, static_cast<int32_t>(ItemChangeReason::Missionchain), "", "", "",
                                   ""))
    after();
}

void UIMainGroupMissionChainPart::OnClicked() {
  HapticService::Vibrate();
  UIManager::Instance()->OpenWindow(UINameConst::UIMissionChain);
}

void UIMainGroupMissionChainPart::OnChestClicked() {
  HapticService::Vibrate();
  if (m_ChestBubbleAni) UIMissionChainController::ShowChestBubble(m_ChestBubbleAni->gameObject());
}

ENGINE_REGISTER_COMPONENT(UIMainGroupMissionChainPart, engine::Behaviour);
