// Message boxes opened one frame later, and the lack-of-resource box with the handlers registered per resource.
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
  void ShowLikeUsUI(bool) {}

 private:
  std::unordered_map<int32_t, LackHandler> m_ResLackReg;
};
