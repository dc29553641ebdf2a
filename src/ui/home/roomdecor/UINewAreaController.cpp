// The new-area window and the room-begin effect.
#include "ui/home/roomdecor/UINewAreaController.h"

#include <any>

#include "analytics/QLBI.h"
#include "engine/assets/Prefab.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/routines/Wait.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "framework/core/SfxNameConst.h"
#include "framework/core/UINameConst.h"
#include "framework/utils/CommonUtilsLog.h"
#include "home/RoomManager.h"
#include "home/model/HomeDataConfigManager.h"
#include "home/resources/ResourceUpdateSubSystem.h"
#include "sdk/asset/ResourcesManager.h"
#include "services/AudioManager.h"
#include "services/HapticService.h"
#include "services/LocalizationManager.h"
#include "ui/UIManager.h"
#include "ui/home/UIHomePageParts.h"
#include "ui/home/UIMainGroupController.h"
#include "ui/windows/UIWaitingController.h"

// Unlocks the next room from a tap and takes it through download and preparation to the closing
// effect. The tap unlocks the room, opens the waiting window and calls Prepare, which fetches the
// room's resources if they are not ready. Success refreshes the main views and closes this window,
// with the effect window opened from the close callback; a failed download gives the button back.
// m_Clicked covers that whole stretch and blocks a second unlock as well as closing by button or
// back key.
ENGINE_REGISTER_COMPONENT(UINewAreaController, UIWindow);
ENGINE_REGISTER_COMPONENT(UIRoomBeginEffectController, UIWindow);

void UINewAreaController::PrivateAwake() {
  AddClickListener(kUnlock, [this] { OnNextClicked(); });
  AddClickListener(kClose, [this] { OnCloseClicked(); });
}

void UINewAreaController::OnOpenWindow(const WindowArgs& args) {
  // A window opened again may still carry the flag from its last unlock, which would leave both
  // buttons dead.
  m_Clicked = false;
  if (!args.empty())
    if (const auto* id = std::any_cast<int32_t>(&args[0])) SetData(*id);
}

void UINewAreaController::SetData(int32_t room_id) {
  // Stored before the lookup, so the unlock button still has its room when no design row exists
  // and the name and icon stay unchanged.
  m_NextRoom = room_id;
  const RoomDataJson* row = HomeDataConfigManager::Instance()->GetHighestPriorityRoom(room_id);
  if (!row) {
    CommonUtils::LogWarning("UINewAreaController: no design row for room " + std::to_string(room_id));
    return;
  }
  if (auto* name = GetItem<engine::Text>(kName))
    name->SetText(LocalizationManager::Instance()->GetLocalizedString(row->picDescTitle));
  if (auto* icon = GetItem<engine::Image>(kIcon))
    if (auto sprite = QuenlowSDK::Asset::ResourcesManager::Instance()->GetSpriteVariant("UIRoomIconAtlas", row->pic, false, true))
      icon->SetSprite(sprite);
}

void UINewAreaController::OnCloseClicked() {
  HapticService::Vibrate();
  Quenlow::AudioManager::PlaySound(SfxNameConst::sfx_common_click);
  // The tap is still felt and heard while the unlock runs, but the window stays open for the
  // callbacks that finish it.
  if (m_Clicked) return;
  CloseWindowWithinUIMgr(true);
}

bool UINewAreaController::OnBack() {
  OnCloseClicked();
  return true;
}

void UINewAreaController::OnNextClicked() {
  HapticService::Vibrate();
  if (m_Clicked) return;
  Quenlow::AudioManager::PlaySound(SfxNameConst::sfx_common_click);
  if (m_NextRoom == 2) QLBI::SendFunnelGameEvent(GameEventType::GameEventFunnelRoom2Unlock);
  RoomManager::Instance()->UnLockRoom(m_NextRoom);
  // Set before Prepare, because a callback that ran at once could reach OnNoInternet, and setting
  // the flag afterwards would undo its reset.
  m_Clicked = true;
  // Opened before Prepare for the same reason: OnPrepared and OnNoInternet both close it.
  WaitingManager::Instance()->OpenWindow(30.0f);
  Prepare();
}

void UINewAreaController::Prepare() {
  // The callbacks may arrive after this window is gone. They hold this reference instead of `this`
  // and test it before touching a member.
  engine::Ref<UINewAreaController> self(this);
  auto* res = ResourceUpdateSubSystem::Instance();
  if (res->IsResReady4Room(m_NextRoom)) {
    RoomManager::Instance()->PrepareRoom(m_NextRoom, [self] {
      if (self) self->OnPrepared();
    });
    return;
  }
  // The download is asked for by the room's resource id, while the preparation after it takes the
  // room id.
  res->Check4RoomRes(RoomManager::Instance()->GetRoomResID(m_NextRoom), [self](bool ok) {
    if (!self) return;
    if (!ok) {
      self->OnNoInternet();
      return;
    }
    RoomManager::Instance()->PrepareRoom(self->m_NextRoom, [self] {
      if (self) self->OnPrepared();
    });
  });
}

// Clearing the flag lets the player try again or close. The room has already been unlocked by
// then, so a retry passes through UnLockRoom again.
void UINewAreaController::OnNoInternet() {
  m_Clicked = false;
  WaitingManager::Instance()->CloseWindow();
  UIManager::Instance()->OpenWindow(UINameConst::UINoInternetHint);
}

// m_Clicked stays set here, so a tap while the window closes cannot start another unlock.
void UINewAreaController::OnPrepared() {
  WaitingManager::Instance()->CloseWindow();
  if (UIMainGroupController::Instance) UIMainGroupController::Instance->RefreshUI();
  if (UIChooseRoomPart::Instance) UIChooseRoomPart::Instance->Refresh();
  CloseWindowWithinUIMgr(true, [] { UIRoomBeginEffectController::Show(); });
}

void UIRoomBeginEffectController::Show() {
  if (!UIManager::Instance()->OpenWindow("Home/UIRoomBeginEffect"))
    CommonUtils::LogWarning("UIRoomBeginEffectController: cannot open Home/UIRoomBeginEffect");
}

void UIRoomBeginEffectController::OnOpenWindow(const WindowArgs&) {
  // Keeps a reopened window from stacking a second effect under Root. The flag is set only once
  // prefab and root were both found, so a failed load is tried again on the next opening.
  if (!m_EffectMade) {
    auto prefab = QuenlowSDK::Asset::ResourcesManager::Instance()->LoadResource<engine::Prefab>(
        "Effect/Prefabs/ep_RenovationCompleted");
    if (engine::Transform* root = transform()->Find("Root"); prefab && root) {
      engine::Instantiate(prefab, root, false);
      m_EffectMade = true;
    }
  }
  // Started whether or not the effect was made, so a missing prefab cannot leave the window
  // standing.
  StartCoroutine(CloseLater());
}

engine::Routine UIRoomBeginEffectController::CloseLater() {
  co_await engine::WaitForSeconds{kShowTime};
  CloseWindowWithinUIMgr(true);
}
