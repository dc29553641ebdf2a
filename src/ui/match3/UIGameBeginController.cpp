// The level start window.
#include "ui/match3/UIGameBeginController.h"
#include "match3/boosters/BoosterPurchase.h"
#include "match3/level/LevelLife.h"

#include <string>

#include "services/HapticService.h"
#include "framework/scene/SceneNavigator.h"
#include "economy/UserData.h"
#include "config/tables/MainDataConfigManager.h"
#include "economy/EnergyModel.h"
#include "ui/homefly/UIRewardFlyController.h"
#include "engine/assets/Prefab.h"
#include "engine/routines/Wait.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "framework/core/Events.h"
#include "framework/core/MatchEvent.h"
#include "match3/level/CommonUtilsLevel.h"
#include "framework/utils/TextFormat.h"
#include "match3/ConstData.h"
#include "match3/GoalStepManager.h"
#include "match3/MatchConfigManager.h"
#include "match3/BoardViewStock.h"
#include "match3/MatchGameData.h"
#include "match3/MatchLayoutJson.h"
#include "monetisation/StrategySubSystem.h"
#include "monetisation/passes/HVBattlePass.h"
#include "network/proto/halvory_bi.pb.h"
#include "progress/guide/GuideSubSystem.h"
#include "match3/level/InGameLevelSubSystem.h"
#include "sdk/util/DebugUtil.h"
#include "services/AudioManager.h"
#include "services/LocalizationManager.h"
#include "framework/core/SfxNameConst.h"
#include "ui/UIManager.h"
#include "framework/core/UINameConst.h"
#include "ui/windows/UITransitionController.h"
#include "ui/windows/NoticeController.h"

using Framework::EventMgr;
using MatchGame::MatchConfigManager;
using MatchGame::MatchGameData;
using QuenlowSDK::DebugUtil;

namespace {

// The same object is the tap target for the bubble and the mark of a hard level; ShowDifficulty
// hides it on a normal one.
constexpr const char* kLabel = "Root/MiddleGroup/LabelGroup";
constexpr const char* kBubble = "Root/MiddleGroup/LabelGroup/Bubble/BubbleBoxGroup";
constexpr const char* kGoals = "Root/MiddleGroup/GoalGroup";
// Template for the goal rows: ShowGoals clones it for each goal and hides it, so it is never
// filled in itself.
constexpr const char* kTaskRow = "Root/MiddleGroup/GoalGroup/TaskGroup/Item1";
constexpr const char* kWinChallenge = "Root/MiddleGroup/WinChallengeGroup";

// Ties an item to its button's path. The order of kItems is also the order of m_ItemWrappers:
// GuideButtonClick and the carrying over of choices in OnOpenWindow both match them by index.
struct ItemButton {
  ResourceId item;
  const char* path;
};
// In the order rocket, bomb, light ball.
constexpr ItemButton kItems[] = {
    {ResourceId::RESOURCE_ITEM_ROCKET, "Root/MiddleGroup/SelectBoostersGroup/BoostersButtonGroup/ButtonRocker"},
    {ResourceId::RESOURCE_ITEM_BOMB, "Root/MiddleGroup/SelectBoostersGroup/BoostersButtonGroup/ButtonBomb"},
    {ResourceId::RESOURCE_ITEM_LIGHTBALL, "Root/MiddleGroup/SelectBoostersGroup/BoostersButtonGroup/ButtonCube"},
};

// A taken press: the haptic tick and the click sound.
void Click() {
  HapticService::Vibrate();
  Quenlow::AudioManager::PlaySound(SfxNameConst::sfx_common_click);
}

}  // namespace

// The three item buttons get no listener here, because each PreItemWrapper puts its own tap on its
// button.
void UIGameBeginController::PrivateAwake() {
  // Each handler gives its own tick, after its guard, so an ignored press stays still.
  AddClickListener("Root/BgPopupCommonDifficulty/ButtonClose", [this] { OnCloseClicked(); });
  AddClickListener("Root/MiddleGroup/ButtonPlay", [this] { OnPlayClicked(); });
  AddClickListener("Root/MiddleGroup/WinChallengeGroup/ButtonHelp", [this] { OnWinChallengeHelpClicked(); });
  AddClickListener(kLabel, [this] { OnHardLabelClicked(); });
}

// Fills the window from the current level. It can run again with no OnCloseWindow in between, so
// every step has to bear repeating: listeners come off before they are added, wrappers are rebuilt
// and old goal rows are destroyed.
void UIGameBeginController::OnOpenWindow(const WindowArgs&) {
  auto* levels = InGameLevelSubSystem::Instance();
  // Opened again while open: one set of listeners.
  StopListening();
  // Held in a member because StopListening has to pass the same listener to take it off again.
  m_ResourceListener = Framework::EventListener([this](Framework::BaseEvent& e) { OnResourceChanged(e); });
  Framework::EventDispatcher::Instance()->AddEventListener(Framework::ResourceChangedEvent::Type, m_ResourceListener);

  UnlockItems();
  // Opened again while open (back from the win-streak help, after an offer): the buttons keep the player's
  // choice, which is saved only by Play, so that an item taken off is not chosen (and spent) again.
  std::vector<PreItemWrapper::ItemState> before;
  for (const auto& wrapper : m_ItemWrappers) before.push_back(wrapper->State());
  // The old wrappers go before new ones are made: each destructor takes its tap off a button that
  // the new wrapper is about to use. Their states are copied above, since nothing is left to read
  // afterwards.
  m_ItemWrappers.clear();
  for (const auto& [item, path] : kItems) {
    auto wrapper = std::make_unique<PreItemWrapper>();
    wrapper->Init(item, FindObj(path), [this](ResourceId id) { OnBuyItemClicked(id); });
    // The size is the index of the wrapper being built, as it is pushed only afterwards: the first
    // pass reads before[0], the third before[2]. On a first opening `before` is empty and nothing
    // is carried over.
    if (m_ItemWrappers.size() < before.size()) wrapper->KeepChoice(before[m_ItemWrappers.size()]);
    m_ItemWrappers.push_back(std::move(wrapper));
  }

  const auto* config = MatchConfigManager::Instance()->GetLevelConfig(levels->GetCurLevelID());
  // A level without a config counts as type 0, a normal level.
  const int32_t levelType = config ? config->level_type : 0;
  ShowDifficulty(levelType);
  HVBattlePass::Model::Instance()->SetEnterDifficult(levelType);

  // The goals show with the win streak too (mended: the streak in their place left a player starting a level
  // without knowing what it asks); the streak stands below them.
  ShowGoals();
  // Has to follow ShowGoals, which switches the win streak group off; in the other order the
  // streak would never be seen.
  if (levels->IsWinChallengeOpen()) ShowWinChallenge(levels->GetCurWinChallengeLevel());

  auto* guides = GuideSubSystem::Instance();
  // GuideButtonClick reads the states in m_ItemWrappers, so the wrappers are built before a guide
  // is triggered.
  guides->TriggerGuide(GuideTriggerType::HomeBeginPlay, {levels->GetCurLevelCount()});
  if (levelType > 0) guides->TriggerGuide(GuideTriggerType::FixTrigger, {205010});

  EventMgr::AddEvent(MatchEvent::OnBuyPreGameSucceed, std::function<void()>([this] { OnBuySucceed(); }));
  EventMgr::AddEvent(MatchEvent::OnBuyWithADPreGameSucceed, std::function<void()>([this] { OnBuySucceed(); }));
  // StopListening does nothing until this is set, so it comes after all three listeners are in
  // place.
  m_Listening = true;
}

// Called on every opening and on closing; the flag turns a call with nothing registered into a
// no-op. The resource listener is removed by its handle, the two buy events by their name alone,
// so their lambdas need not be kept.
void UIGameBeginController::StopListening() {
  if (!m_Listening) return;
  Framework::EventDispatcher::Instance()->RemoveEventListener(Framework::ResourceChangedEvent::Type, m_ResourceListener);
  EventMgr::RemoveEvent(MatchEvent::OnBuyPreGameSucceed);
  EventMgr::RemoveEvent(MatchEvent::OnBuyWithADPreGameSucceed);
  m_Listening = false;
}

// The listeners capture this window and reach into m_ItemWrappers, so they are taken off before
// the wrappers are destroyed.
void UIGameBeginController::OnCloseWindow(bool destroy) {
  StopListening();
  // A choice not played is not kept past closing.
  m_ItemWrappers.clear();
  UIWindow::OnCloseWindow(destroy);
}

void UIGameBeginController::LateUpdate() {
  if (!IsWindowOpened()) return;
  for (auto& wrapper : m_ItemWrappers) wrapper->Update();
}

void UIGameBeginController::UnlockItems() {
  // The same rule as the in-level boosters', committed before the items show.
  BoosterPurchase::UnlockPreLevelItems(InGameLevelSubSystem::Instance()->GetCurLevelCount());
}

// Shows one of three title groups and writes the level number into that group's own text. On a
// hard level it also fills the label and the bubble behind it.
void UIGameBeginController::ShowDifficulty(int32_t levelType) {
  static constexpr const char* kGroups[] = {"NormalGroup", "HardGroup", "SuperHardGroup"};
  // Type 0 is normal, 1 is hard, and every other value counts as super hard: a type of 3 gives
  // index 2, so the index always stays inside kGroups.
  const int32_t shown = levelType == 0 ? 0 : (levelType == 1 ? 1 : 2);
  engine::GameObject* title = nullptr;
  for (int32_t i = 0; i < 3; ++i) {
    engine::GameObject* group = FindObj(std::string("Root/BgPopupCommonDifficulty/UIBg/") + kGroups[i]);
    if (!group) continue;
    group->SetActive(i == shown);
    if (i == shown) title = FindObj("Text", group);
  }
  if (auto text = title ? title->GetComponent<engine::Text>() : nullptr)
    text->SetText(LocalizationManager::Instance()->GetLocalizedStringWithFormat(
        "UI_choose_progress_level", InGameLevelSubSystem::Instance()->GetCurLevelCount()));

  engine::GameObject* label = FindObj(kLabel);
  if (label) label->SetActive(shown != 0);
  // With the label hidden on a normal level, its coin and multiplier texts are left as they were.
  if (shown == 0) return;
  if (auto* bg = FindObj("Root/MiddleGroup/LabelGroup/UIBgHard")) bg->SetActive(shown == 1);
  if (auto* bg = FindObj("Root/MiddleGroup/LabelGroup/UIBgSuperHard")) bg->SetActive(shown == 2);
  // Without the global table both numbers fall back to 0, and the window still opens, showing 0
  // coins and x0.
  const auto& global = MatchConfigManager::Instance()->GlobalData();
  const int32_t coin = global ? (shown == 1 ? global->HardLevelCoin : global->SuperHardLevelCoin) : 0;
  const int32_t multi =
      global ? (shown == 1 ? global->HardLevelMissionChainMulti : global->SuperHardLevelMissionChainMulti) : 0;
  auto setText = [this](const std::string& path, const std::string& value) {
    if (auto* go = FindObj(path))
      if (auto text = go->GetComponent<engine::Text>()) text->SetText(value);
  };
  setText("Root/MiddleGroup/LabelGroup/CoinGroup/Text", TextFormat::Format("{0}", coin));
  // The bubble is filled now, while it may still be hidden; OnHardLabelClicked only shows and
  // animates it.
  setText(std::string(kBubble) + "/Content/Text",
          LocalizationManager::Instance()->GetLocalizedStringWithFormat("UI_hard_level_hint", multi));
  setText(std::string(kBubble) + "/Content/Reward1/Text", TextFormat::Format("x{0}", multi));
}

// Shows the streak as one of the marks Level0Group to Level3Group, a text and a slider. Level 2
// lights Level2Group, reads "2/3" and sets the slider to about 0.67. A level outside 0 to 3 would
// match no mark.
void UIGameBeginController::ShowWinChallenge(int32_t level) {
  engine::GameObject* group = FindObj(kWinChallenge);
  if (!group) return;
  group->SetActive(true);
  for (int32_t i = 0; i <= 3; ++i)
    if (auto* mark = FindObj("Level" + std::to_string(i) + "Group", group)) mark->SetActive(i == level);
  if (auto* text = FindObj("Slider/Text", group))
    if (auto t = text->GetComponent<engine::Text>()) t->SetText(TextFormat::Format("{0}/3", level));
  if (auto* slider = FindObj("Slider", group))
    if (auto s = slider->GetComponent<engine::Slider>()) s->SetValue(static_cast<float>(level) / 3.0f);
}

// Rebuilds the goal rows from the level's layout. It switches the win streak off first, and
// OnOpenWindow switches it on again afterwards when the streak is open.
void UIGameBeginController::ShowGoals() {
  if (auto* streak = FindObj(kWinChallenge)) streak->SetActive(false);
  engine::GameObject* goals = FindObj(kGoals);
  engine::GameObject* row = FindObj(kTaskRow);
  if (!goals || !row) return;
  goals->SetActive(true);
  // Rows from an earlier opening are destroyed at once, so that they never stand beside the new
  // ones. The check skips a reference whose object is already gone.
  for (auto& copy : m_GoalRows)
    if (copy) engine::DestroyImmediate(copy.get());
  m_GoalRows.clear();
  auto layout = MatchGame::GameResWrapper::GetLayoutData(InGameLevelSubSystem::Instance()->GetCurLevelLayout());
  if (layout) {
    for (const auto& [type, count] : layout->level_target) {
      const auto bt = static_cast<BlockType>(type);
      auto copy = engine::Instantiate(row, row->transform()->parent(), false);
      if (!copy) continue;
      m_GoalRows.push_back(copy);
      // From the second opening on, the template was hidden by the run before, so the copy is
      // switched on explicitly.
      copy->SetActive(true);
      if (auto* icon = FindObj("Icon", copy.get()))
        if (auto image = icon->GetComponent<engine::Image>())
          image->SetSprite(MatchGame::GameResWrapper::GetSprite(MatchGame::ConstData::ToGoalIconName(bt)));
      // The layout's count is scaled by a factor that depends on the block type: a count of 5 with
      // a factor of 3 shows as 15.
      if (auto* text = FindObj("Text", copy.get()))
        if (auto t = text->GetComponent<engine::Text>())
          t->SetText(std::to_string(count * MatchGame::GoalStepManager::GetTargetMulVar(bt)));
    }
  }
  // Hidden even when the layout could not be read, so the unfilled template does not show as a
  // goal.
  row->SetActive(false);
}

// The cast gives null for any other event type, which is then ignored. Only a wrapper whose item
// matches the changed resource is told.
void UIGameBeginController::OnResourceChanged(Framework::BaseEvent& evt) {
  auto* changed = dynamic_cast<Framework::ResourceChangedEvent*>(&evt);
  if (!changed) return;
  for (auto& wrapper : m_ItemWrappers)
    if (static_cast<int32_t>(wrapper->Item()) == changed->ID) wrapper->OnCountChanged();
}

// Ignores the tap only when the path belongs to an item in the InUsing state. Any other path or
// state, InfTime included, goes on as a simulated press. The loop stops at the shorter list, so
// with no wrappers built every path is pressed.
void UIGameBeginController::GuideButtonClick(const std::string& path) {
  for (size_t i = 0; i < m_ItemWrappers.size() && i < std::size(kItems); ++i)
    if (path == kItems[i].path && m_ItemWrappers[i]->State() == PreItemWrapper::ItemState::InUsing) return;
  SimulateButtonClick(path);
}

// Serves both buy events, by purchase and by video. It brings an infinite-use time up to date; a
// changed count comes in through OnResourceChanged instead.
void UIGameBeginController::OnBuySucceed() {
  for (auto& wrapper : m_ItemWrappers) wrapper->Update();
}

// Starts the level in a fixed order: both checks, then the life, the items, the streak pieces and
// the mission targets, and last the closing, whose callback enters the level. A start refused by a
// check has cost the player nothing.
void UIGameBeginController::OnPlayClicked() {
  if (isClickPlay) return;
  Click();
  if (!CommonUtils::UnreadableLevelTable().empty()) {
    CommonUtils::OpenUnreadableDataNotice();
    return;
  }
  // From here a second press on Play or Close is ignored. The empty-energy way out has to clear
  // the flag again, or the window would stay dead; the table check above returns before it is set.
  isClickPlay = true;
  auto* energy = EnergyModel::Instance();
  if (energy->IsEnergyEmpty()) {
    isClickPlay = false;
    StrategySubSystem::Instance()->Ask4MoreEnergy();
    return;
  }
  MatchGame::LevelLife::SpendForLevelStart();
  // Saved before closing, because OnCloseWindow destroys the wrappers and the choices they hold.
  for (auto& wrapper : m_ItemWrappers) wrapper->Save();
  HandOverWinChallengeItems();
  HandOverCollectTargets();
  // The window may be destroyed by the time the callback runs, so the flag is cleared through a
  // checked reference. EnterLevel is static and needs no window.
  engine::Ref<UIGameBeginController> self(this);
  CloseWindowWithinUIMgr(true, [self] {
    if (self) self->isClickPlay = false;
    EnterLevel();
  });
}

// Hands over the pieces earned by the win streak. At streak level 0 there is nothing to give; from
// level 1 up an empty list is logged and the level starts without them.
void UIGameBeginController::HandOverWinChallengeItems() {
  auto* levels = InGameLevelSubSystem::Instance();
  if (!levels->IsWinChallengeOpen()) return;
  const int32_t level = levels->GetCurWinChallengeLevel();
  if (level <= 0) return;
  const auto* items = levels->GetCurWinChallengeItems();
  if (!items || items->empty()) {
    DebugUtil::LogError("null win challenge items with {0}", level);
    return;
  }
  // A value that is not an item block is logged and passed over, and the rest of the list is still
  // handed on.
  for (int32_t v : *items) {
    const auto bt = static_cast<BlockType>(v);
    if (MatchGame::ConstData::IsItem(bt))
      MatchGameData::Instance()->SetWinChallengeItem(bt);
    else
      DebugUtil::LogError("{0} in level {1} win challenge", MatchGame::BlockTypeName(bt), level);
  }
}

// Collects the block types that the current mission asks for. The list is handed over even when it
// is empty, so a start with no unfinished mission passes no targets rather than skipping the call.
void UIGameBeginController::HandOverCollectTargets() {
  auto* levels = InGameLevelSubSystem::Instance();
  std::vector<BlockType> targets;
  if (levels->HasMissionChain() && !levels->IsCurMissionChainFinished())
    if (const auto* mission = levels->GetCurMission())
      for (int32_t v : mission->conds) targets.push_back(static_cast<BlockType>(v));
  MatchGameData::Instance()->SetCollectTargets(targets);
}

// Runs once the window has closed, so it is static and touches no member. The level is normally
// entered from the transition's callback; if the transition window did not open, it is entered
// directly below.
void UIGameBeginController::EnterLevel() {
  CommonUtils::FillNextGameLevel(false);
  UIManager::Instance()->SaveExistWindows();
  UITransitionController::Show(
      [] {
        // Under the transition, the board's scene objects are made a few a frame before the level is entered.
        if (const auto& layout = MatchGameData::Instance()->CurLayout) MatchGame::BoardViewStock::Plan(*layout);
        // The scene change waits in this callback until the stock is made. MakeThen is called
        // without a layout too, as otherwise the level would never be entered.
        MatchGame::BoardViewStock::MakeThen([] {
          UIRewardFlyController::SetCheck();
          if (Framework::SceneNavigator::Running())
            Framework::SceneNavigator::ChangeScene(SceneType::MatchGame);
          else
            DebugUtil::LogError("UIGameBegin: no scene state machine to enter the level");
        });
      },
      "", true);
  // Without its window the transition never starts; the level is entered uncovered.
  if (!UIManager::Instance()->GetOpenedWindowByPath(UINameConst::UITransition)) {
    DebugUtil::LogWarning("UIGameBegin: no transition window; entering the level without it");
    UIRewardFlyController::SetCheck();
    // This way plans no board stock ahead and changes the scene at once.
    Framework::SceneNavigator::ChangeScene(SceneType::MatchGame);
  }
}

// Only opens the offer. Its outcome comes back through the buy events and OnResourceChanged, not
// from this call.
void UIGameBeginController::OnBuyItemClicked(ResourceId item) {
  Click();
  StrategySubSystem::Instance()->PopupPreGameItemBuy(item);
}

// Ignored once Play has been taken, so ClosedAtHome is not told of a window that closes into a
// level. The function is tested first because calling an empty std::function throws.
void UIGameBeginController::OnCloseClicked() {
  if (isClickPlay) return;
  Click();
  CloseWindowWithinUIMgr(true, [] {
    if (ClosedAtHome) ClosedAtHome();
  });
}

// Back acts as the close button, under the same guard, and returns true even when that guard
// ignored the press.
bool UIGameBeginController::OnBack() {
  OnCloseClicked();
  return true;
}

void UIGameBeginController::OnWinChallengeHelpClicked() {
  Click();
  // The help is a look aside: it opens over this window, which stays as the player left it, items taken off
  // included, rather than closing it and losing the choice that only Play saves. Both ways out of the help open
  // this window again, and the back key lands on it.
  if (!UIManager::Instance()->OpenTarvelWindow(UINameConst::UIWinChallengeHelp, UIWindowLayer::Guide,
                                               UIWindowType::PopupTip, {}))
    DebugUtil::LogWarning("UIGameBegin: the win streak window could not open");
}

// The flag ignores further taps until HideBubbleLater clears it, so one timer runs at a time and a
// second tap cannot cut the bubble short.
void UIGameBeginController::OnHardLabelClicked() {
  if (m_BubbleShowed) return;
  HapticService::Vibrate();
  if (auto* holder = FindObj("Root/MiddleGroup/LabelGroup/Bubble")) holder->SetActive(true);
  engine::GameObject* bubble = FindObj(kBubble);
  auto animator = bubble ? bubble->GetComponent<engine::Animator>() : nullptr;
  if (animator) animator->Play("AppearUp");
  m_BubbleShowed = true;
  StartCoroutine(HideBubbleLater());
}

// Waits BubbleSeconds, 3 seconds, and looks the objects up again afterwards rather than holding
// raw pointers across the wait.
engine::Routine UIGameBeginController::HideBubbleLater() {
  co_await engine::WaitForSeconds{BubbleSeconds};
  engine::GameObject* bubble = FindObj(kBubble);
  if (auto animator = bubble ? bubble->GetComponent<engine::Animator>() : nullptr) animator->Play("Normal");
  // The placeholder clips do not move the bubble, so it is hidden with its resting state.
  if (auto* holder = FindObj("Root/MiddleGroup/LabelGroup/Bubble")) holder->SetActive(false);
  m_BubbleShowed = false;
}

ENGINE_REGISTER_COMPONENT(UIGameBeginController, UIWindow);
