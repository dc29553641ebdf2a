// The level preparation popup, the golden-hatter help popup and the two streak views.
#include "ui/triplematch/UILevelPreparationController.h"

#include <algorithm>

#include "analytics/QLBI.h"
#include "config/CommonUtilsReward.h"
#include "config/tables/TMChestConfigManager.h"
#include "economy/ItemModel.h"
#include "engine/assets/SpriteAtlas.h"
#include "sdk/asset/ResourcesManager.h"
#include "engine/core/ComponentRegistry.h"
#include "framework/core/Main.h"
#include "framework/core/UINameConst.h"
#include "framework/utils/TextFormat.h"
#include "monetisation/passes/TMBattlePass.h"
#include "sdk/util/DebugUtil.h"
#include "services/LocalizationManager.h"
#include "storage/StorageManager.h"
#include "storage/records/StorageTMatch.h"
#include "triplematch/TMatchGuideSubSystem.h"
#include "triplematch/TMatchLevelPreparation.h"
#include "triplematch/TMatchLobbyTaskSystem.h"
#include "triplematch/TMatchModel.h"
#include "ui/UIManager.h"
#include "ui/triplematch/UIOutLivesController.h"
#include "ui/triplematch/UITMatchBoostItem.h"
#include "ui/triplematch/UITMatchLevelPrepareWeeklyChallenge.h"
#include "ui/triplematch/UITMatchRootLevelButton.h"
#include "ui/widgets/helpers/NodeViews.h"
#include "ui/windows/NoticeController.h"
#include "ui/triplematch/TMatchDifficultyLook.h"

namespace {
std::shared_ptr<engine::Sprite> Atlas(const std::string& atlas, const std::string& name) {
  return QuenlowSDK::Asset::ResourcesManager::Instance()->GetSpriteVariant(atlas, name);
}
using QuenlowSDK::Storage::StorageManager;
using QuenlowSDK::Storage::StorageTMatch;
using Quenlow::Config::TMChest::GlodenHatter;

// Reads the streak from storage on each call, so callers that keep it in winCnt hold a snapshot
// until they read it again.
int32_t StoredStreak() { return StorageManager::Instance()->GetStorage<StorageTMatch>()->GlodenHatter().WinningStreakCnt(); }

// Gives null both for a missing node and for a node without a button.
engine::Button* ButtonAt(engine::GameObject* root, const std::string& path) {
  auto* go = NodeViews::Node(root, path);
  return go ? go->GetComponent<engine::Button>().get() : nullptr;
}

std::string Term(const std::string& key) { return LocalizationManager::Instance()->GetLocalizedString(key); }
}  // namespace

UILevelPreparationController* UILevelPreparationController::Open() {
  return UIManager::Instance()->OpenWindow<UILevelPreparationController>(UINameConst::UITMLevelPreparation, nullptr,
                                                                         UIWindowType::PopupTip);
}

// Past the last playable level nothing opens and the caller gets no signal; Open itself does not
// make this check.
void UILevelPreparationController::TryToOpen() {
  if (int64_t{TMatchModel::Instance()->GetMainLevel()} <= UITMatchRootLevelButton::MAXLevel) Open();
}

void UILevelPreparationController::PrivateAwake() {
  m_diffTag = NodeViews::ComponentAt<engine::Image>(gameObject(), "Root/Root1/DiffTag");
  m_PlayButton = engine::Ref<engine::Button>(ButtonAt(gameObject(), "Root/Root1/PlayButton/Button"));
  m_CloseButton = engine::Ref<engine::Button>(ButtonAt(gameObject(), "Root/Root1/BGGroup/CloseButton"));
  m_HelpButton = engine::Ref<engine::Button>(ButtonAt(gameObject(), "Root/Root1/Layout/Root2/InsideGroup/HelpButton"));
  m_lightingTopView = engine::Ref<engine::GameObject>(FindObj("Root/Root1/Layout/InsideGroup/PropsGruop/PropItem1"));
  m_clockTopView = engine::Ref<engine::GameObject>(FindObj("Root/Root1/Layout/InsideGroup/PropsGruop/PropItem2"));
  // Bound once: the window is opened again without being created again.
  AddClickListener(m_HelpButton.get(), [this] { GlodenHatterHelpOnClick(); });
  AddClickListener(m_PlayButton.get(), [this] { OnPlayClick(); });
  AddClickListener(m_CloseButton.get(), [this] { CloseOnClick(); });
}

// Runs on each opening, while PrivateAwake runs once, so whatever the last opening left behind is
// reset here before the level's title, difficulty, streak strip and boosters are filled in.
void UILevelPreparationController::OnOpenWindow(const WindowArgs& args) {
  UIWindowController::OnOpenWindow(args);
  QuenlowSDK::DebugUtil::Log("UILevelPreparation 初始化");
  // Left set, charged_ would make OnPlayClick ignore taps, and released_ would stop ReleaseQueue
  // from finishing the lobby task of this opening.
  charged_ = false;
  released_ = false;
  if (m_PlayButton) m_PlayButton->SetInteractable(true);
  auto* model = TMatchModel::Instance();
  int32_t level = model->GetMainLevel();
  NodeViews::SetText(gameObject(), "Root/Root1/BGGroup/Title",
                     LocalizationManager::Instance()->GetLocalizedStringWithFormat("UI_normal_mode_name",
                                                                                   std::to_string(level)));
  const TMatchDifficulty difficulty = model->GetDifficulty(level);
  TMatchDifficultyLook::Show(*this, difficulty, "Root/Root1/BGGroup/Title");
  RefreshDiffView();
  // The level entered is the one the pass's points go by.
  TMBattlePass::Model::Instance()->SetEnterDifficult(static_cast<int32_t>(difficulty));
  bool unlocked = model->GoldenHatterUnlock();
  if (unlocked) {
    if (auto* strip = FindObj("Root/Root1/Layout/Root2")) {
      strip->SetActive(true);
      auto view = strip->GetComponent<UITMatchGlodenHatterLobby>();
      if (!view) view = strip->AddComponent<UITMatchGlodenHatterLobby>();
      view->InitGlodenHatter();
      // The base view's Awake places the marks at 0.318 and 0.656. The strip uses its own pair, so
      // this call has to follow the creation of the component.
      view->SetSliderValue(0.33f, 0.66f);
    }
    NodeViews::Show(gameObject(), "Root/Root1/Layout/Ponit", false);
  } else {
    // The strip and this node replace each other: whichever branch runs must set both, since the
    // window may have been opened earlier with the other one showing.
    NodeViews::Show(gameObject(), "Root/Root1/Layout/Root2", false);
    NodeViews::Show(gameObject(), "Root/Root1/Layout/Ponit", true);
  }
  // A widget left from an earlier opening is asked to decide again; a new one is just added.
  if (auto* weekly = FindObj("Root/UIEntrance1")) {
    if (auto widget = weekly->GetComponent<UITMatchLevelPrepareWeeklyChallenge>()) widget->Decide();
    else weekly->AddComponent<UITMatchLevelPrepareWeeklyChallenge>();
  }
  TMatchGuideSubSystem::Instance()->Trigger(GuideTrigger::LevelPrepareOpen, std::to_string(level));
  InitBoost();
  HideItemBar();
  SendBI();
}

// The tag is hidden for a normal level. Its sprite and text change only for Demon and Hard, so
// another difficulty would show the tag with whatever it held before.
void UILevelPreparationController::RefreshDiffView() {
  auto d = TMatchModel::Instance()->GetDifficulty(TMatchModel::Instance()->GetMainLevel());
  if (!m_diffTag) return;
  m_diffTag->gameObject()->SetActive(d != TMatchDifficulty::Normal);
  if (d == TMatchDifficulty::Demon) {
    m_diffTag->SetSprite(Atlas("TMatchCommon", "ui_common_level1_title_diffsuperhard"));
    NodeViews::SetText(m_diffTag->gameObject(), "LevelText", Term("UI_levelstart_level_empty2"));
  } else if (d == TMatchDifficulty::Hard) {
    m_diffTag->SetSprite(Atlas("TMatchCommon", "ui_common_level1_title_diffhard"));
    NodeViews::SetText(m_diffTag->gameObject(), "LevelText", Term("UI_levelstart_level_empty1"));
  }
}

// Pairs each booster node with its item id. A missing node is skipped, and an existing component
// is reused so that one node does not gain a second.
void UILevelPreparationController::InitBoost() {
  auto* model = TMatchModel::Instance();
  const std::pair<engine::Ref<engine::GameObject>*, int32_t> boosts[] = {
      {&m_lightingTopView, model->OuterBoostLightingItemId}, {&m_clockTopView, model->OuterBoostClockItemId}};
  for (const auto& [node, id] : boosts) {
    if (!*node) continue;
    auto item = (*node)->GetComponent<UITMatchBoostItem>();
    if (!item) item = (*node)->AddComponent<UITMatchBoostItem>();
    item->Init(id);
  }
}

// The values are positional: level, lightning boosters owned, clock boosters owned, streak. While
// the golden hatter is locked the streak is sent as "0", whatever storage holds.
void UILevelPreparationController::SendBI() {
  auto* model = TMatchModel::Instance();
  auto* items = ItemModel::Instance();
  QLBI::SendGameEvent(GameEventType::GameEventMatchEnterPreGame, std::to_string(model->GetMainLevel()),
                      std::to_string(items->GetNum(model->OuterBoostLightingItemId)),
                      std::to_string(items->GetNum(model->OuterBoostClockItemId)),
                      model->GoldenHatterUnlock() ? std::to_string(StoredStreak()) : "0");
}

// Asks TMatchLevelPreparation to start the level and acts on its answer. Only Entered locks the
// button; after the other results the popup stays open and the player can press play again, for
// instance once lives have been refilled.
void UILevelPreparationController::OnPlayClick() {
  // Once the tickets are taken, a second tap while the level loads must not pay again.
  if (charged_) return;
  switch (TMatchLevelPreparation::Play()) {
    case TMatchLevelPreparation::PlayResult::OutOfLives: UIOutLivesController::Open(); return;
    case TMatchLevelPreparation::PlayResult::Failed: return;
    case TMatchLevelPreparation::PlayResult::Unreadable: CommonUtils::OpenUnreadableDataNotice(); return;
    case TMatchLevelPreparation::PlayResult::Entered:
      charged_ = true;
      if (m_PlayButton) m_PlayButton->SetInteractable(false);
      return;
  }
}

// Closes the popup and, if a match is running, leaves that match too, so closing it there does not
// return the player to the board.
void UILevelPreparationController::CloseOnClick() {
  CloseWindowWithinUIMgr(true);
  auto* game = Framework::Main::Game();
  if (game && game->IsInTMatchGame()) TMatchModel::Instance()->ExitMatchGame(nullptr, false, 0);
}

// Takes the same route as the close button, so going back during a match also exits it. Returning
// true reports the press as handled.
bool UILevelPreparationController::OnBack() {
  CloseOnClick();
  return true;
}

void UILevelPreparationController::GlodenHatterHelpOnClick() { UITMatchGoldenHatterHelp::Open(); }

// Lets the lobby's task queue move on once this popup is gone. Closing and destruction both come
// here, and a second FinishCurrentTask could end a task that belongs to someone else, hence the
// flag.
void UILevelPreparationController::ReleaseQueue() {
  m_lightingTopView = nullptr;
  m_clockTopView = nullptr;
  if (released_) return;
  // Set before the call below, so that if finishing the task leads back here, the nested call
  // stops at the test above.
  released_ = true;
  if (TMatchLobbyTaskSystem::HasInstance()) TMatchLobbyTaskSystem::Instance()->FinishCurrentTask();
}

void UILevelPreparationController::OnCloseWindow(bool) { ReleaseQueue(); }
void UILevelPreparationController::OnDestroy() { ReleaseQueue(); }

UITMatchGoldenHatterHelp* UITMatchGoldenHatterHelp::Open() {
  return UIManager::Instance()->OpenWindowWithType<UITMatchGoldenHatterHelp>(
      UINameConst::UITMatchGoldenHatterHelp, nullptr, UIWindowType::PopupTip, UIWindowLayer::Tips);
}

// Bound once: the help is opened again without being created again.
void UITMatchGoldenHatterHelp::PrivateAwake() {
  BindEvent("Root/BGGroup/CloseButton", [this] { OnCloseButtonClicked(); });
  BindEvent("Root/PlayButton/Button", [this] { OnPlayButtonClicked(); });
}

void UITMatchGoldenHatterHelp::OnOpenWindow(const WindowArgs& args) {
  UIWindowController::OnOpenWindow(args);
  auto* model = TMatchModel::Instance();
  TMatchDifficultyLook::Show(*this, model->GetDifficulty(model->GetMainLevel()));
  if (auto* inside = FindObj("Root/InsideGroup")) {
    auto view = inside->GetComponent<UITMatchGlodenHatter>();
    if (!view) view = inside->AddComponent<UITMatchGlodenHatter>();
    // Reads the streak again on each opening, so a view kept from last time does not show old
    // progress.
    view->InitGlodenHatter();
    view->SetSliderValue(0.318f, 0.656f);
  }
}

// Fills the view by itself, so a component already placed on a node shows its stages without
// waiting for a caller.
void UITMatchGlodenHatter::Awake() {
  InitGlodenHatter();
  SetSliderValue(0.318f, 0.656f);
}

void UITMatchGlodenHatter::InitGlodenHatter() {
  // Must come before the loop, because initItem and StageReached both work from winCnt.
  winCnt = StoredStreak();
  const auto& rows = Quenlow::Config::TMChest::TMChestConfigManager::Instance()->GlodenHatterList();
  for (size_t i = 0; i < rows.size(); ++i) initItem(static_cast<int32_t>(i), rows[i]);
}

// Turns the configuration row matching the streak into its index, or -1 when there is none. The
// subtraction is valid only while GetGlodenHatterByTimes returns a pointer into this same list; a
// pointer to a copy would give a meaningless index.
int32_t UITMatchGlodenHatter::StageReached() const {
  const auto* row = TMatchModel::Instance()->GetGlodenHatterByTimes(winCnt);
  const auto& rows = Quenlow::Config::TMChest::TMChestConfigManager::Instance()->GlodenHatterList();
  return row ? static_cast<int32_t>(row - rows.data()) : -1;
}

// Each stage is labelled with the wins its row asks for, as the level start drops by them.
void UITMatchGlodenHatter::ShowStageLabel(engine::GameObject* item, const GlodenHatter& data) {
  NodeViews::SetText(item, "Label",
                     data.Times == 1 ? Term("UI_tm_hatter_stage_1")
                                     : LocalizationManager::Instance()->GetLocalizedStringWithFormat(
                                           "UI_tm_hatter_stage_n", std::to_string(data.Times)));
}

// Rows count from 0 but nodes from 1, so row 0 fills Item1. Rows beyond the nodes present are
// skipped, and a missing reward amount leaves its text empty.
void UITMatchGlodenHatter::initItem(int32_t i, const GlodenHatter& data) {
  std::string item = "InsideGroup/Item" + std::to_string(i + 1);
  auto* node = NodeViews::Node(gameObject(), item);
  if (!node) return;
  ShowStageLabel(node, data);
  NodeViews::SetText(node, "Prop1/NumberText", data.RewardCnt.size() > 0 ? std::to_string(data.RewardCnt[0]) : "");
  NodeViews::SetText(node, "Prop2/NumberText", data.RewardCnt.size() > 1 ? std::to_string(data.RewardCnt[1]) : "");
  // With stages at 1, 3 and 5 wins, a streak of 3 lights the first two. The outline goes to the
  // stage reached alone, and being a child of ON it needs no update while ON is hidden.
  bool on = winCnt >= data.Times;
  NodeViews::Show(node, "ON", on);
  if (on) NodeViews::Show(node, "ON/BuffIcon_outline", i == StageReached());
}

// The bar reaches each stage's mark at that stage's wins and moves evenly between them; the count reads the
// wins toward the last stage, and stops there.
void UITMatchGlodenHatter::SetSliderValue(float radio1, float radio2) {
  winCnt = StoredStreak();
  _slider = NodeViews::ComponentAt<engine::Slider>(gameObject(), "Slider");
  const auto& rows = Quenlow::Config::TMChest::TMChestConfigManager::Instance()->GlodenHatterList();
  if (rows.empty()) return;
  // At least 1, which keeps the clamp's bounds in order and the shown goal above zero even if the
  // last row asks for 0 wins.
  const int32_t last = std::max(rows.back().Times, 1);
  const int32_t wins = std::clamp(winCnt, 0, last);
  float value = 1.0f, fromMark = 0.0f;
  int32_t fromTimes = 0;
  for (size_t k = 0; k < rows.size(); ++k) {
    // The two given marks fit a list of three stages, whose last mark is 1. Another length ignores
    // them and spaces the marks evenly: four stages give 0.25, 0.5, 0.75 and 1.
    const float mark = rows.size() == 3 && k < 2 ? (k == 0 ? radio1 : radio2)
                                                 : static_cast<float>(k + 1) / static_cast<float>(rows.size());
    if (wins <= rows[k].Times) {
      const int32_t span = rows[k].Times - fromTimes;
      // With stages at 1, 3 and 5 and marks 0.33 and 0.66, 2 wins lie halfway through the second
      // stretch: 0.33 + 0.33 * 1 / 2 = 0.495, shown as "2/5". A streak of 9 is clamped to 5 and
      // fills the bar. The span test avoids dividing by zero when two stages ask for the same
      // wins.
      value = span > 0 ? fromMark + (mark - fromMark) * static_cast<float>(wins - fromTimes) / static_cast<float>(span)
                       : mark;
      break;
    }
    fromMark = mark;
    fromTimes = rows[k].Times;
  }
  if (_slider) _slider->SetValue(value);
  NodeViews::SetText(gameObject(), "Slider/Text", TextFormat::Format("{0}/{1}", wins, last));
}

// The strip shows the stage reached, or the first one to reach.
void UITMatchGlodenHatterLobby::initItem(int32_t i, const GlodenHatter& data) {
  auto* node = NodeViews::Node(gameObject(), "InsideGroup/Item" + std::to_string(i + 1));
  if (!node) return;
  ShowStageLabel(node, data);
  // StageReached gives -1 before the first stage, and max turns that into 0, so Item1 is shown.
  // Inactive nodes must be switched off as well, or a stage from an earlier streak would stay
  // visible.
  node->SetActive(i == std::max(StageReached(), 0));
}

ENGINE_REGISTER_COMPONENT(UILevelPreparationController, UIWindowController);
ENGINE_REGISTER_COMPONENT(UITMatchGoldenHatterHelp, UIWindowController);
ENGINE_REGISTER_COMPONENT(UITMatchGlodenHatter);
ENGINE_REGISTER_COMPONENT(UITMatchGlodenHatterLobby, UITMatchGlodenHatter);
