// Item notice.
#include "ui/windows/Notice4Controller.h"

#include "engine/ui/Selectable.h"
#include "framework/utils/CommonUtilsTween.h"
#include "ui/home/UIMainGroupController.h"

namespace {
// Shows one item with its count and runs a callback when the player accepts. PrivateAwake collects
// the elements and binds the buttons, SetData stores the values and has ReloadUi write them, and
// OK runs the callback before taking the same closing path as the close button. An element that is
// not found stays null and is skipped.
template <typename T>
engine::Ref<T> Part(UIWindow& w, const char* path) {
  auto* go = w.FindObj(path);
  return go ? go->GetComponent<T>() : nullptr;
}
}  // namespace

void Notice4Controller::PrivateAwake() {
  if (auto* close = FindObj("Notice4/close")) {
    CloseButton = engine::Ref<engine::GameObject>(close);
    // Hidden from the start, and nothing in this class shows it again, which leaves OK as the
    // visible way out.
    close->SetActive(false);
  }
  if (auto* ok = FindObj("Notice4/Button")) OKButton = engine::Ref<engine::GameObject>(ok);
  TitleText = Part<engine::Text>(*this, "Notice4/Title");
  NumText = Part<engine::Text>(*this, "Notice4/TextNumber");
  IconImage = Part<engine::Image>(*this, "Notice4/coin");
  BindEvent("Notice4/Button", [this] { OnClickOKButton(); });
  BindEvent("Notice4/close", [this] { OnClickCloseButton(); });
}

void Notice4Controller::SetData(std::shared_ptr<engine::Sprite> icon, int32_t count, std::string title,
                                std::function<void()> ok, int32_t itemId) {
  ImageSprite = std::move(icon);
  ItemNum = count;
  TitleString = std::move(title);
  // An empty function does not clear a callback set by an earlier call.
  if (ok) OKCallback = std::move(ok);
  ItemID = itemId;
  ReloadUi();
}

void Notice4Controller::ReloadUi() {
  if (TitleText) TitleText->SetText(TitleString);
  if (NumText) NumText->SetText("X" + std::to_string(ItemNum));
  if (!IconImage) return;
  // Without a sprite the image keeps the one it has, and is still set to its native size.
  if (ImageSprite) IconImage->SetSprite(ImageSprite);
  IconImage->SetNativeSize();
}

void Notice4Controller::OnClickOKButton() {
  // Disabled first, so that another tap during the closing tween cannot run the callback twice.
  if (OKButton)
    if (auto button = OKButton->GetComponent<engine::Button>()) button->SetInteractable(false);
  if (OKCallback) OKCallback();
  OnClickCloseButton();
}

void Notice4Controller::OnClickCloseButton() {
  engine::Ref<Notice4Controller> self(this);
  auto* panel = FindObj("Notice4");
  // With no panel to animate, the window closes at once.
  if (!panel) {
    CloseWindowWithinUIMgr(true);
    return;
  }
  CommonUtils::TweenClose(panel->transform(), [self] {
    if (auto* me = self.get()) me->CloseWindowWithinUIMgr(true);
  });
}

void Notice4Controller::OnOpenWindow(const WindowArgs&) {
  if (auto* panel = FindObj("Notice4")) CommonUtils::TweenOpen(panel->transform(), false);
}

// The home screen that the notice covered comes back (a no-op inside a match-3 level).
void Notice4Controller::OnCloseWindow(bool) {
  if (UIMainGroupController::Instance) UIMainGroupController::TryAnimShow(false, true);
}

ENGINE_REGISTER_COMPONENT(Notice4Controller, UIWindow);
