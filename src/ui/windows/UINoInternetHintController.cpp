// No-connection hint.
#include "ui/windows/UINoInternetHintController.h"

#include "services/HapticService.h"
#include "engine/ui/Text.h"
#include "services/AudioManager.h"
#include "ui/UIManager.h"
#include "framework/core/UINameConst.h"

// Show opens the hint and writes the title and content into it. Both buttons end in CloseNote,
// which vibrates, plays the click sound and closes whichever window it is given.
void UINoInternetHintController::Show(const std::string& title, const std::string& content) {
  auto* hint = UIManager::Instance()->OpenWindow(UINameConst::UINoInternetHint);
  // If the window does not open, the texts are dropped and the caller is not told.
  if (!hint) return;
  auto set = [&](const char* path, const std::string& text) {
    // An empty text skips the lookup, so the label keeps the text it already has.
    auto* t = text.empty() ? nullptr : hint->FindObj(path);
    if (auto label = t ? t->GetComponent<engine::Text>() : nullptr) label->SetText(text);
  };
  set("Root/BgPopupCommonMedium/Text", title);
  set("Root/TextHint", content);
}

void UINoInternetHintController::CloseNote(UIWindow& window) {
  HapticService::Vibrate();
  Quenlow::AudioManager::PlaySound("Click_common_1");
  window.CloseWindowWithinUIMgr(true);
}

void UINoInternetHintController::PrivateAwake() {
  AddClickListener("Root/ButtonOk", [this] { CloseNote(*this); });
  AddClickListener("Root/BgPopupCommonMedium/ButtonClose", [this] { CloseNote(*this); });
}

ENGINE_REGISTER_COMPONENT(UINoInternetHintController, UIWindow);
