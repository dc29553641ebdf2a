// Binding results.
#include "app/SaveProgressController.h"

#include <memory>

#include "app/ClientMgr.h"
#include "sdk/account/AccountManager.h"
#include "sdk/util/DebugUtil.h"
#include "ui/NoticeController.h"
#include "ui/UIWaitingController.h"

void SaveProgressController::SendLoginEvent() { QuenlowSDK::DebugUtil::Log("attribution event social_login {0}", "{}"); }

void SaveProgressController::OnBindResult(bool success, const std::function<void()>& init_cb, const char* failEvent,
                                          const char* failText) {
  WaitingManager::Instance()->CloseWindow();
  if (success) {
    if (init_cb) init_cb();
    SendLoginEvent();
    ClientMgr::Instance()->BeforeEnterWorld(std::make_shared<EnterWorldParm>(), true);
    return;
  }
  QuenlowSDK::DebugUtil::Log("outside analytics event {0}: {1}", failEvent,
                             QuenlowSDK::Account::AccountManager::Instance()->LastErrorMessage);
  auto notice = std::make_shared<NoticeUIData>();
  notice->TitleText = "UI_panel_small_title_notice_text";
  notice->DescString = failText;
  CommonUtils::OpenCommonConfirmWindow(notice);
}

void SaveProgressController::OnBindFacebookResult(bool success, std::function<void()> init_cb) {
  OnBindResult(success, init_cb, "FaceBook_Bind_Fail", "&key.UI_fb_accesstoken_ru_pwchange_text");
}

void SaveProgressController::OnBindAppleResult(bool success, std::function<void()> init_cb) {
  OnBindResult(success, init_cb, "Apple_Bind_Fail", "&key.UI_Apple_accesstoken_ru_pwchange_text");
}
