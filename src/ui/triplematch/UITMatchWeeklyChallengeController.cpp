// The weekly challenge's main popup.
#include "ui/triplematch/UITMatchWeeklyChallengeController.h"

#include <algorithm>

#include "config/CommonUtilsReward.h"
#include "engine/assets/Prefab.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Time.h"
#include "engine/routines/Wait.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RectTransform.h"
#include "framework/core/UINameConst.h"
#include "triplematch/TMatchLobbyTaskSystem.h"
#include "storage/records/StorageTMatch.h"
#include "triplematch/WeeklyChallengeSystem.h"
#include "ui/UIManager.h"
#include "ui/triplematch/UITMatchWeeklyChallengeHelpController.h"
#include "ui/triplematch/UITMatchWeeklyChallengeItem.h"
#include "ui/triplematch/UITMatchWeeklyChallengeProgress.h"
#include "ui/widgets/helpers/NodeViews.h"

namespace {
// Fills the weekly challenge window from the model: grand prize, progress bar, time left and a row
// for each reward, copied from two hidden templates. Rows run from the highest level down, and a
// coroutine scrolls to the current level one frame after they are built. Levels count from 1 while
// reward indexes count from 0, so row i stands for level i + 1.
TMatchWeeklyChallengeModel& Model() { return WeeklyChallengeSystem::Instance()->Model(); }
}  // namespace

// The argument is not used. A call while the window is open returns that window as it is, without
// filling it again.
UITMatchWeeklyChallengeController* UITMatchWeeklyChallengeController::Open(std::shared_ptr<UIWindowData>) {
  if (auto* open = UIManager::Instance()->GetOpenedWindow<UITMatchWeeklyChallengeController>();
      open && open->IsWindowOpened())
    return open;
  return UIManager::Instance()->OpenWindowWithType<UITMatchWeeklyChallengeController>(
      UINameConst::UITMatchWeeklyChallenge, nullptr, UIWindowType::PopupTip, UIWindowLayer::Tips);
}

void UITMatchWeeklyChallengeController::PrivateAwake() {
  auto* go = gameObject();
  grandText = NodeViews::ComponentAt<engine::Text>(go, "Root/MiddleGruop/TagGroup/CoinGroup/NumberText");
  timeText = NodeViews::ComponentAt<engine::Text>(go, "Root/MiddleGruop/TimeGroup/Text");
  // A node that is not found leaves its field empty, which is why the later code tests these
  // fields before use.
  taskSlider = engine::Ref<engine::GameObject>(NodeViews::Node(go, "Root/MiddleGruop/TaskSlider"));
  content = engine::Ref<engine::GameObject>(NodeViews::Node(go, "Root/MiddleGruop/RewardGroup/ScrollView/Viewport/Content"));
  rewardItems1 = engine::Ref<engine::GameObject>(NodeViews::Node(content.get(), "UIWeekRewardItems1"));
  rewardItems2 = engine::Ref<engine::GameObject>(NodeViews::Node(content.get(), "UIWeekRewardItems2"));
  icon = NodeViews::ComponentAt<engine::Image>(go, "Root/MiddleGruop/Icon");
  BindEvent("Root/CloseButton", [this] { CloseOnClick(); });
  BindEvent("Root/HelpButton", [this] { HelpOnClick(); });
}

void UITMatchWeeklyChallengeController::OnOpenWindow(const WindowArgs& args) {
  UIWindowController::OnOpenWindow(args);
  // The templates are hidden so that only their copies show and take up room in the list.
  if (rewardItems1) rewardItems1->SetActive(false);
  if (rewardItems2) rewardItems2->SetActive(false);
  InitReward();
  UpdateTime();
  HideItemBar();
}

void UITMatchWeeklyChallengeController::InitReward() {
  auto& model = Model();
  auto rewards = model.GetCurWeekRewards();
  const auto* grand = TMatchWeeklyChallengeModel::GrandPrize(rewards);
  // Without a grand prize the text is cleared rather than left at the prefab's value.
  if (grandText) grandText->SetText(grand ? std::to_string(grand->RewardCnt) : std::string());
  if (taskSlider) {
    // On a later opening the bar component is already there and is refreshed, so a second one is
    // not added.
    if (auto bar = taskSlider->GetComponent<UITMatchWeeklyChallengeProgress>()) bar->Refresh();
    else taskSlider->AddComponent<UITMatchWeeklyChallengeProgress>();
  }
  const auto* week = model.GetCurWeeklyChallengeCfg();
  int32_t collectId = week ? week->CollectItemId : 0;
  int32_t curLevel = model.storage()->CurLevel();
  if (content) {
    // Rows of an earlier opening go; the two templates stay.
    std::vector<engine::GameObject*> old;
    // Children are collected first and destroyed afterwards, because DestroyImmediate shortens the
    // child list and would make this index loop skip some.
    for (int32_t k = 0; k < content->transform()->childCount(); ++k) {
      auto* child = content->transform()->GetChild(k)->gameObject();
      if (child != rewardItems1.get() && child != rewardItems2.get()) old.push_back(child);
    }
    for (auto* child : old) engine::DestroyImmediate(child);
    // Goes backwards so that the highest level comes first: with 10 rewards, i runs from 9 to 0,
    // and level 1 ends up last.
    for (int32_t i = static_cast<int32_t>(rewards.size()) - 1; i >= 0; --i) {
      auto* tpl = SelectRewardItems(i, curLevel);
      if (!tpl) continue;
      auto row = engine::Instantiate(tpl, content->transform(), false);
      row->transform()->SetAsLastSibling();
      InitWeeklyChallengeRewardItems(row.get(), i, curLevel, rewards[i], collectId);
    }
    if (auto* rt = dynamic_cast<engine::RectTransform*>(content->transform())) {
      // As tall as its rows, so the scroll view stops at the last one.
      float h = 0.0f, s = 0.0f;
      if (auto* row = dynamic_cast<engine::RectTransform*>(rewardItems1 ? rewardItems1->transform() : nullptr)) h = row->rect().height;
      if (auto layout = content->GetComponent<engine::VerticalLayoutGroup>()) s = layout->spacing;
      float rows = static_cast<float>(rewards.size());
      // The last row has no spacing after it: 10 rows of 100 with spacing 10 give 1090. No rewards
      // would give a negative height, so it stops at 0. The height of rewardItems1 stands for
      // every row, so both templates need the same height.
      rt->SetSizeDelta(engine::Vector2(rt->sizeDelta().x, std::max(rows * (h + s) - s, 0.0f)));
      engine::LayoutRebuilder::ForceRebuildLayoutImmediate(rt);
    }
  }
  // Gives the place just above the current row: with 10 rewards and level 3, that row has 7 rows
  // above it and the index is 6. At the last level the index is -1, which ScrollOffset turns into
  // 0.
  StartCoroutine(MoveTo(static_cast<int32_t>(rewards.size()) - curLevel - 1));
  if (icon && week) icon->SetSprite(CommonUtils::GetItemSprite(collectId));
}

engine::GameObject* UITMatchWeeklyChallengeController::SelectRewardItems(int32_t i, int32_t curLevel) const {
  // The current level is copied from the second template: for curLevel 3 that is i = 2.
  return (i + 1 == curLevel ? rewardItems2 : rewardItems1).get();
}

void UITMatchWeeklyChallengeController::InitWeeklyChallengeRewardItems(
    engine::GameObject* row, int32_t i, int32_t curLevel, const TMatchWeeklyChallengeModel::WeeklyChallengeReward& reward,
    int32_t collectItemId) {
  // The copy comes from a hidden template, so it starts hidden too.
  row->SetActive(true);
  // The lock starts visible and is taken off below for passed and current levels, so it stays on
  // later ones.
  NodeViews::Show(row, "RewardGroup/Lock", true);
  NodeViews::SetText(row, "SerialNoText", std::to_string(i + 1));
  int32_t level = i + 1;
  // With curLevel 3, rows 1 and 2 show as got, row 3 is available without a lock, and row 4 shows
  // its reward behind the lock.
  if (level < curLevel) {
    NodeViews::Show(row, "RewardGroup", false);
    NodeViews::Show(row, "RewardGroup/Lock", false);
    NodeViews::Show(row, "ReceiveIcon", true);
    NodeViews::Show(row, "Got", true);
    NodeViews::Show(row, "Getting", false);
  } else {
    auto param = UITMatchWeeklyChallengeItemData::Of(reward, collectItemId);
    if (auto* group = NodeViews::Node(row, "RewardGroup")) {
      auto view = group->GetComponent<UITMatchItemView>();
      // Added only when the template does not already carry the view.
      if (!view) view = group->AddComponent<UITMatchItemView>();
      view->Refresh(param);
      // Written after Refresh, so this count stands whatever Refresh put in the text.
      WeeklyChallengeViews::WriteCount(view->text, param.data.id, param.data.cnt);
      if (param.buffData) WeeklyChallengeViews::ShowItemBuffStyle(*view, param.buffData->id);
    }
    bool current = level == curLevel;
    NodeViews::Show(row, "ep_UI_Available", current);
    NodeViews::Show(row, "Getting", true);
    NodeViews::Show(row, "Got", false);
    if (current) NodeViews::Show(row, "RewardGroup/Lock", false);
  }
  // Rebuilt last, once the switches and texts above have settled what the group contains.
  if (auto* group = NodeViews::Node(row, "RewardGroup"))
    if (auto* rt = dynamic_cast<engine::RectTransform*>(group->transform()))
      engine::LayoutRebuilder::ForceRebuildLayoutImmediate(rt);
}

engine::Routine UITMatchWeeklyChallengeController::MoveTo(int32_t index) {
  // The rows have only just been built; the wait gives their layout a frame to settle. The nodes
  // are tested afterwards because they may have gone in the meantime.
  co_await engine::NextFrame{};
  if (!content || !rewardItems1) co_return;
  float h = 0.0f, s = 0.0f;
  if (auto* rt = dynamic_cast<engine::RectTransform*>(rewardItems1->transform())) h = rt->rect().height;
  if (auto layout = content->GetComponent<engine::VerticalLayoutGroup>()) s = layout->spacing;
  auto p = content->transform()->localPosition();
  // Only the vertical position changes; x and z keep their values.
  content->transform()->SetLocalPosition(engine::Vector3(p.x, ScrollOffset(index, h, s), p.z));
}

float UITMatchWeeklyChallengeController::ScrollOffset(int32_t index, float rowHeight, float spacing) {
  float step = rowHeight + spacing;
  // Stops half a step short of the index, so the row after it has one and a half rows above it in
  // view. With height 180 and spacing 20, index 6 gives 1200 - 100 = 1100 before the clamp, and
  // index 0 gives -100, raised to 0.
  return std::clamp(step * static_cast<float>(index) - 0.5f * step, 0.0f, kMaxScroll);
}

void UITMatchWeeklyChallengeController::HelpOnClick() { UITMatchWeeklyChallengeHelpController::Open(nullptr); }

void UITMatchWeeklyChallengeController::UpdateTime() {
  if (timeText) timeText->SetText(Model().GetCurWeekLeftTimeString());
}

void UITMatchWeeklyChallengeController::Update() {
  _tick += engine::Time::deltaTime();
  // The time left is rewritten about once a second, not every frame; the part over a second is
  // dropped, which does no harm as the text is read afresh from the model.
  if (_tick <= 1.0f) return;
  _tick = 0.0f;
  UpdateTime();
}


// The item bar hidden in OnOpenWindow comes back here, and the lobby's current task is finished
// here too, so both wait for the window's destruction, not its closing.
void UITMatchWeeklyChallengeController::OnDestroy() {
  WeeklyChallengeViews::RestoreItemBar(this);
  if (TMatchLobbyTaskSystem::HasInstance()) TMatchLobbyTaskSystem::Instance()->FinishCurrentTask();
}

ENGINE_REGISTER_COMPONENT(UITMatchWeeklyChallengeController, UIWindowController);
