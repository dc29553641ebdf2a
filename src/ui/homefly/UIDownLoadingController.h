// "Home/UIDownLoading": whether room files wait to be downloaded, the button that starts the room queue, and
// its progress, refreshed every second while it runs. Closing the window leaves the download running.
#pragma once
#include <memory>

#include "engine/routines/Routine.h"
#include "ui/UIWindow.h"

namespace engine {
class Slider;
class Text;
}  // namespace engine

class UIDownLoadingController : public UIWindow {
 public:
  static constexpr const char* kSlider = "Root/Middle/LoadSlider";
  static constexpr const char* kProgressText = "Root/Middle/LoadSlider/ProgressText";
  static constexpr const char* kDownload = "Root/Middle/DownLoadButton";
  static constexpr const char* kClose = "Root/CloseButton";
  static constexpr const char* kPerson = "Root/Middle/Person";
  // True from opening to closing.
  static inline bool IsShow = false;

  void UpdateDownloadState();
  void OnDownloadClicked();
  void OnCloseClicked();

 protected:
  void PrivateAwake() override;
  void OnOpenWindow(const WindowArgs& objs) override;
  void OnCloseWindow(bool destroy) override;
  void OnDestroy() override;
  using UIWindow::OnOpenWindow;

 private:
  engine::Routine RefreshLater();

  engine::Ref<engine::GameObject> m_LoadingProgress;
  engine::Ref<engine::GameObject> m_DownloadBtn;
  engine::Ref<engine::Slider> slider_;
  engine::Ref<engine::Text> progressText_;
  bool refreshing_ = false;
};
