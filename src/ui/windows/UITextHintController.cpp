// Text hint.
#include "ui/windows/UITextHintController.h"

#include "engine/media/SendMessage.h"
#include "framework/core/SubSystem.h"
#include "ui/UIManager.h"
#include "framework/core/UINameConst.h"

namespace {
// Keeps one flag, shared by all hints, that makes ShowTip drop a request while a hint is up.
// PrivateAwake raises it; closing, destruction and the singleton reset lower it. The animation's
// end closes the hint and so makes room for the next.
bool& Shown() {
  static bool shown = false;
  // Static initialisation registers the reset just once; the comma expression supplies a bool to
  // store.
  static bool hooked = (Framework::detail::RegisterSingletonReset([] { Shown() = false; }), true);
  (void)hooked;
  return shown;
}
}  // namespace

bool UITextHintController::IsShown() { return Shown(); }

void UITextHintController::ShowTip(const std::string& text) {
  if (Shown()) return;
  auto* hint = dynamic_cast<UITextHintController*>(UIManager::Instance()->OpenWindow(UINameConst::UITextHint));
  if (!hint) return;
  if (hint->m_Text) hint->m_Text->SetText(text);
  hint->PlayAni("Normal");
}

void UITextHintController::PrivateAwake() {
  auto* t = FindObj("Text");
  if (t) m_Text = t->GetComponent<engine::Text>();
  Shown() = true;
}

void UITextHintController::OnCloseWindow(bool) { Shown() = false; }
void UITextHintController::OnDestroy() { Shown() = false; }

void UITextHintController::OnAppearEnd() { CloseWindowWithinUIMgr(true); }

ENGINE_REGISTER_COMPONENT(UITextHintController, UIWindow);
ENGINE_MESSAGE_RECEIVER(UITextHintController, OnAppearEnd);
