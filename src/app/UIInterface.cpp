// Message boxes, the lack-of-resource box and the rate-us and like-us links.
#include "app/UIInterface.h"

#include "app/GamePauseManager.h"
#include "app/Global.h"
#include "config/tables/MainDataConfigManager.h"
#include "framework/core/CoroutineManager.h"
#include "framework/utils/CommonUtilsTween.h"
#include "monetisation/PurchaseSubSystem.h"
#include "sdk/platform/QuenlowNativeBridge.h"
#include "sdk/util/DebugUtil.h"
#include "services/LocalizationManager.h"
#include "services/RateUsModel.h"
#include "ui/home/UIMainGroupController.h"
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
  // Coins are sold in the shop, which says itself when it cannot open.
  if (resId == kDiamond) {
    PurchaseSubSystem::Instance()->OpenShopPanel(nullptr);
    return;
  }
  UIMsgBoxController::PopupInfo info;
  info.title = "&key.UI_HOME_LACKCOINS_Title";
  info.content = "&key.UI_HOME_LACKCOINS_Content";
  info.txtOk = "&key.UI_HOME_LACKCOINS_BUTTON_StartColoring";
  info.atlasName = "NormalAtlas";
  info.imgName = "ui_home_icon_coingroup";
  // OK runs `cb`; without one it starts a level from the home screen, where coins are won.
  info.onButtonOk = cb ? std::move(cb) : std::function<void()>([] {
    if (auto* home = UIMainGroupController::Instance.get()) home->PlayGame();
  });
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

void UIInterface::ShowRateUsUI(bool) { RateUsModel::Instance()->PopUpRateUs(nullptr); }

void UIInterface::_OpenFacebookFanpage() {
  const auto* global = Quenlow::MainDataConfigManager::Instance()->GlobalConfig();
  std::string link = global ? global->facebook_url : std::string();
  std::string pageId = global ? global->facebook_page_id : std::string();
  if (link.empty() || pageId.empty()) QuenlowSDK::DebugUtil::LogError("facebookURL or facebookPageId is null");
  if (QuenlowSDK::QuenlowNativeBridge::IsFacebookInstalled()) {
    QuenlowSDK::DebugUtil::Log("facebook is installed");
    // The app is handed the link as the browser would be: only an http(s) page.
    if (!Global::CheckWebLink(link, "facebook_url")) return;
    GamePauseManager::Instance()->RegisterPauseReason(GamePauseManager::LikeUs);
    QuenlowSDK::QuenlowNativeBridge::OpenFacebookAndroid(link, pageId);
    return;
  }
  QuenlowSDK::DebugUtil::Log("facebook is not installed");
  Global::OpenWebLink(link, "facebook_url");
}

void UIInterface::RateUsIOS() {
  const auto* global = Quenlow::MainDataConfigManager::Instance()->GlobalConfig();
  std::string link = global ? global->appstore_url : std::string();
  // The native view sends the player to the link: the same check as a link opened here.
  if (!Global::CheckWebLink(link, "appstore_url")) return;
  auto* texts = LocalizationManager::Instance();
  QuenlowSDK::QuenlowNativeBridge::ShowRateUsViewController(
      link, texts->GetLocalizedString("&key.UI_POPUP_RATEUS_Title"), texts->GetLocalizedString("&key.UI_POPUP_RATEUS_Content"),
      texts->GetLocalizedString("&key.UI_POPUP_RATEUS_BUTTON_Rating"),
      texts->GetLocalizedString("&key.UI_POPUP_RATEUS_BUTTON_Later"),
      texts->GetLocalizedString("&key.UI_POPUP_RATEUS_BUTTON_NoRating"), "GameRoot");
}
