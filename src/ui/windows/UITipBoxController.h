// The tip bubble: shown at the touch point or beside a node, closed by a press outside its body.
#pragma once
#include <functional>
#include <string>

#include "engine/ui/EventSystem.h"
#include "engine/ui/Text.h"
#include "ui/UIWindow.h"

class UITipBoxController : public UIWindow, public engine::IPointerDownHandler {
 public:
  static void Show(const std::string& message, std::function<void()> closeCallback = nullptr);
  void ShowTipMsg(const std::string& message, engine::Transform* node, float x, float y = 0);
  void OnPointerDown(engine::PointerEventData& eventData) override;
  // Puts a bubble at (x, y) in the node's space and back under its own parent, keeping that place.
  static void PlaceBubble(engine::Transform* bubble, engine::Transform* node, float x, float y);

  engine::Ref<engine::Text> MsgText;
  engine::Ref<engine::GameObject> TextBack;
  engine::Ref<engine::GameObject> Back;

 protected:
  void PrivateAwake() override;
  void OnOpenWindow(const WindowArgs& args) override;
  void OnCloseWindow(bool destroy) override;
  using UIWindow::OnOpenWindow;

 private:
  std::function<void()> _closeCallback;
};
