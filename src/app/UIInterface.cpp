// Message boxes and the lack-of-resource box.
#include "app/UIInterface.h"

#include "framework/core/CoroutineManager.h"
#include "framework/utils/CommonUtilsTween.h"
#include "sdk/util/DebugUtil.h"
#include "ui/windows/UIMsgBoxWithTextureController.h"

void UIInterface::RegResLack(int32_t rid, LackHandler response) {
  if (!m_ResLackReg.emplace(rid, std::move(response)).second)
    QuenlowSDK::DebugUtil::LogError("UIInterface.RegResLack: resource {0} already has a handler", rid);
}

void UIInterface::ShowLackResMsgBox(int32_t resId, std::function<void()> cb) {
  auto it = m_ResLackReg.find(resId);
  if (it != m_ResLackReg.end()) {
    it->second(std::move(cb));
    return;
  }
  if (resId == kDiamond) return;
  UIMsgBoxController::PopupInfo info;
  info.title = "&key.UI_HOME_LACKCOINS_Title";
  info.content = "&key.UI_HOME_LACKCOINS_Content";
  info.txtOk = "&key.UI_HOME_LACKCOINS_BUTTON_StartColoring";
  info.atlasName = "NormalAtlas";
  info.imgName = "ui_home_icon_coingroup";
  // Starting a level from the home screen comes with the home screen; until then OK only closes.
  info.onButtonOk = cb;
  ShowMsgBoxWithTexture(info);
}

void UIInterface::ShowMsgBox(const UIMsgBoxController::PopupInfo& popupInfo) {
  Framework::CoroutineManager::Instance()->StartCoroutine(
      CommonUtils::DelayWorkFrame(1, [popupInfo] { UIMsgBoxController::Popup(popupInfo); }));
}

void UIInterface::ShowMsgBoxWithTexture(const UIMsgBoxController::PopupInfo& popupInfo) {
  Framework::CoroutineManager::Instance()->StartCoroutine(
      CommonUtils::DelayWorkFrame(1, [popupInfo] { UIMsgBoxWithTextureController::Popup(popupInfo); }));
}
