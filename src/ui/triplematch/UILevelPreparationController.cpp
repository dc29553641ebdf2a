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

namespace {
std::shared_ptr<engine::Sprite> Atlas(const std::string& atlas, const std::string& name) {
  return QuenlowSDK::Asset::ResourcesManager::Instance()->GetSpriteVariant(atlas, name);
}
using QuenlowSDK::Storage::StorageManager;
using QuenlowSDK::Storage::StorageTMatch;
using Quenlow::Config::TMChest::GlodenHatter;

int32_t StoredStreak() { return StorageManager::Instance()->GetStorage<StorageTMatch>()->GlodenHatter().WinningStreakCnt(); }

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
  BindEvent(m_HelpButton.get(), [this] { GlodenHatterHelpOnClick(); });
  BindEvent(m_PlayButton.get(), [this] { OnPlayClick(); });
  BindEvent(m_CloseButton.get(), [this] { CloseOnClick(); });
}

void UILevelPreparationController::OnOpenWindow(const WindowArgs& args) {
  UIWindowController::OnOpenWindow(args);
  QuenlowSDK::DebugUtil::Log("UILevelPreparation 初始化");
  charged_ = false;
  released_ = false;
  if (m_PlayButton) m_PlayButton->SetInteractable(true);
  auto* model = TMatchModel::Instance();
  int32_t level = model->GetMainLevel();
  NodeViews::SetText(gameObject(), "Root/Root1/BGGroup/Title",
                     LocalizationManager::Instance()->GetLocalizedStringWithFormat("UI_normal_mode_name",
                                                                                   std::to_string(level)));
  const TMatchDifficulty difficulty = model->GetDifficulty(level);
  CommonUtils::TMatchRefreshImageByDifficulty(gameObject(), difficulty);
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
      view->SetSliderValue(0.33f, 0.66f);
    }
    NodeViews::Show(gameObject(), "Root/Root1/Layout/Ponit", false);
  } else {
    NodeViews::Show(gameObject(), "Root/Root1/Layout/Root2", false);
    NodeViews::Show(gameObject(), "Root/Root1/Layout/Ponit", true);
  }
  if (auto* weekly = FindObj("Root/UIEntrance1")) {
    if (auto widget = weekly->GetComponent<UITMatchLevelPrepareWeeklyChallenge>()) widget->Decide();
    else weekly->AddComponent<UITMatchLevelPrepareWeeklyChallenge>();
  }
  TMatchGuideSubSystem::Instance()->Trigger(GuideTrigger::LevelPrepareOpen, std::to_string(level));
  InitBoost();
  HideItemBar();
  SendBI();
}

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

void UILevelPreparationController::SendBI() {
  auto* model = TMatchModel::Instance();
  auto* items = ItemModel::Instance();
  QLBI::SendGameEvent(GameEventType::GameEventMatchEnterPreGame, std::to_string(model->GetMainLevel()),
                      std::to_string(items->GetNum(model->OuterBoostLightingItemId)),
                      std::to_string(items->GetNum(model->OuterBoostClockItemId)),
                      model->GoldenHatterUnlock() ? std::to_string(StoredStreak()) : "0");
}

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

void UILevelPreparationController::CloseOnClick() {
  CloseWindowWithinUIMgr(true);
  auto* game = Framework::Main::Game();
  if (game && game->IsInTMatchGame()) TMatchModel::Instance()->ExitMatchGame(nullptr, false, 0);
}

bool UILevelPreparationController::OnBack() {
  CloseOnClick();
  return true;
}

void UILevelPreparationController::GlodenHatterHelpOnClick() { UITMatchGoldenHatterHelp::Open(); }

void UILevelPreparationController::ReleaseQueue() {
  m_lightingTopView = nullptr;
  m_clockTopView = nullptr;
  if (released_) return;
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
  CommonUtils::TMatchRefreshImageByDifficulty(gameObject(), model->GetDifficulty(model->GetMainLevel()));
  if (auto* inside = FindObj("Root/InsideGroup")) {
    auto view = inside->GetComponent<UITMatchGlodenHatter>();
    if (!view) view = inside->AddComponent<UITMatchGlodenHatter>();
    view->InitGlodenHatter();
    view->SetSliderValue(0.318f, 0.656f);
  }
}

void UITMatchGlodenHatter::Awake() {
  InitGlodenHatter();
  SetSliderValue(0.318f, 0.656f);
}

void UITMatchGlodenHatter::InitGlodenHatter() {
  winCnt = StoredStreak();
  const auto& rows = Quenlow::Config::TMChest::TMChestConfigManager::Instance()->GlodenHatterList();
  for (size_t i = 0; i < rows.size(); ++i) initItem(static_cast<int32_t>(i), rows[i]);
}

void UITMatchGlodenHatter::initItem(int32_t i, const GlodenHatter& data) {
  std::string item = "InsideGroup/Item" + std::to_string(i + 1);
  auto* node = NodeViews::Node(gameObject(), item);
  if (!node) return;
  NodeViews::SetText(node, "Prop1/NumberText", data.RewardCnt.size() > 0 ? std::to_string(data.RewardCnt[0]) : "");
  NodeViews::SetText(node, "Prop2/NumberText", data.RewardCnt.size() > 1 ? std::to_string(data.RewardCnt[1]) : "");
  bool on = winCnt >= i + 1;
  NodeViews::Show(node, "ON", on);
  if (on) NodeViews::Show(node, "ON/BuffIcon_outline", winCnt < 3 ? winCnt == i + 1 : i == 2);
}

void UITMatchGlodenHatter::SetSliderValue(float radio1, float radio2) {
  winCnt = StoredStreak();
  _slider = NodeViews::ComponentAt<engine::Slider>(gameObject(), "Slider");
  const auto* row = TMatchModel::Instance()->GetGlodenHatterByTimes(winCnt);
  float value = !row ? 0.0f : row->Times == 1 ? radio1 : row->Times == 2 ? radio2 : row->Times / 3.0f;
  if (_slider) _slider->SetValue(value);
}

void UITMatchGlodenHatterLobby::initItem(int32_t i, const GlodenHatter&) {
  NodeViews::Show(gameObject(), "InsideGroup/Item" + std::to_string(i + 1),
                  std::min(winCnt, 3) == i + 1 || (winCnt == 0 && i == 0));
}

void UITMatchGlodenHatterLobby::SetSliderValue(float radio1, float radio2) {
  UITMatchGlodenHatter::SetSliderValue(radio1, radio2);
  const auto* row = TMatchModel::Instance()->GetGlodenHatterByTimes(winCnt);
  NodeViews::SetText(gameObject(), "Slider/Text", row ? TextFormat::Format("{0}/{1}", row->Times, 3) : "0/3");
}

ENGINE_REGISTER_COMPONENT(UILevelPreparationController, UIWindowController);
ENGINE_REGISTER_COMPONENT(UITMatchGoldenHatterHelp, UIWindowController);
ENGINE_REGISTER_COMPONENT(UITMatchGlodenHatter);
ENGINE_REGISTER_COMPONENT(UITMatchGlodenHatterLobby, UITMatchGlodenHatter);
