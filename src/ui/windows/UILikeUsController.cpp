// Like-us window.
#include "ui/windows/UILikeUsController.h"

#include "config/tables/MainDataConfigManager.h"
#include "engine/ui/Text.h"
#include "framework/core/ConstDefine.h"
#include "home/CommonUtilsStory.h"
#include "services/HapticService.h"
#include "services/SocialSubSystem.h"
#include "ui/UIManager.h"
#include "ui/home/UIMainGroupController.h"
#include "ui/home/decoration/UIDecorationMainController.h"
#include "ui/windows/UIWaitingController.h"

// Opening the window places the character, reports the opening to the social sub-system, fills in
// the bonus and hides the main group, which closing shows again. The like button opens the social
// page and starts a coroutine that keeps the waiting window up for two seconds, then closes both
// windows and reports the like in the close callback. From that press on, liking_ blocks the close
// and later buttons, the back key and a second like, so the coroutine is left to end the window.
void UILikeUsController::PrivateAwake() {
  AddClickListenerWithSound("Root/CloseButton", [this] { OnClose(); });
  AddClickListenerWithSound("Root/LaterButton", [this] { OnLater(); });
  if (auto* like = FindObj("Root/LikeUsButton")) {
    if (auto button = like->GetComponentInChildren<engine::Button>(true)) AddClickListenerWithSound(button.get(), [this] { OnLikeUs(); });
  }
}

void UILikeUsController::OnOpenWindow(const WindowArgs& args) {
  UIWindow::OnOpenWindow(args);
  // A character is created only under an empty parent, so opening the same object again does not
  // add a second one.
  if (auto* person = FindObj("Root/Middle/Person"); person && person->transform()->childCount() == 0)
    CommonUtils::CreateSpineNpcAt(person->transform(), ConstDefine::AnnieID, "idle", false, this);
  SocialSubSystem::Instance()->OnLikeUsOpened();
  // Without a global config the bonus reads "0".
  const auto* global = Quenlow::MainDataConfigManager::Instance()->GlobalConfig();
  if (auto* count = FindObj("Root/Middle/Bubble/TextCount"))
    if (auto text = count->GetComponent<engine::Text>()) text->SetText(std::to_string(global ? global->LikeUsBonusDiamond : 0));
  auto& deco = UIDecorationMainController::Instance;
  if (deco && UIManager::Instance()->GetOpenedWindowByPath("Home/UIDecorationMain") &&
      deco->Status() == UIDecorationMainController::DecoStatus::Decorating)
    deco->CancelSelect();
  UIMainGroupController::AnimHide(false);
}

void UILikeUsController::OnClose() {
  if (liking_) return;
  HapticService::Vibrate();
  CloseWindowWithinUIMgr(true);
}

bool UILikeUsController::OnBack() {
  OnClose();
  // True is returned even when liking_ made OnClose do nothing.
  return true;
}

void UILikeUsController::OnLikeUs() {
  if (liking_) return;
  liking_ = true;
  HapticService::Vibrate();
  SocialSubSystem::Instance()->OpenLikeUsPage();
  StartCoroutine(PopSendUnlimitEnegry());
}

engine::Routine UILikeUsController::PopSendUnlimitEnegry() {
  WaitingManager::Instance()->OpenWindow(2.0f);
  // Counted in real time, so a slowed or stopped game clock does not stretch the wait.
  co_await engine::WaitForSecondsRealtime{2.0f};
  WaitingManager::Instance()->CloseWindow();
  CloseWindowWithinUIMgr(true, [] { SocialSubSystem::Instance()->LikedUs(); });
}

void UILikeUsController::OnCloseWindow(bool) {
  if (UIMainGroupController::Instance) UIMainGroupController::TryAnimShow(false, true);
}

ENGINE_REGISTER_COMPONENT(UILikeUsController, UIWindow);
