// App-level helpers: the waiting window, error lines, hints, screen-shape checks and the store links.
#pragma once
#include <functional>
#include <initializer_list>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/math/Vector3.h"

class Global {
 public:
  static inline const engine::Vector3 IphoneXoffset{0, 50, 0};

  static void ShowUIWaiting(float timeout, std::function<void()> onTimeout);
  static void HideUIWaiting();
  static bool IsUIWaiting();
  // "异常：" + content + ", " and each argument (", " alone for an empty one), as an error line.
  static void LogError(const std::string& content, std::initializer_list<std::string> args = {});
  static std::string GetSignResName(const std::string& typeStr);
  static void ShowHint(const std::string& text);
  // Tablet-shaped: height / width below 1.6.
  static bool IsPadScreen();
  static engine::GameObject* GetParObjByPlatform(engine::GameObject* uiObj, const std::string& objNamePad,
                                                 const std::string& objName);
  static bool IsQiLiuHai() { return false; }
  static void FitIphoneXTransform(engine::Transform* transform);
  // The system browser comes with the platform's URL opening: the link is logged until then.
  static void OpenAppStoreFromUpdate();
};
