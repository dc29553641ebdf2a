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
  // Every text under `obj`, inactive ones too, becomes the localised text of its trimmed text as a key.
  static void SetLocal(engine::GameObject* obj);
  // Tablet-shaped: height / width below 1.6.
  static bool IsPadScreen();
  static engine::GameObject* GetParObjByPlatform(engine::GameObject* uiObj, const std::string& objNamePad,
                                                 const std::string& objName);
  static bool IsQiLiuHai() { return false; }
  static void FitIphoneXTransform(engine::Transform* transform);
  // The update link of the build settings / the store link of the global design table.
  static void OpenAppStoreFromUpdate();
  static void OpenAppStore();
  // Opens a link that comes from data (design tables, build settings) only when it is an http or https
  // address, so data cannot make the device run another handler (intent, file, javascript links); anything
  // else is refused with one error line naming `what`. False when refused.
  static bool OpenWebLink(const std::string& url, const std::string& what);
  // The check alone, for a link handed to a native view instead of opened here.
  static bool CheckWebLink(const std::string& url, const std::string& what);
};
