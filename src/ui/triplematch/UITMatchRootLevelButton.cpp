// The lobby's play button.
#include "ui/triplematch/UITMatchRootLevelButton.h"

#include <algorithm>
#include <cmath>

#include "config/tables/TMChestConfigManager.h"
#include "engine/assets/SpriteAtlas.h"
#include "sdk/asset/ResourcesManager.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/platform/Prefs.h"
#include "engine/routines/Wait.h"
#include "framework/scene/TransformExtension.h"
#include "services/LocalizationManager.h"
#include "storage/StorageManager.h"
#include "storage/records/StorageTMatch.h"
#include "triplematch/TMatchGuideSubSystem.h"
#include "triplematch/TMatchLobbyTaskSystem.h"
#include "triplematch/TMatchModel.h"
#include "ui/UIManager.h"
#include "ui/triplematch/UILevelPreparationController.h"
#include "ui/triplematch/UITMatchRootController.h"
#include "ui/widgets/helpers/NodeViews.h"

namespace {
// Keeps the play button in step with the player's main level and shows the streak icon next to it.
// Awake collects the nodes, paints once through RefreshUI and then repaints on each
// "LobbyRefreshShow" event. RefreshUI hides the streak icon, so TryShowGoldenHatterView has to run
// after it for the icon to stay visible. When that method reports true, a coroutine plays the
// icon's entry and then finishes the current lobby task.
std::shared_ptr<engine::Sprite> Atlas(const std::string& atlas, const std::string& name) {
  return QuenlowSDK::Asset::ResourcesManager::Instance()->GetSpriteVariant(atlas, name);
}
// Returns a reference into the stored TMatch record, so a setter called on the result changes the
// record and not a copy.
QuenlowSDK::Storage::StorageGlodenHatter& HatterSave() {
  return QuenlowSDK::Storage::StorageManager::Instance()->GetStorage<QuenlowSDK::Storage::StorageTMatch>()->GlodenHatter();
}
engine::Ref<engine::GameObject> Child(engine::GameObject* root, const std::string& path) {
  return engine::Ref<engine::GameObject>(NodeViews::Node(root, path));
}
void SetText(const engine::Ref<engine::GameObject>& node, const std::string& text) {
  if (node) NodeViews::SetText(node.get(), "", text);
}
}  // namespace

void UITMatchRootLevelButton::Awake() {
  m_topView = engine::Ref<engine::GameObject>(gameObject());
  if (auto* go = NodeViews::Node(gameObject(), "PlayButton")) m_levelButton = go->GetComponent<engine::Button>();
  m_levelText = Child(gameObject(), "LevelText");
  m_difficaltText = Child(gameObject(), "PlayButton/PlayDifficulty");
  m_normalFrame = Child(gameObject(), "UIBgNormal");
  m_hardFrame = Child(gameObject(), "UIBgHard");
  m_superHardFrame = Child(gameObject(), "UIBgSuperHard");
  m_pullIcon = NodeViews::ComponentAt<engine::Image>(gameObject(), "PullIcon");
  if (m_levelButton) {
    // The click handler holds a Ref and tests it, so a click delivered after this component is
    // gone does nothing.
    engine::Ref<UITMatchRootLevelButton> self(this);
    m_levelButton->onClick.AddListener([self] {
      if (self) self->OnLevelClick();
    });
  }
  RefreshUI();
  refreshListener_ = Framework::EventListener([this](Framework::BaseEvent& e) { OnLobbyRefreshShow(e); });
  Framework::EventDispatcher::Instance()->AddEventListener("LobbyRefreshShow", refreshListener_);
  listening_ = true;
}

void UITMatchRootLevelButton::OnDestroy() {
  // Removes the listener only if Awake got as far as adding it and the dispatcher still exists;
  // the listener captures a plain `this` and must not outlive the component.
  if (listening_ && Framework::EventDispatcher::HasInstance())
    Framework::EventDispatcher::Instance()->RemoveEventListener("LobbyRefreshShow", refreshListener_);
  listening_ = false;
}

void UITMatchRootLevelButton::RefreshUI() {
  if (m_levelButton)
    TMatchGuideSubSystem::Instance()->RegisterTarget(GuideTargetType::LobbyLevelButton, m_levelButton->transform(), "");
  if (m_pullIcon) m_pullIcon->gameObject()->SetActive(false);
  // All three frames go off first, so that the switch below leaves only the frame of the present
  // difficulty on after a level change.
  for (auto* frame : {&m_normalFrame, &m_hardFrame, &m_superHardFrame})
    if (*frame) (*frame)->SetActive(false);
  auto* loc = LocalizationManager::Instance();
  int64_t level = TMatchModel::Instance()->GetMainLevel();
  // Past the last level the text is a message instead of a number and no frame is lit.
  if (MAXLevel < level) {
    SetText(m_levelText, loc->GetLocalizedString("UI_weekchallenge_5"));
    return;
  }
  SetText(m_levelText, std::to_string(level));
  // The check above has bounded the level by MAXLevel, the largest int32_t, so this cast loses
  // nothing.
  auto difficulty = TMatchModel::Instance()->GetDifficulty(static_cast<int32_t>(level));
  if (m_difficaltText) m_difficaltText->SetActive(difficulty != TMatchDifficulty::Normal);
  switch (difficulty) {
    case TMatchDifficulty::Demon:
      SetText(m_difficaltText, loc->GetLocalizedString("Level_difficulty_super_hard"));
      if (m_superHardFrame) m_superHardFrame->SetActive(true);
      break;
    case TMatchDifficulty::Hard:
      SetText(m_difficaltText, loc->GetLocalizedString("Level_difficulty_hard"));
      if (m_hardFrame) m_hardFrame->SetActive(true);
      break;
    case TMatchDifficulty::Normal:
      if (m_normalFrame) m_normalFrame->SetActive(true);
      break;
  }
}

bool UITMatchRootLevelButton::CloseLock() const {
  auto* root = UIManager::Instance()->GetOpenedWindow<UITMatchRootController>();
  // With no lobby window open there is nothing to wait for, and the answer is false.
  return root && root->CloseLock();
}

void UITMatchRootLevelButton::OnLevelClick() {
  if (CloseLock()) return;
  auto* model = TMatchModel::Instance();
  if (int64_t{model->GetMainLevel()} > MAXLevel) return;
  UILevelPreparationController::TryToOpen();
  auto& hatter = HatterSave();
  // The help window opens on the first tap made once the feature is unlocked; the stored flag
  // keeps later taps from opening it again.
  if (!hatter.GlodenHatterGuid() && model->GoldenHatterUnlock()) {
    UITMatchGoldenHatterHelp::Open();
    hatter.SetGlodenHatterGuid(true);
  }
  TMatchGuideSubSystem::Instance()->FinishCurrent(GuideTargetType::LobbyLevelButton);
}

// The hat shown is the one of the stage the streak has reached in the hat table (none before its first stage),
// and it pops up when the stage grew since the lobby last showed it.
bool UITMatchRootLevelButton::TryShowGoldenHatterView() {
  int32_t streak = HatterSave().WinningStreakCnt();
  int32_t previous = engine::Prefs::GetInt(kStreakKey, 0);
  // The streak is stored before the early return below, so a lost streak is recorded too and
  // climbing back to a stage pops the icon again.
  engine::Prefs::SetInt(kStreakKey, streak);
  const auto& rows = Quenlow::Config::TMChest::TMChestConfigManager::Instance()->GlodenHatterList();
  auto stageOf = [&rows](int32_t wins) {
    // The stage is the row's position in the table plus one, which requires the returned pointer
    // to point into `rows` itself. No row means stage 0.
    const auto* row = TMatchModel::Instance()->GetGlodenHatterByTimes(wins);
    return row ? static_cast<int32_t>(row - rows.data()) + 1 : 0;
  };
  const int32_t stage = stageOf(streak);
  if (stage < 1) return false;
  // Compares stages, not wins. If the second row starts at 3 wins, going from 2 to 3 wins raises
  // the stage from 1 to 2 and animates, while 3 to 4 stays at 2 and only shows the icon.
  bool anim = stageOf(previous) < stage;
  ShowGoldenHatterView(stage, anim);
  return anim;
}

void UITMatchRootLevelButton::ShowGoldenHatterView(int32_t level, bool anim) {
  // Stages above 3 reuse the third sprite: stage 5 loads "ui_main_level_pull_3".
  level = std::min(level, 3);
  if (m_pullIcon) {
    m_pullIcon->gameObject()->SetActive(true);
    m_pullIcon->SetSprite(Atlas("TMatchCommon", "ui_main_level_pull_" + std::to_string(level)));
  }
  if (anim) StartCoroutine(AppearThenRelease());
}

engine::Routine UITMatchRootLevelButton::AppearThenRelease() {
  float length = 0.0f;
  auto* animator = m_pullIcon ? m_pullIcon->gameObject()->GetComponent<engine::Animator>().get() : nullptr;
  if (animator) {
    animator->Play("appear", -1, 0.0f);
    // The zero-length update makes the state just requested current, so the clip read next is that
    // of "appear".
    animator->Update(0.0f);
    auto clips = animator->GetCurrentAnimatorClipInfo(0);
    // Cuts the length down to whole milliseconds: 0.8337 s becomes 833 ms, that is 0.833 s.
    // Without an animator or a clip it stays 0 and the wait is skipped.
    if (!clips.empty() && clips[0].clip) length = std::floor(clips[0].clip->length * 1000.0f) / 1000.0f;
  }
  if (length > 0.0f) co_await engine::WaitForSeconds{length};
  // At least one frame passes even without a clip, so the task is not finished while
  // TryShowGoldenHatterView is still returning to its caller.
  co_await engine::NextFrame{};
  TMatchLobbyTaskSystem::Instance()->FinishCurrentTask();
}

void UITMatchRootLevelButton::OnLobbyRefreshShow(Framework::BaseEvent&) { RefreshUI(); }

void UITMatchRootLevelButton::OnMakeoverSelectSkip(Framework::BaseEvent&) {
  RefreshUI();
  TryShowGoldenHatterView();
}

ENGINE_REGISTER_COMPONENT(UITMatchRootLevelButton);
