// The defeat window: targets reached, pre-level items for a retry, the lost win streak, retry or home.
#include "ui/match3/UIMatchDefeatController.h"

#include "framework/core/ConstDefine.h"
#include "economy/EnergyModel.h"
#include "engine/assets/Prefab.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/ui/RectTransform.h"
#include "framework/core/Events.h"
#include "framework/core/MatchEvent.h"
#include "framework/utils/CommonUtilsLog.h"
#include "framework/utils/CommonUtilsScreen.h"
#include "framework/utils/TextFormat.h"
#include "match3/ConstData.h"
#include "match3/GoalStepManager.h"
#include "match3/MatchGameData.h"
#include "match3/level/LevelLife.h"
#include "match3/MatchGameMain.h"
#include "match3/MatchLayoutJson.h"
#include "monetisation/StrategySubSystem.h"
#include "match3/level/InGameLevelSubSystem.h"
#include "sdk/asset/ResourcesManager.h"
#include "services/AudioManager.h"
#include "services/LocalizationManager.h"
#include "analytics/QLBI.h"
#include "ui/match3/MatchWindowSupport.h"

using namespace MatchWindowSupport;
using MatchGame::GoalStepManager;
using MatchGame::MatchGameMain;

namespace {
constexpr const char* kItemButtons = "Root/MiddleGroup/SelectBoostersGroup/BoostersButtonGroup/";
constexpr const char* kUIBg = "Root/BgPopupCommonDifficulty/UIBg/";
}  // namespace

void UIMatchDefeatController::PrivateAwake() {
  BindButton(*this, "Root/MiddleGroup/ButtonTryAgain", [this] { OnRetryClicked(); });
  BindButton(*this, "Root/BgPopupCommonDifficulty/ButtonClose", [this] { OnCloseClicked(); });
}

// Registers the listeners, pauses the board, then fills the window from the item buttons down to
// the win streak strip. The listener handles are stored because RemoveListeners needs the same
// ones to take them off again.
void UIMatchDefeatController::OnOpenWindow(const WindowArgs&) {
  m_OnResourceChanged = Framework::EventListener([this](Framework::BaseEvent& e) { OnResourceChanged(e); });
  Framework::EventDispatcher::Instance()->AddEventListener(Framework::ResourceChangedEvent::Type, m_OnResourceChanged);
  m_OnBuy = Framework::EventMgr::AddEvent(MatchEvent::OnBuyPreGameSucceed, std::function<void()>([this] { OnBuySucceed(); }));
  m_OnBuyAD =
      Framework::EventMgr::AddEvent(MatchEvent::OnBuyWithADPreGameSucceed, std::function<void()>([this] { OnBuySucceed(); }));
  m_Listening = true;

  // The pause is taken once, even if the window opens again, and m_Paused lets OnRetryClicked give
  // back only a pause that was really taken, under the same holder.
  if (auto* main = MatchGameMain::Instance(); main && !m_Paused) {
    main->Pause(true, PauseHolder);
    m_Paused = true;
  }

  // The pre-level item buttons, in this order.
  const std::pair<ResourceId, const char*> items[] = {{ResourceId::RESOURCE_ITEM_ROCKET, "ButtonRocker"},
                                                      {ResourceId::RESOURCE_ITEM_BOMB, "ButtonBomb"},
                                                      {ResourceId::RESOURCE_ITEM_LIGHTBALL, "ButtonCube"}};
  m_ItemWrappers.clear();
  // While CreateItemWrapper is unset, or when it returns null, the button gets no wrapper, and the
  // resource and buy events pass it by.
  if (CreateItemWrapper) {
    for (const auto& [item, name] : items) {
      auto* t = transform()->Find(std::string(kItemButtons) + name);
      if (!t) continue;
      if (auto wrapper = CreateItemWrapper(item, t->gameObject(), [this](ResourceId id) { OnBuyItemClicked(id); }))
        m_ItemWrappers.push_back(std::move(wrapper));
    }
  }

  // The look of the level type: any type past super hard shows super hard above and no bottom background.
  const int32_t type = CurLevelType();
  // A type of 3 gives group 2 for the upper part and the caption, while the index 3 passed for the
  // bottom backgrounds matches none of the three entries.
  const int32_t group = type == 0 ? 0 : type == 1 ? 1 : 2;
  const char* groups[] = {"NormalGroup", "HardGroup", "SuperHardGroup"};
  ShowOnlyIndex(gameObject(), {"Root/BgPopupCommonDifficulty/UIBg/NormalGroup", "Root/BgPopupCommonDifficulty/UIBg/HardGroup",
                       "Root/BgPopupCommonDifficulty/UIBg/SuperHardGroup"},
                group);
  ShowOnlyIndex(gameObject(), {"BottomGroup/UIBgNormal", "BottomGroup/UIBgHard", "BottomGroup/UIBgSuperHard"}, type);
  const std::string caption = LocalizationManager::Instance()->GetLocalizedString("UI_choose_progress_level");
  SetTextAt(gameObject(), std::string(kUIBg) + groups[group] + "/Text",
            TextFormat::Format(caption, InGameLevelSubSystem::Instance()->GetCurLevelCount()));

  // The target summary: the first four targets, each marked reached or not.
  std::vector<BlockType> targets;
  if (auto* goals = GoalStepManager::Instance()) targets = goals->GetLevelTargets();
  // All four slots are set each time: with two targets Item3 and Item4 are hidden, and of five
  // targets the fifth is not shown.
  for (size_t k = 1; k <= 4; ++k) {
    const std::string slot = "Root/MiddleGroup/LevelFailedGroup/TaskGroup/Item" + std::to_string(k);
    const bool shown = k <= targets.size();
    SetActive(gameObject(), slot, shown);
    if (!shown) continue;
    BlockType bt = targets[k - 1];
    if (auto* icon = transform()->Find(slot + "/Icon"))
      if (auto image = icon->gameObject()->GetComponent<engine::Image>())
        image->SetSprite(MatchGame::GameResWrapper::GetSprite(MatchGame::ConstData::ToGoalIconName(bt)));
    // The manager is not null here: a shown slot means that targets were read from it above.
    const bool done = GoalStepManager::Instance()->LeftTargetCollect(bt) == 0;
    SetActive(gameObject(), slot + "/ImgRight", done);
    SetActive(gameObject(), slot + "/ImgWrong", !done);
  }
  CheckForBottomDecor();
}

// Shows the win streak strip only while that challenge is open. A missing template or anchor is
// logged and the strip still appears without the streak part, so m_WCPart may be null and is
// tested wherever it is used.
void UIMatchDefeatController::CheckForBottomDecor() {
  if (!InGameLevelSubSystem::Instance()->IsWinChallengeOpen()) {
    SetActive(gameObject(), "BottomGroup", false);
    return;
  }
  auto prefab = QuenlowSDK::Asset::ResourcesManager::Instance()->LoadResource<engine::Prefab>(WinChallengeItemPath);
  auto* point = transform()->Find("BottomGroup/ActivityPoint");
  if (!prefab || !point) {
    CommonUtils::LogError(std::string("UIMatchDefeat: no win streak template ") + WinChallengeItemPath);
  } else if (auto item = engine::Instantiate(prefab, point, false); item && CreateWinStreakPart) {
    m_WCPart = CreateWinStreakPart(item.get());
  }
  // Root is adjusted only on this path, so its usual layout holds when the strip is hidden.
  if (auto* root = dynamic_cast<engine::RectTransform*>(transform()->Find("Root"))) {
    CommonUtils::SetTop(root, -180);
    CommonUtils::SetBottom(root, 180);
  }
  SetActive(gameObject(), "BottomGroup", true);
}

void UIMatchDefeatController::OnAppearAnimFinished() {
  if (m_WCPart) m_WCPart->Update2Current();
}

// Called by UIMatchContinueController with the streak from before the loss, once the window is
// open. The part is given this older value here, and OnAppearAnimFinished brings it to the current
// one.
void UIMatchDefeatController::SetOldWinChallenge(int32_t level) {
  m_OldWinChallenge = level;
  if (m_WCPart) m_WCPart->SetOldWinChallenge(level);
}

void UIMatchDefeatController::OnBuyItemClicked(ResourceId item) {
  Quenlow::AudioManager::PlaySound("Click_common_1");
  StrategySubSystem::Instance()->PopupPreGameItemBuy(item);
}

// Only buttons for the changed resource are told, while OnBuySucceed refreshes all of them because
// its event carries no item.
void UIMatchDefeatController::OnResourceChanged(Framework::BaseEvent& event) {
  auto* changed = dynamic_cast<Framework::ResourceChangedEvent*>(&event);
  if (!changed) return;
  for (auto& wrapper : m_ItemWrappers)
    if (static_cast<int32_t>(wrapper->Item()) == changed->ID) wrapper->OnCountChanged();
}

void UIMatchDefeatController::OnBuySucceed() {
  for (auto& wrapper : m_ItemWrappers) wrapper->Refresh();
}

// Each check that can stop the retry comes before m_Leaving is set, so the player can press again
// after getting energy. Once it is set, a life has been spent and both buttons ignore presses, so
// a double tap cannot spend a second one.
void UIMatchDefeatController::OnRetryClicked() {
  if (m_Leaving) return;
  ClickFeedback();
  auto* energy = EnergyModel::Instance();
  if (energy->IsEnergyEmpty()) {
    StrategySubSystem::Instance()->Ask4MoreEnergy();
    return;
  }
  // The life is spent first; a refused spend leaves the window as it was.
  if (MatchGame::LevelLife::SpendForLevelStart() == MatchGame::LevelLife::Spend::NoLife) {
    CommonUtils::LogError("UIMatchDefeat: the life for the retry could not be spent, no retry");
    return;
  }
  m_Leaving = true;
  // Saved before the close begins, so the state of the item buttons is recorded by the time Retry
  // runs.
  for (auto& wrapper : m_ItemWrappers) wrapper->Save();
  if (auto* main = MatchGameMain::Instance(); main && m_Paused) {
    main->Pause(false, PauseHolder);
    m_Paused = false;
  }
  CloseWindowWithinUIMgr(true, [] {
    // The board is looked up again, since it may be gone when the closing ends.
    if (auto* main = MatchGameMain::Instance()) main->Retry();
  });
}

// Shares m_Leaving with the retry, so the first of the two to go through decides; no life is spent
// here.
void UIMatchDefeatController::OnCloseClicked() {
  if (m_Leaving) return;
  m_Leaving = true;
  ClickFeedback();
  CloseWindowWithinUIMgr(true, [] { EnterWorldAfterLevel(ConstDefine::InGameSucReturnHome); });
}

void UIMatchDefeatController::RemoveListeners() {
  // The guard lets a repeated close pass without removing the same handles twice.
  if (!m_Listening) return;
  m_Listening = false;
  Framework::EventDispatcher::Instance()->RemoveEventListener(Framework::ResourceChangedEvent::Type, m_OnResourceChanged);
  Framework::EventMgr::RemoveEvent(MatchEvent::OnBuyPreGameSucceed, m_OnBuy);
  Framework::EventMgr::RemoveEvent(MatchEvent::OnBuyWithADPreGameSucceed, m_OnBuyAD);
}

void UIMatchDefeatController::OnCloseWindow(bool) { RemoveListeners(); }

ENGINE_REGISTER_COMPONENT(UIMatchDefeatController, UIWindow);
