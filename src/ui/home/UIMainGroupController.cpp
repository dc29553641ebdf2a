// The home head-up display's play button.
#include "ui/home/UIMainGroupController.h"

#include "config/tables/MainDataConfigManager.h"
#include "engine/assets/Prefab.h"
#include "engine/assets/Resources.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/ui/Selectable.h"
#include "monetisation/StrategySubSystem.h"
#include "progress/level/InGameLevelSubSystem.h"
#include "services/AudioManager.h"
#include "analytics/QLBI.h"
#include "framework/core/SfxNameConst.h"
#include "ui/UIManager.h"
#include "framework/core/UINameConst.h"

void UIMainGroupController::PrivateAwake() {
  Instance = engine::Ref<UIMainGroupController>(this);
  engine::Ref<UIMainGroupController> home(this);
  chainFinished_ = InGameLevelSubSystem::Instance()->MissionChainFinished.Add([home] {
    if (home) home->FinishCurMissionChain();
  });
  auto* t = transform()->Find(PlayButtonPath);
  auto button = t ? t->gameObject()->GetComponent<engine::Button>() : engine::Ref<engine::Button>();
  if (!button) return;
  engine::Ref<UIMainGroupController> self(this);
  button->onClick.AddListener([self] {
    if (self) self->onButtonGoToTinyGame();
  });
}

void UIMainGroupController::OnOpenWindow(const WindowArgs& args) {
  UIWindow::OnOpenWindow(args);
  CheckMissionChain();
}

void UIMainGroupController::CheckMissionChain() {
  auto* levels = InGameLevelSubSystem::Instance();
  levels->CheckNewMissionChain();
  if (!levels->HasMissionChain() || levels->IsCurMissionChainFinished() || m_MissionChainPart) return;
  auto* top = transform()->Find(TopGroupPath);
  auto prefab = engine::Resources::Load<engine::Prefab>(UIMainGroupMissionChainPart::PrefabPath);
  if (!top || !prefab) return;
  auto go = engine::Instantiate(prefab, top, false);
  if (!go) return;
  m_MissionChainPart = go->GetComponent<UIMainGroupMissionChainPart>();
  if (!m_MissionChainPart) return;
  engine::Ref<UIMainGroupController> self(this);
  m_MissionChainPart->onExternalCheck = [] {
    if (ExternalCheck) ExternalCheck();
  };
  m_MissionChainPart->onFinishChain = [self] {
    if (self) self->FinishCurMissionChain();
  };
}

void UIMainGroupController::CheckMissionChainComplete() {
  auto* levels = InGameLevelSubSystem::Instance();
  if (levels->HasMissionChain() && !levels->IsCurMissionChainFinished() && levels->GetUnClearedMissionProgress() > 0)
    UIManager::Instance()->OpenWindow(UINameConst::UIMissionChainMakeProgress);
}

void UIMainGroupController::FinishCurMissionChain() {
  if (m_MissionChainPart) engine::Destroy(m_MissionChainPart->gameObject());
  m_MissionChainPart = {};
}

void UIMainGroupController::MissionChainUpgrade() {
  if (m_MissionChainPart) m_MissionChainPart->UpGrade();
}

void UIMainGroupController::ResetMissionChainItem() {
  if (m_MissionChainPart) m_MissionChainPart->Reset(nullptr);
}

void UIMainGroupController::OnDestroy() {
  if (chainFinished_ && InGameLevelSubSystem::HasInstance())
    InGameLevelSubSystem::Instance()->MissionChainFinished.Remove(*chainFinished_);
  chainFinished_.reset();
  UIWindow::OnDestroy();
}

void UIMainGroupController::onButtonGoToTinyGame() {
  if (!IfCanClickButton()) return;
  Quenlow::AudioManager::PlaySound(SfxNameConst::sfx_common_click);
  const auto* global = Quenlow::MainDataConfigManager::Instance()->GlobalConfig();
  const int32_t limit = global ? global->Max_Level_Limit : 0;
  if (InGameLevelSubSystem::Instance()->GetPassedLevelCount() < limit) {
    QLBI::SendFunnelGameEvent(GameEventType::GameEventFunnelTapLevelBoardButton);
    // The level start window checks and spends the energy; this button checks none.
    StrategySubSystem::Instance()->CheckPreGameItemPopup([] { UIManager::Instance()->OpenWindow(UINameConst::GameBegin); });
  } else {
    UIManager::Instance()->OpenTarvelWindow(UINameConst::UIComingSoon, UIWindowLayer::Waiting, UIWindowType::PopupTip, {});
  }
}

ENGINE_REGISTER_COMPONENT(UIMainGroupController, UIWindow);
