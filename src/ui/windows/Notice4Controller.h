// The item notice: a title, an item icon, an "X"-prefixed count and one button.
#pragma once
#include <functional>
#include <memory>
#include <string>

#include "engine/assets/Sprite.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "ui/UIWindow.h"

// Keeps the values last given to SetData beside the elements they are written to, so ReloadUi can
// refresh the notice without arguments. Both buttons close it, but only OK runs OKCallback.
class Notice4Controller : public UIWindow {
 public:
  void SetData(std::shared_ptr<engine::Sprite> icon, int32_t count, std::string title, std::function<void()> ok,
               int32_t itemId);
  void ReloadUi();
  void OnClickOKButton();
  void OnClickCloseButton();

  engine::Ref<engine::GameObject> CloseButton, OKButton;
  engine::Ref<engine::Text> TitleText, NumText;
  engine::Ref<engine::Image> IconImage;
  std::shared_ptr<engine::Sprite> ImageSprite;
  // May stay empty, in which case OK just closes the notice.
  std::function<void()> OKCallback;
  int32_t ItemNum = 0;
  std::string TitleString;
  int32_t ItemID = 0;

 protected:
  void PrivateAwake() override;
  void OnOpenWindow(const WindowArgs& args) override;
  using UIWindow::OnOpenWindow;
  void OnCloseWindow(bool destroy) override;
};
