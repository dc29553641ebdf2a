// Rate-us window.
#include "ui/windows/UIRateUsController.h"

#include <utility>

#include "framework/core/ConstDefine.h"
#include "home/CommonUtilsStory.h"
#include "home/Room.h"
#include "services/HapticService.h"
#include "services/RateUsModel.h"
#include "ui/home/UIMainGroupController.h"

// Wires three buttons to handlers that vibrate and close the window, two of them first telling
// RateUsModel which choice was made. Opening hides the main group and the closing hook asks for it
// back. The caller's resume action waits in UIcloseAction until the close and runs unless
// m_ShowOther was cleared.
void UIRateUsController::PrivateAwake() {
  ButtonLaterButton = FindObj("Root/RateUsButton");
  ButtonFirstButton = FindObj("Root/LikeUsButton");
  ButtonCloseButton = FindObj("Root/CloseButton");
  AddClickListenerWithSound("Root/RateUsButton", [this] { OnButtonLaterButtonClick(); });
  AddClickListenerWithSound("Root/LikeUsButton", [this] { OnButtonFirstButtonClick(); });
  AddClickListenerWithSound("Root/CloseButton", [this] { OnButtonCloseClick(); });
  if (auto* person = FindObj("Root/Middle/Person"))
    CommonUtils::CreateSpineNpcAt(person->transform(), ConstDefine::AnnieID, "idle", false, this);
}

void UIRateUsController::OnOpenWindow(const WindowArgs& args) {
  UIWindowController::OnOpenWindow(args);
  RateUsModel::Instance()->OnOpened();
  UIMainGroupController::AnimHide(false);
  Room::OutStatus();
}

void UIRateUsController::OnButtonFirstButtonClick() {
  HapticService::Vibrate();
  RateUsModel::Instance()->ChooseRate();
  CloseWindowWithinUIMgr(true);
}

void UIRateUsController::OnButtonLaterButtonClick() {
  HapticService::Vibrate();
  // The contact-us conversation takes over: the caller's checks do not resume under it.
  m_ShowOther = false;
  RateUsModel::Instance()->ChooseContact();
  // m_ShowOther has to be false by now, since OnCloseWindow reads it to decide whether the caller
  // resumes.
  CloseWindowWithinUIMgr(true);
}

void UIRateUsController::OnButtonCloseClick() {
  HapticService::Vibrate();
  CloseWindowWithinUIMgr(true);
}

bool UIRateUsController::OnBack() {
  OnButtonCloseClick();
  return true;
}

void UIRateUsController::OnCloseWindow(bool) {
  // Emptying the member before the call means a second close finds nothing to run, and an action
  // stored during the call is not wiped afterwards.
  auto onClose = std::exchange(UIcloseAction, nullptr);
  if (m_ShowOther && onClose) onClose();
  if (UIMainGroupController::Instance) UIMainGroupController::TryAnimShow(false, true);
  Room::WaitingStatus();
}

ENGINE_REGISTER_COMPONENT(UIRateUsController, UIWindow);
