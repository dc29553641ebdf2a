// A window of flying text lines; the game does not show it (Popup does nothing), its own steps stay available.
#pragma once
#include <string>

#include "engine/routines/Routine.h"
#include "ui/UIWindow.h"

class UIPublicTextFlyController : public UIWindowController {
 public:
  static constexpr float _lateCloseTime = 5.0f;
  static constexpr int32_t _maxMsgCount = 10;
  static void Popup(const std::string&) {}
  // Adds one line from the hidden template and (re)starts the late close.
  void ShowMessage(const std::string& message);
  int32_t ShownCount() const { return _curCount; }

 protected:
  void PrivateAwake() override;

 private:
  engine::Routine LateClose();
  engine::Ref<engine::GameObject> _goTemplate;
  engine::Coroutine _coLateClose;
  int32_t _curCount = 0;
};
