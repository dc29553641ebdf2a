// Message boxes opened one frame later, the lack-of-resource box with the handlers registered per resource, and
// the rate-us and like-us links.
#pragma once
#include <cstdint>
#include <functional>
#include <unordered_map>

#include "framework/core/Manager.h"
#include "ui/windows/UIMsgBoxController.h"

class UIInterface : public Framework::Singleton<UIInterface> {
 public:
  static constexpr int32_t kDiamond = 101;
  using LackHandler = std::function<void(std::function<void()> cb)>;

  // A second handler for the same resource is refused with an error line.
  void RegResLack(int32_t rid, LackHandler response);
  void ShowLackResMsgBox(int32_t resId, std::function<void()> cb);
  void ShowMsgBox(const UIMsgBoxController::PopupInfo& popupInfo);
  void ShowMsgBoxWithTexture(const UIMsgBoxController::PopupInfo& popupInfo);
  // The rate-us prompt of the rate-us model, whatever `auto` is, with no close callback.
  void ShowRateUsUI(bool);
  void ShowLikeUsUI(bool) {}
  // The like-us page of the global design table: in the social network's app when it is installed, else in
  // the browser. The link must be an http(s) address, or nothing opens.
  void _OpenFacebookFanpage();
  // The native rating view with the store link of the global design table and the localised texts.
  void RateUsIOS();

 private:
  std::unordered_map<int32_t, LackHandler> m_ResLackReg;
};
