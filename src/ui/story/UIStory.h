// The story window's view binding: the children of "Story/UIStory" by their fixed paths, the three buttons on
// empty handlers and the clean-up of their listeners. The controller gives the parts their roles.
#pragma once
#include <string>

#include "engine/core/GameObject.h"
#include "engine/routines/Tween.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "ui/UIWindow.h"

class UIStory : public UIWindow {
 public:
  // Paths below "Root/BottomGroup/DialogGroup".
  static constexpr const char* kDialogGroup = "Root/BottomGroup/DialogGroup";

 protected:
  void OnOpenWindow(const WindowArgs& objs) override;
  using UIWindow::OnOpenWindow;
  void OnCloseWindow(bool destroy) override;
  void OnReloadWindow() override { OnResume(); }
  void PrivateAwake() override;
  void OnDestroy() override;

  virtual void Initialize();
  virtual void SkipButtonClicked() {}
  virtual void MaskButtonClicked() {}
  virtual void ContinueButtonClicked() {}
  virtual void Show(const WindowArgs&) {}
  virtual void OnResume() {}
  virtual void Hide() {}
  virtual void CleanUp();

  // The window's delayed actions: one waiting call at a time.
  void Delay(float seconds, engine::TweenCallback action);
  void StopDelayedActions();

  engine::GameObject* Child(const std::string& path) const;
  engine::RectTransform* Rect(const std::string& path) const;
  template <typename T>
  T* Part(const std::string& path) const {
    engine::GameObject* go = Child(path);
    return go ? go->GetComponent<T>().get() : nullptr;
  }

  engine::Ref<engine::GameObject> _dialogTransform, _movieTransform;
  engine::Ref<engine::Image> _dialogBgImage, _topMaskImage, _bottomMaskImage;
  engine::Ref<engine::RectTransform> _topCover, _bottomCover, _topOriginal, _topTarget, _bottomOriginal, _bottomTarget;
  engine::Ref<engine::Button> _skipButton, _maskButton, _continueButton;
  // [0] left, [1] right.
  engine::Ref<engine::RectTransform> _portrait[2], _portraitOriginal[2], _portraitTarget[2];
  engine::Ref<engine::Transform> _imgPortrait[2];
  engine::Ref<engine::Image> _dialogBox[2], _dialogPointer[2], _goNextTip[2], _imgName[2];
  engine::Ref<engine::Text> _textDialog[2], _txtName[2];
  engine::Ref<engine::GameObject> _name[2];

 private:
  engine::TweenPtr delayed_;
};
