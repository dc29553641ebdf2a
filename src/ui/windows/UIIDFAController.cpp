// Tracking-permission window.
#include "ui/windows/UIIDFAController.h"

#include <stdexcept>

#include "engine/ui/Text.h"
#include "framework/utils/CommonUtilsLog.h"
#include "framework/utils/CommonUtilsTime.h"
#include "monetisation/AdSubSystem.h"
#include "sdk/platform/QuenlowNativeBridge.h"
#include "sdk/util/DebugUtil.h"
#include "storage/StorageManager.h"
#include "storage/records/StorageMain.h"
#include "ui/UIManager.h"
#include "ui/home/UIMainGroupController.h"
#include "ui/home/decoration/UIDecorationMainController.h"

namespace {
// Opening the window shows the reward for allowing tracking, and the continue button takes one of
// two routes by the status code: 0 raises the system request, answered in OnATTAccepted or
// OnATTRefused, and 2 sends the player to the system settings, with the status read again on the
// resume. Agreement ends in GiveATTReward, which closes the window from the reward's callback; a
// refusal or an unchanged setting closes it directly. The main group is hidden on opening and
// shown again on closing, except while the player is decorating.
bool Decorating() {
  auto& deco = UIDecorationMainController::Instance;
  return deco && UIManager::Instance()->GetOpenedWindowByPath("Home/UIDecorationMain") &&
         deco->Status() == UIDecorationMainController::DecoStatus::Decorating;
}
}  // namespace

void UIIDFAController::PrivateAwake() {
  BindEvent("Root/UI/ButtonClose", [this] { OnCloseClick(); });
  BindEvent("Root/UI/ButtonGroup/ButtonNotThisTime", [this] { OnCloseClick(); });
  BindEvent("Root/UI/ButtonGroup/ButtonContinue", [this] { OnRequestIDFA(); });
}

void UIIDFAController::OnOpenWindow(const WindowArgs& args) {
  UIWindow::OnOpenWindow(args);
  if (auto* count = FindObj("Root/UI/Middle/TextCount"))
    if (auto text = count->GetComponent<engine::Text>())
      text->SetText("x" + std::to_string(AdSubSystem::Instance()->GetIDFAMainReward()));
  if (!Decorating()) UIMainGroupController::AnimHide(false);
}

void UIIDFAController::OnCloseClick() { CloseWindowWithinUIMgr(true); }

bool UIIDFAController::OnBack() {
  OnCloseClick();
  return true;
}

void UIIDFAController::OnRequestIDFA() {
  switch (QuenlowSDK::QuenlowNativeBridge::ATTStatus()) {
    case 2:
      QuenlowSDK::DebugUtil::Log("Request IDFA turn in setting");
      // Set before leaving the app, because OnApplicationPause ignores a resume that finds the
      // flag unset.
      m_UsePause = true;
      QuenlowSDK::QuenlowNativeBridge::OpenSettingIOS();
      break;
    case 0:
      QuenlowSDK::DebugUtil::Log("Request IDFA for first time");
      QuenlowSDK::QuenlowNativeBridge::RequestTrackingAuthorization(gameObject()->name);
      break;
    default:
      break;
  }
}

void UIIDFAController::OnApplicationPause(bool paused) {
  // Going to the settings arrives as paused = true and returns here with the flag kept; the paused
  // = false that follows goes on to the status check.
  if (paused || !m_UsePause) return;
  // Cleared before the check, so one trip to the settings is answered once.
  m_UsePause = false;
  if (QuenlowSDK::QuenlowNativeBridge::ATTStatus() == 3) {
    QuenlowSDK::DebugUtil::Log("Player Auth IDFA back from setting");
    GiveATTReward();
  } else {
    CloseWindowWithinUIMgr(true);
  }
}

void UIIDFAController::OnATTAccepted(const std::string& message) {
  QuenlowSDK::DebugUtil::Log("Player Auth IDFA by ATTAuth {0}", message);
  GiveATTReward();
}

void UIIDFAController::OnATTRefused(const std::string& message) {
  CommonUtils::LogError("User Refused ATT :" + message, false);
  CloseWindowWithinUIMgr(true);
}

void UIIDFAController::GiveATTReward() {
  // The reward callback holds a Ref instead of the bare pointer and tests it, so a window that is
  // gone by then is not touched.
  engine::Ref<UIIDFAController> self(this);
  AdSubSystem::Instance()->GiveATTReward([self] {
    if (self) self->CloseWindowWithinUIMgr(true);
  });
}

void UIIDFAController::OnCloseWindow(bool) {
  if (!Decorating() && UIMainGroupController::Instance) UIMainGroupController::TryAnimShow(false, true);
  using QuenlowSDK::Storage::StorageManager;
  // The popup time is stored only if the storage already exists and is initialised.
  if (StorageManager::HasInstance() && StorageManager::Instance()->Inited()) {
    try {
      StorageManager::Instance()->GetStorage<QuenlowSDK::Storage::StorageMain>()->SetLastIDFAPopupTime(
          CommonUtils::GetCurTime());
    } catch (const std::out_of_range&) {
    }
  }
}

ENGINE_REGISTER_COMPONENT(UIIDFAController, UIWindow);
