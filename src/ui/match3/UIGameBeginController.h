// The window before a match-3 level: level number and difficulty, the win streak or the goals, the three
// pre-level items; Play spends a life, hands the choice to the board and enters the level.
#pragma once
#include <functional>
#include <memory>
#include <vector>

#include "economy/ResourceId.h"
#include "framework/core/EventDispatcher.h"
#include "framework/core/EventMgr.h"
#include "ui/UIWindow.h"
#include "ui/match3/PreItemWrapper.h"

class UIGameBeginController : public UIWindow {
 public:
  static constexpr float BubbleSeconds = 3.0f;
  // Told when the window has closed with the player staying where it opened (closed, not played).
  static inline std::function<void()> ClosedAtHome;

  const std::vector<std::unique_ptr<PreItemWrapper>>& ItemWrappers() const { return m_ItemWrappers; }
  bool IsClickPlay() const { return isClickPlay; }

  void OnPlayClicked();
  void OnCloseClicked();
  void OnWinChallengeHelpClicked();
  void OnHardLabelClicked();
  void OnBuyItemClicked(ResourceId item);
  // A guide's tap on an item means to have it on the board: one already chosen stays chosen.
  void GuideButtonClick(const std::string& path);

 protected:
  void PrivateAwake() override;
  void OnOpenWindow(const WindowArgs& args) override;
  void OnCloseWindow(bool destroy) override;
  bool OnBack() override;
  using UIWindow::OnOpenWindow;
  void LateUpdate() override;

 private:
  void StopListening();
  void UnlockItems();
  void ShowDifficulty(int32_t levelType);
  void ShowWinChallenge(int32_t level);
  void ShowGoals();
  void OnResourceChanged(Framework::BaseEvent& evt);
  void OnBuySucceed();
  void HandOverWinChallengeItems();
  void HandOverCollectTargets();
  static void EnterLevel();
  engine::Routine HideBubbleLater();

  std::vector<std::unique_ptr<PreItemWrapper>> m_ItemWrappers;
  std::vector<engine::Ref<engine::GameObject>> m_GoalRows;
  bool m_BubbleShowed = false;
  bool isClickPlay = false;
  bool m_Listening = false;
  Framework::EventListener m_ResourceListener;
};
