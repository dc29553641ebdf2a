// App-level helpers.
#include "app/Global.h"

#include <cctype>
#include <string_view>

#include "app/ConfigurationController.h"
#include "config/tables/MainDataConfigManager.h"
#include "engine/core/Transform.h"
#include "engine/ui/Text.h"
#include "sdk/asset/AssetUtils.h"
#include "services/LocalizationManager.h"
#include "engine/platform/UrlOpener.h"
#include "engine/ui/Screen.h"
#include "framework/utils/CommonUtilsLog.h"
#include "sdk/util/DebugUtil.h"
#include "ui/UIManager.h"
#include "ui/windows/UIPublicTextFlyController.h"
#include "ui/windows/UIWaitingController.h"

namespace {
// Static helpers that keep no changing state and pass their work to the window manager,
// localisation, the design tables and the platform's link opener. The waiting window is found
// again by its path, so hiding it needs no handle from the call that showed it. Both store links
// go through OpenWebLink, which opens nothing unless CheckWebLink accepts the address.
const std::string kWaiting = "Home/UIWaiting";
}

void Global::ShowUIWaiting(float timeout, std::function<void()> onTimeout) {
  UIWaitingController::Popup(timeout, std::move(onTimeout));
}

void Global::HideUIWaiting() {
  // With no waiting window open this does nothing, so a caller may hide without having shown one.
  if (auto* window = UIManager::Instance()->GetOpenedWindowByPath(kWaiting)) window->CloseWindowWithinUIMgr();
}

bool Global::IsUIWaiting() { return UIManager::Instance()->GetOpenedWindowByPath(kWaiting) != nullptr; }

void Global::LogError(const std::string& content, std::initializer_list<std::string> args) {
  std::string line = content;
  for (const auto& arg : args) line += ", " + arg;
  CommonUtils::LogError("异常：" + line, true);
}

std::string Global::GetSignResName(const std::string& typeStr) {
  if (typeStr == "prize") return "ui_public_pic_prize_bg";
  if (typeStr == "new") return "ui_public_pic_new_bg";
  return {};
}

void Global::ShowHint(const std::string& text) { UIPublicTextFlyController::Popup(text); }

void Global::SetLocal(engine::GameObject* obj) {
  if (!obj) return;
  auto* loc = LocalizationManager::Instance();
  // The text on show is itself the key, so a second call looks up the already localised text.
  for (auto& text : obj->GetComponentsInChildren<engine::Text>(true))
    text->SetText(loc->GetLocalizedString(QuenlowSDK::Asset::AssetUtils::Trim(text->text())));
}

bool Global::IsPadScreen() {
  int32_t w = engine::Screen::width();
  // The width test comes first to keep a zero width out of the division. A 1536 by 2048 screen
  // gives 1.33 and counts as a pad; 1080 by 1920 gives 1.78 and does not.
  return w > 0 && static_cast<float>(engine::Screen::height()) / static_cast<float>(w) < 1.6f;
}

engine::GameObject* Global::GetParObjByPlatform(engine::GameObject* uiObj, const std::string& objNamePad,
                                                const std::string& objName) {
  if (!uiObj) return nullptr;
  auto* pad = uiObj->transform()->Find(objNamePad);
  auto* normal = uiObj->transform()->Find(objName);
  bool isPad = IsPadScreen();
  if (pad) pad->gameObject()->SetActive(isPad);
  if (normal) normal->gameObject()->SetActive(!isPad);
  // When the child for this screen is missing the answer is null, though the other child has been
  // hidden.
  auto* active = isPad ? pad : normal;
  return active ? active->gameObject() : nullptr;
}

void Global::FitIphoneXTransform(engine::Transform* transform) {
  if (!transform) return;
  // The offset is relative to the current position, so calls add up: y 0 becomes -50, then -100.
  transform->SetLocalPosition(transform->localPosition() - IphoneXoffset);
}

void Global::OpenAppStoreFromUpdate() { OpenWebLink(ConfigurationController::Instance()->UPDATE_URL, "UPDATE_URL"); }

void Global::OpenAppStore() {
  const auto* global = Quenlow::MainDataConfigManager::Instance()->GlobalConfig();
  // Without a global config the link is empty, which CheckWebLink refuses.
  OpenWebLink(global ? global->gpstore_url : std::string(), "gpstore_url");
}

bool Global::CheckWebLink(const std::string& url, const std::string& what) {
  auto startsWith = [&](std::string_view prefix) {
    if (url.size() <= prefix.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i)
      if (std::tolower(static_cast<unsigned char>(url[i])) != prefix[i]) return false;
    return true;
  };
  if (startsWith("http://") || startsWith("https://")) return true;
  // The text itself stays out of the log: only its size says what was there.
  QuenlowSDK::DebugUtil::LogError("{0}: not an http(s) link ({1} bytes); nothing is opened", what, url.size());
  return false;
}

bool Global::OpenWebLink(const std::string& url, const std::string& what) {
  return CheckWebLink(url, what) && engine::UrlOpener::OpenURL(url);
}
