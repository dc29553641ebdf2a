// Tip bubble.
#include "ui/windows/UITipBoxController.h"

#include "engine/core/Input.h"
#include "engine/ui/RectTransformUtility.h"
#include "framework/utils/CommonUtilsScreen.h"
#include "ui/UIManager.h"
#include "framework/core/UINameConst.h"

// Passes a message and a close callback through untyped window arguments, then puts the bubble at
// the pointer. ShowTipMsg can afterwards change the text and move the open bubble beside a node. A
// press outside the body closes the window, and the closing hook runs the callback.
void UITipBoxController::Show(const std::string& message, std::function<void()> closeCallback) {
  UIManager::Instance()->OpenHomeWindow(UINameConst::UITipBox, WindowArgs{message, std::move(closeCallback)});
}

void UITipBoxController::PrivateAwake() {
  if (auto* t = FindObj("Input")) Back = engine::Ref<engine::GameObject>(t);
  if (auto* t = FindObj("Input/Image")) TextBack = engine::Ref<engine::GameObject>(t);
  if (auto* t = FindObj("Input/Image/Text2")) MsgText = t->GetComponent<engine::Text>();
}

void UITipBoxController::OnOpenWindow(const WindowArgs& args) {
  if (Back) {
    auto* parent = dynamic_cast<engine::RectTransform*>(transform());
    engine::Vector3 pointer = engine::Input::mousePosition();
    // The pointer is in screen pixels while the bubble is placed in the window's own space, so it
    // is converted first.
    engine::Vector2 local = CommonUtils::ScreenToCanvasPos(parent, engine::Vector2(pointer.x, pointer.y));
    Back->transform()->SetLocalPosition(engine::Vector3(local.x, local.y, 0));
  }
  // The cast needs the exact stored type: an argument held as const char* would not match
  // std::string and the text would stay as it was.
  if (!args.empty())
    if (auto* text = std::any_cast<std::string>(&args[0]); text && MsgText) MsgText->SetText(*text);
  if (args.size() >= 2)
    if (auto* cb = std::any_cast<std::function<void()>>(&args[1])) _closeCallback = *cb;
}

void UITipBoxController::ShowTipMsg(const std::string& message, engine::Transform* node, float x, float y) {
  if (MsgText) MsgText->SetText(message);
  if (Back) PlaceBubble(Back->transform(), node, x, y);
}

void UITipBoxController::PlaceBubble(engine::Transform* bubble, engine::Transform* node, float x, float y) {
  if (!bubble || !node) return;
  engine::Transform* former = bubble->parent();
  bubble->SetLocalScale(engine::Vector3(0, 0, 0));
  // Under the node, (x, y) counts from the node; the second reparenting keeps the world place.
  // With an unscaled, unrotated node at (100, 50), an offset of (20, 0) ends at world (120, 50).
  bubble->SetParent(node, true);
  bubble->SetLocalPosition(engine::Vector3(x, y, 0));
  bubble->SetLocalScale(engine::Vector3(1, 1, 1));
  bubble->SetParent(former, true);
  // Keeping the world transform recomputes the local scale when the two parents are scaled
  // differently, so it is set to one again.
  bubble->SetLocalScale(engine::Vector3(1, 1, 1));
}

void UITipBoxController::OnPointerDown(engine::PointerEventData& eventData) {
  auto* body = TextBack ? dynamic_cast<engine::RectTransform*>(TextBack->transform()) : nullptr;
  if (body && engine::RectTransformUtility::RectangleContainsScreenPoint(body, eventData.position)) return;
  CloseWindowWithinUIMgr(true);
}

void UITipBoxController::OnCloseWindow(bool) {
  if (_closeCallback) _closeCallback();
}

ENGINE_REGISTER_COMPONENT(UITipBoxController, UIWindow);
