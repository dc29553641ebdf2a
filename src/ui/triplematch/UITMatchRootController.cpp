// The triple-match lobby's main window.
#include "ui/triplematch/UITMatchRootController.h"

#include <type_traits>

#include "analytics/QLBI.h"
#include "economy/ItemBarModel.h"
#include "economy/ItemFlyModel.h"
#include "economy/ItemModel.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Time.h"
#include "framework/core/UINameConst.h"
#include "progress/entrances/ControlCenterModel.h"
#include "sdk/util/DebugUtil.h"
#include "triplematch/TMatchModel.h"
#include "ui/UIManager.h"
#include "ui/entrance/UIEntranceAreaBase.h"
#include "ui/triplematch/UITMatchChestEntrance.h"
#include "ui/triplematch/UITMatchRootLevelButton.h"
#include "ui/triplematch/UITMatchWeeklyChallengeEntrance.h"

namespace {
// Wires the lobby window's nodes to their helper components on waking, then runs a short timer
// that can hold the window open. PrivateAwake finds the play button and the weekly entrance first,
// because the fly targets registered next land on one of those two. Update advances `time`;
// CloseLock compares it with CloseTime and asks the two chest callbacks. The back button and the
// back key both go through OnCloseClick, which obeys that lock. OnDestroy gives back the fly
// targets and the item bar.
constexpr auto kGameEventMatchEnterMainUi = static_cast<GameEventType>(136);
}

UITMatchRootController* UITMatchRootController::Open(std::shared_ptr<UIWindowData> data) {
  return UIManager::Instance()->OpenWindow<UITMatchRootController>(UINameConst::UITMatchRoot, std::move(data),
                                                                   UIWindowType::PopupTip);
}

void UITMatchRootController::PrivateAwake() {
  BindEvent("Root/ButtonBack", [this] { OnCloseClick(); });
  if (auto* go = FindObj("Root/LevelButton")) {
    LevelButtonView = go->GetComponent<UITMatchRootLevelButton>();
    // The component may already sit on the node; adding one only when it is missing avoids a
    // second copy with its own listeners.
    if (!LevelButtonView) LevelButtonView = go->AddComponent<UITMatchRootLevelButton>();
  }
  auto* items = ItemModel::Instance();
  auto* weekly = FindObj("Root/WeekChallengeGroup");
  if (weekly) {
    weeklyChallengeUI = weekly->GetComponent<UITMatchWeeklyChallengeEntrance>();
    if (!weeklyChallengeUI) weeklyChallengeUI = weekly->AddComponent<UITMatchWeeklyChallengeEntrance>();
  }
  for (const auto& row : items->ItemConfigList()) {
    if (!items->IsTMatchItem(row.Id)) continue;
    bool weeklyItem = row.Type == static_cast<int32_t>(ItemType::WeeklyChallengeCollect) ||
                      row.Type == static_cast<int32_t>(ItemType::WeeklyChallengeBuff);
    // A weekly item has no fallback to the play button: without the weekly node its target is null
    // and the row is skipped below.
    engine::Transform* to = weeklyItem ? (weekly ? weekly->transform() : nullptr)
                                       : (LevelButtonView ? LevelButtonView->transform() : nullptr);
    if (!to) continue;
    ItemFlyModel::Instance()->RegisterFlyTo(row.Id, to, this, nullptr, nullptr, nullptr);
    // Each registration is remembered with its target, since unregistering needs the same id,
    // transform and owner.
    flyTargets_.push_back({row.Id, engine::Ref<engine::Transform>(to)});
  }
  if (auto* left = FindObj("Root/Left/LeftArea"))
    ControlCenterModel::CreateUIEntranceArea<UIEntranceAreaBase>(left->transform(), AreaType::TMLeft);
  if (auto* right = FindObj("Root/Right/RightArea"))
    ControlCenterModel::CreateUIEntranceArea<UIEntranceAreaBase>(right->transform(), AreaType::TMRight);
  if (m_Animator) m_Animator->SetEnabled(false);
  if (auto* debug = FindObj("Root/BtDebug")) debug->SetActive(false);
  AttachChestEntrances();
}

void UITMatchRootController::AttachChestEntrances() {
  // `typed` is a null pointer that is never read; it only carries the entrance type into the
  // lambda, so one body serves both entrances. A missing node yields an empty Ref.
  auto attach = [this](const char* path, auto* typed) -> engine::Ref<UITMatchChestEntrance> {
    using T = std::remove_pointer_t<decltype(typed)>;
    auto* go = FindObj(path);
    if (!go) return {};
    engine::Ref<T> view = go->GetComponent<T>();
    if (!view) view = go->AddComponent<T>();
    return engine::Ref<UITMatchChestEntrance>(view.get());
  };
  starChestUI = attach("Root/ButtonStars", static_cast<UITMatchStarChestEntrance*>(nullptr));
  levelChestUI = attach("Root/ButtonGradeBox", static_cast<UITMatchLevelChestEntrance*>(nullptr));
  // The callback holds its own Ref rather than the window, and an empty or dead Ref answers false,
  // so a missing chest entrance cannot hold the window open.
  starChestInAction = [chest = starChestUI] { return chest && chest->InAction(); };
  levelChestInAction = [chest = levelChestUI] { return chest && chest->InAction(); };
}

void UITMatchRootController::OnOpenWindow(const WindowArgs& args) {
  UIWindowController::OnOpenWindow(args);
  auto ticket = std::make_shared<ItemBarSlot>(static_cast<int32_t>(ResourceId::TMTicket), true, true);
  auto cash = std::make_shared<ItemBarSlot>(static_cast<int32_t>(ResourceId::TMCash), true, true);
  ShowItemBar(ticket, cash, nullptr, ItemBarModel::ItemBarStyle::TMatchRoot);
  QLBI::SendGameEvent(kGameEventMatchEnterMainUi, std::to_string(TMatchModel::Instance()->GetMainLevel()),
                      std::to_string(ItemModel::Instance()->GetNum(static_cast<int32_t>(ResourceId::TMStar))), "", "");
}

void UITMatchRootController::Update() {
  // The timer stops at the first value that reaches CloseTime: 9.99 plus a frame of 0.03 gives
  // 10.02 and stays there.
  if (time < CloseTime) time += engine::Time::deltaTime();
}

bool UITMatchRootController::CloseLock() const {
  // Past CloseTime the lock is off even if a chest entrance still reports an animation, so a stuck
  // animation can block closing for ten seconds at most of counted time.
  if (!(time < CloseTime)) return false;
  if (starChestInAction && starChestInAction()) {
    QuenlowSDK::DebugUtil::LogError("TM lobby: time={0} < {1}，星星宝箱动画还没播完！！", time, CloseTime);
    return true;
  }
  if (levelChestInAction && levelChestInAction()) {
    QuenlowSDK::DebugUtil::LogError("TM lobby: time={0} < {1}，等级宝箱动画还没播完！！", time, CloseTime);
    return true;
  }
  return false;
}

void UITMatchRootController::OnCloseClick() {
  // The lock is tested before the lobby is left; a refused close must not leave the model outside
  // the lobby with its window still open.
  if (CloseLock()) return;
  TMatchModel::Instance()->ExitMatchLobby();
  CloseWindowWithinUIMgr(false);
}

bool UITMatchRootController::OnBack() {
  OnCloseClick();
  // The key counts as handled even when the lock refused the close.
  return true;
}

void UITMatchRootController::UnregisterFlyTargets() {
  for (const auto& t : flyTargets_)
    if (t.to) ItemFlyModel::Instance()->UnregisterFlyTo(t.id, t.to.get(), this);
  flyTargets_.clear();
}

void UITMatchRootController::OnDestroy() {
  UnregisterFlyTargets();
  if (ItemBarModel::HasInstance()) ItemBarModel::Instance()->Hide(this);
}

ENGINE_REGISTER_COMPONENT(UITMatchRootController, UIWindowController);
