// Privacy window.
#include "app/PrivacyPolicyController.h"

#include "app/ConfigurationController.h"
#include "engine/core/ComponentRegistry.h"
#include "framework/core/EventDispatcher.h"
#include "services/AudioManager.h"
#include "sdk/util/DebugUtil.h"

void PrivacyPolicyController::PrivateAwake() {
  BindEvent("PrivacyPolicy/UI/AgreeButton", [this] { OnClickButton(); }, false);
  BindEvent("PrivacyPolicy/UI/BtnPrivacyPolicy", [this] { OnBtnPrivacy(); }, false);
}

void PrivacyPolicyController::OnOpenWindow(const WindowArgs&) {
  isPlayDefaultOpenAudio = false;
  isPlayDefaultCloseAudio = false;
}

void PrivacyPolicyController::OnClickButton() {
  Quenlow::AudioManager::PlaySound("Click_common_1");
  Framework::EventDispatcher::Instance()->DispatchEvent(std::make_shared<Framework::BaseEvent>("PRIVACY_ACCEPTED"));
  CloseWindowWithinUIMgr(true);
}

// The system browser comes with the platform's URL opening; the request is logged until then.
void PrivacyPolicyController::OnBtnPrivacy() {
  Quenlow::AudioManager::PlaySound("Click_common_1");
  QuenlowSDK::DebugUtil::Log("open url {0}", ConfigurationController::Instance()->PrivacyPolicyURL);
}

ENGINE_REGISTER_COMPONENT(PrivacyPolicyController, UIWindow);
