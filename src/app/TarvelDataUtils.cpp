// Back to login and quitting.
#include "app/TarvelDataUtils.h"

#include <memory>

#include "app/SceneFsm.h"
#include "engine/core/Application.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/routines/TweenShortcuts.h"
#include "home/RoomManager.h"
#include "triplematch/TMatchModel.h"
#include "ui/CameraManager.h"
#include "services/NotificationManager.h"
#include "ui/windows/NoticeController.h"
#include "ui/UIManager.h"

// Runs an action after a tween, leads the player from home or a level back home through the
// loading scene, and asks before quitting. The methods keep no state of their own: the scene
// machine, the window manager and the notice window do the work.
ENGINE_REGISTER_COMPONENT(TarvelDataUtils);

void TarvelDataUtils::TransformDelayWork(engine::Transform* transform, float delayTime, std::function<void()> action) {
  // A null transform drops the action; it is not run at once.
  if (!transform) return;
  engine::tween::DOScale(transform, 1.0f, delayTime)->OnComplete([action] {
    if (action) action();
  });
}

void TarvelDataUtils::BackToLogin() {
  auto* fsm = SceneFsm::mInstance.get();
  if (!fsm) return;
  SceneType now = fsm->GetCurrSceneType();
  // A call from another scene, such as Loading, changes nothing.
  if (now != SceneType::Home && now != SceneType::MatchGame && now != SceneType::TMLobby && now != SceneType::TMGame)
    return;
  // The loading scene leads home: the home mode's screen set-up comes back first, and the rooms' resource
  // ids are repaired before the home reads them.
  if (now == SceneType::TMLobby || now == SceneType::TMGame) TMatchModel::Instance()->SetOrientationLandspaceResolution();
  RoomManager::Instance()->CheckExistRoomRes();
  // Saving comes first, since the removal works on the saved windows.
  UIManager::Instance()->SaveExistWindows();
  UIManager::Instance()->RemoveSavedWindows();
  // Loading is the scene entered; Home travels along as its parameter.
  fsm->ChangeScene(SceneType::Loading, FsmObjs{SceneType::Home});
  if (engine::Camera* camera = Framework::CameraManager::MainCamera())
    camera->transform()->SetPosition(engine::Vector3(0, 0, 0));
}

void TarvelDataUtils::OpenQuitGame(std::function<void()> cancelAction) {
  auto notice = std::make_shared<NoticeUIData>();
  notice->DescString = "&key.UI_quit_game_tips_text";
  notice->OKButtonText = "&key.UI_button_yes";
  notice->CancelButtonText = "&key.UI_button_no";
  notice->HasCancelButton = true;
  // The local notifications are pushed before the quit, while the game still runs.
  notice->OKCallback = [] {
    NotificationManager::Instance()->PushLocalNotifications();
    engine::Application::Quit(0);
  };
  // The wrapper lets a caller pass no action, as the "OpenQuitWindow" tool does with nullptr.
  notice->CancelCallback = [cancelAction] {
    if (cancelAction) cancelAction();
  };
  CommonUtils::OpenCommonConfirmWindow(notice);
}
