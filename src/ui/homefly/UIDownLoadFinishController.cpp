// The room-downloaded window, and where the room updater's notice opens it.
#include "ui/homefly/UIDownLoadFinishController.h"

#include <memory>

#include "engine/core/Application.h"
#include "engine/core/ComponentRegistry.h"
#include "framework/core/UINameConst.h"
#include "framework/scene/EnterWorldParm.h"
#include "framework/scene/SceneNavigator.h"
#include "framework/utils/CommonUtilsLog.h"
#include "home/resources/ResourceUpdateSubSystem.h"
#include "services/HapticService.h"
#include "ui/UIManager.h"
#include "ui/home/UIMainGroupController.h"
#include "ui/homefly/UIDownLoadingController.h"

// Announces a downloaded room and offers to go there. OnNewestRoomDownloaded decides whether the
// window may appear and gives it the room id, which OnOKClicked passes to the scene navigator
// after closing.
ENGINE_REGISTER_COMPONENT(UIDownLoadFinishController, UIWindow);

void UIDownLoadFinishController::PrivateAwake() {
  // Each handler gives its own tick, with no click sound.
  AddClickListener(kOk, [this] { OnOKClicked(); });
  AddClickListener(kClose, [this] { OnCloseClicked(); });
}

void UIDownLoadFinishController::OnOKClicked() {
  HapticService::Vibrate();
  // Copied before the close, so the callback does not need the window to exist any more.
  const int32_t room = m_Room;
  CloseWindowWithinUIMgr(true, [room] {
    auto parm = std::make_shared<EnterWorldParm>();
    parm->DestRoomID = room;
    Framework::SceneNavigator::BeforeEnterWorld(parm, true);
  });
}

void UIDownLoadFinishController::OnCloseClicked() {
  HapticService::Vibrate();
  CloseWindowWithinUIMgr(true);
}

void UIDownLoadFinishController::OnNewestRoomDownloaded(int32_t room_id) {
  // The notice can arrive while there is no UI manager, so that is checked before Instance is
  // asked for.
  if (!Framework::Manager<UIManager>::HasInstance()) return;
  auto* ui = UIManager::Instance();
  if (UIDownLoadingController::IsShow) {
    ui->CloseWindow(UINameConst::UIDownLoading, false);
  } else {
    auto* home = UIMainGroupController::Instance.get();
    // With no downloading window to replace, the notice is dropped unless the home scene is
    // current and its buttons show, so it does not break into other screens.
    if (Framework::SceneNavigator::CurrentScene() != SceneType::Home || !home || !home->IsBtnsShowed()) return;
  }
  auto* window = dynamic_cast<UIDownLoadFinishController*>(ui->OpenWindow(UINameConst::UIDownLoadFinish));
  if (!window) {
    CommonUtils::LogWarning("UIDownLoadFinishController: cannot open " + UINameConst::UIDownLoadFinish);
    return;
  }
  // Set after opening, so until this line m_Room holds -1 or the id of an earlier notice.
  window->SetRoom(room_id);
}
