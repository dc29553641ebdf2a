// The pause popup of a running triple-match level: the player id and resource version, music and sound
// switches, resume, and quitting through the interrupt popup.
#pragma once
#include <string>

#include "engine/ui/Selectable.h"
#include "ui/UIWindow.h"

class UITMatchLevelPauseController : public UIWindowController {
 public:
  static inline const std::string Path = "TMatch/UITMatchMain/UITMatchLevelPause";
  static UITMatchLevelPauseController* Open();

  void Close();
  void OnMusic();
  void OnSound();
  void OnQuit();
  // The back key resumes the level.
  bool OnBack() override;
  bool bound() const { return bound_; }

  engine::Ref<engine::Button> m_closeBtn, m_closeBtn2, m_musicBtn, m_soundBtn, m_restartBtn, m_quitBtn;
  engine::Ref<engine::GameObject> m_musicOn, m_musicOff, m_soundOn, m_soundOff;
  engine::Ref<engine::GameObject> m_levelDesc, m_versionText, m_userIdText;

 protected:
  void PrivateAwake() override;
  void OnOpenWindow(const WindowArgs& args) override;
  void OnAppearAnimFinished() override;
  using UIWindowController::OnOpenWindow;

 private:
  void SetButtons(bool interactable);
  bool bound_ = false;
};
