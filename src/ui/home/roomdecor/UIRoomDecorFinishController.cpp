// The room finish window and its hook into the room model.
#include "ui/home/roomdecor/UIRoomDecorFinishController.h"

#include <utility>

#include "engine/assets/Prefab.h"
#include "engine/core/ComponentRegistry.h"
#include "framework/core/UINameConst.h"
#include "framework/utils/CommonUtilsLog.h"
#include "home/Room.h"
#include "sdk/asset/ResourcesManager.h"
#include "services/AudioManager.h"
#include "services/HapticService.h"
#include "ui/UIManager.h"
#include "ui/widgets/helpers/NodeViews.h"

// Shows the room-finished celebration and reports its closing to the opener. Show opens the window
// and stores the callback, OnOpenWindow plays the sound and the hero's clap, and OnCloseClicked
// passes the callback on to the close.
ENGINE_REGISTER_COMPONENT(UIRoomDecorFinishController, UIWindow);

UIRoomDecorFinishController* UIRoomDecorFinishController::Show(std::function<void()> closeCB) {
  auto* window = dynamic_cast<UIRoomDecorFinishController*>(UIManager::Instance()->OpenWindow(UINameConst::RoomFinish));
  if (!window) {
    CommonUtils::LogWarning("UIRoomDecorFinishController: cannot open " + UINameConst::RoomFinish);
    if (closeCB) closeCB();
    return nullptr;
  }
  // Stored only after OpenWindow has returned, so code that runs during opening cannot count on
  // CloseCB.
  window->CloseCB = std::move(closeCB);
  return window;
}

void UIRoomDecorFinishController::PrivateAwake() { AddClickListenerWithSound(kClose, [this] { OnCloseClicked(); }); }

void UIRoomDecorFinishController::OnOpenWindow(const WindowArgs& args) {
  UIWindowController::OnOpenWindow(args);
  m_Closing = false;
  Quenlow::AudioManager::PlaySound("Sfx_home_finish");
  engine::GameObject* point = NodeViews::Node(gameObject(), kPersonPoint);
  if (!point) {
    CommonUtils::LogWarning(std::string("UIRoomDecorFinishController: missing ") + kPersonPoint);
    return;
  }
  // The hero is created once and reused by later openings. A failed load leaves the flag false, so
  // the next opening tries again.
  if (!m_HeroMade) {
    auto prefab = QuenlowSDK::Asset::ResourcesManager::Instance()->LoadResource<engine::Prefab>(kHeroPath);
    if (!prefab) {
      CommonUtils::LogWarning(std::string("UIRoomDecorFinishController: cannot load ") + kHeroPath);
      return;
    }
    if (engine::Instantiate(prefab, point->transform(), false)) m_HeroMade = true;
  }
  // Runs on each opening, so a reused hero claps again.
  if (point->transform()->childCount() > 0)
    if (auto animator = point->transform()->GetChild(0)->gameObject()->GetComponent<engine::Animator>())
      animator->Play("HandClap");
}

void UIRoomDecorFinishController::OnCloseClicked() {
  HapticService::Vibrate();
  if (m_Closing) return;
  m_Closing = true;
  // Taking the callback out of CloseCB leaves it empty, so a later opening cannot run an old one;
  // m_Closing keeps a second tap from closing twice.
  CloseWindowWithinUIMgr(true, [cb = std::exchange(CloseCB, nullptr)] {
    if (cb) cb();
  });
}

bool UIRoomDecorFinishController::OnBack() {
  OnCloseClicked();
  return true;
}
