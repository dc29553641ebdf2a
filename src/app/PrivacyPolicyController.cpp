// Privacy window.
#include "app/PrivacyPolicyController.h"

#include "app/ConfigurationController.h"
#include "app/Global.h"
#include "engine/core/ComponentRegistry.h"
#include "framework/core/EventDispatcher.h"
#include "services/AudioManager.h"
#include "services/HapticService.h"
#include "sdk/util/DebugUtil.h"
#include "services/LocalizationManager.h"
#include "ui/windows/NoticeController.h"

// Connects the two buttons of the window to their handlers. Agreeing dispatches PRIVACY_ACCEPTED
// and then closes the window; reading the policy leaves it open and either opens the web link or
// shows a notice in its place. OnOpenWindow only turns off the default open and close sounds, so
// what the player hears comes from the click handlers.
void PrivacyPolicyController::PrivateAwake() {
  AddClickListener("PrivacyPolicy/UI/AgreeButton", [this] { OnClickButton(); });
  BindEvent("PrivacyPolicy/UI/BtnPrivacyPolicy", [this] { OnBtnPrivacy(); }, false);
}

void PrivacyPolicyController::OnOpenWindow(const WindowArgs&) {
  isPlayDefaultOpenAudio = false;
  isPlayDefaultCloseAudio = false;
}

void PrivacyPolicyController::OnClickButton() {
  HapticService::Vibrate();
  Quenlow::AudioManager::PlaySound("Click_common_1");
  // The event goes out before the close is requested and carries nothing but its name.
  Framework::EventDispatcher::Instance()->DispatchEvent(std::make_shared<Framework::BaseEvent>("PRIVACY_ACCEPTED"));
  CloseWindowWithinUIMgr(true);
}

void PrivacyPolicyController::OnBtnPrivacy() {
  Quenlow::AudioManager::PlaySound("Click_common_1");
  // A true result ends the handler here, so the notice is built only when no link was opened.
  if (Global::OpenWebLink(ConfigurationController::Instance()->PrivacyPolicyURL, "PrivacyPolicyURL")) return;
  // Without a link to open the button still answers the tap.
  auto notice = std::make_shared<NoticeUIData>();
  notice->DescString = LocalizationManager::Instance()->GetLocalizedString("UI_privacy_policy_unavailable");
  CommonUtils::OpenCommonConfirmWindow(notice);
}

ENGINE_REGISTER_COMPONENT(PrivacyPolicyController, UIWindow);
