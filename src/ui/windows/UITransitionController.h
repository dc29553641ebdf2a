// The scene transition: covers a scene change and closes once asked to and, when told to wait, once the new scene is built.
#pragma once
#include <functional>
#include <string>

#include "framework/core/EventDispatcher.h"
#include "ui/UIWindow.h"

class UITransitionController : public UIWindowController {
 public:
  static UITransitionController* CurInstance();
  static void Show(std::function<void()> start, const std::string& path = {}, bool waitPrepared = false);
  void TryClose(std::function<void()> end);

  bool Prepared() const { return m_Prepared; }
  bool Closed() const { return m_Closed; }

 protected:
  // The back key does nothing while a scene change is under way.
  bool OnBack() override { return true; }
  void PrivateAwake() override;
  void OnOpenWindow(const WindowArgs& args) override;
  void OnCloseWindow(bool destroy) override;
  using UIWindowController::OnOpenWindow;

 private:
  void Play();
  void CheckEnd();
  engine::Routine StartNextFrame();
  engine::Routine CloseNextFrame();

  engine::Ref<engine::Animator> m_Ani;
  bool m_Closed = false;
  std::function<void()> m_EndCB;
  std::function<void()> m_StartCB;
  bool m_Prepared = true;
  bool closing_ = false;
  float t = 0.0f;
  Framework::EventListener preparedListener_;
};
