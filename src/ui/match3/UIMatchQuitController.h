// The window behind the in-level quit button: back to the level, or quit home with the attempt recorded.
#pragma once
#include <functional>
#include <memory>

#include "ui/UIWindow.h"

namespace MatchGame {
class MatchLevelInfo;
struct MatchLevelClose;
}

class UIMatchQuitController : public UIWindow {
 public:
  static constexpr const char* PauseHolder = "UIMatchQuit";
  // The attempt's analytics record (`LevelData`) and what the board holds now, wired to the level's outcome.
  // Unset or empty, no record is sent.
  static inline std::function<MatchGame::MatchLevelInfo*()> LevelData;
  static inline std::function<MatchGame::MatchLevelClose()> LevelClose;

  void OnCloseClicked();
  void OnQuitClicked();

 protected:
  // The back key: the key closes the window and the level plays on.
  bool OnBack() override { OnCloseClicked(); return true; }
  void OnOpenWindow(const WindowArgs& args) override;
  using UIWindow::OnOpenWindow;
  void OnCloseWindow(bool destroy) override;
  void PrivateAwake() override;

 private:
  bool m_Paused = false;
  bool m_Leaving = false;
};
