// The shared confirmation notice: description, optional title, one large or two buttons, an optional close button.
#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/ui/Text.h"
#include "ui/UIWindow.h"

class NoticeUIData : public UIWindowData {
 public:
  std::string DescString;
  std::function<void()> OKCallback;
  std::optional<std::string> OKButtonText;
  bool HasCancelButton = false;
  std::function<void()> CancelCallback;
  std::optional<std::string> CancelButtonText;
  bool HasCloseButton = true;
  bool IsLockSystemBack = false;
  bool IsHighSortingOrder = false;
  std::string TitleText;
};

class NoticeController : public UIWindow {
 public:
  // Read by the loading screen: the system back key is locked while set.
  static bool IsLockSystemBack();

  void SetData(std::shared_ptr<NoticeUIData> data);
  void ReloadUi();
  void OnClickOKButton();
  void OnBigOKClicked() { OnClickOKButton(); }
  void OnClickCancelButton() { OnClickCloseButton(); }
  void OnClickCloseButton();
  const std::shared_ptr<NoticeUIData>& Data() const { return Data_; }

  engine::Ref<engine::GameObject> CloseButton, CancelButton, OKButton, BigOKButton;
  engine::Ref<engine::Text> DescText, CancelButtonText, OKButtonText, BigOKText, TitleLabel;

 protected:
  void PrivateAwake() override;
  void OnOpenWindow(const WindowArgs& args) override;
  bool OnBack() override;
  void OnCloseWindow(bool destroy) override;
  void OnDestroy() override;
  using UIWindow::OnOpenWindow;

 private:
  std::shared_ptr<NoticeUIData> Data_;
};

namespace CommonUtils {
// Opens the notice with its table layer and hands it the record; null when it cannot be opened.
NoticeController* OpenCommonConfirmWindow(std::shared_ptr<NoticeUIData> data);
// The notice that what the player asked for cannot open because a shipped file does not read; `onOk` runs
// when it is answered (OK or closed). Null when it cannot be opened.
NoticeController* OpenUnreadableDataNotice(std::function<void()> onOk = nullptr);
}
