// The window after a declined continue: the targets reached, pre-level items for a retry, the lost win streak,
// and the ways out: retry the level on this board, or go home.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "economy/ResourceId.h"
#include "engine/core/Behaviour.h"
#include "framework/core/EventDispatcher.h"
#include "framework/core/EventMgr.h"
#include "ui/UIWindow.h"

// One pre-level item button as this window drives it.
class IDefeatItemButton {
 public:
  virtual ~IDefeatItemButton() = default;
  virtual ResourceId Item() const = 0;
  // Records the selection for the next attempt and hands the selected items to the board.
  virtual void Save() = 0;
  // The wallet's count of the item changed: a counted item becomes selected for the next attempt (a locked item
  // and one in its infinite-use time stay as they are).
  virtual void OnCountChanged() = 0;
  // Shows the count, lock and selection again after a purchase.
  virtual void Refresh() = 0;
};

// The win-streak widget under the bottom group, as this window drives it.
class IDefeatWinStreakPart {
 public:
  virtual ~IDefeatWinStreakPart() = default;
  virtual void SetOldWinChallenge(int32_t level) = 0;
  virtual void Update2Current() = 0;
};

class UIMatchDefeatController : public UIWindow {
 public:
  static constexpr const char* PauseHolder = "UIMatchDefeat";
  static constexpr const char* WinChallengeItemPath = "Prefabs/UI/Home/WinChallengeItem";

  // Where the item buttons are created: the lead points this at the pre-level item button class
  // (`PreItemWrapper`). Unset, the buttons stay as the prefab draws them and no item can be picked here.
  static inline std::function<std::unique_ptr<IDefeatItemButton>(ResourceId item, engine::GameObject* go,
                                                                 std::function<void(ResourceId)> buy_cb)>
      CreateItemWrapper;
  // Where the win-streak widget is attached to the created template; unset, the template shows alone.
  static inline std::function<std::unique_ptr<IDefeatWinStreakPart>(engine::GameObject* item)> CreateWinStreakPart;

  void SetOldWinChallenge(int32_t level);
  void OnBuySucceed();
  void OnResourceChanged(Framework::BaseEvent& event);
  void OnBuyItemClicked(ResourceId item);
  void OnRetryClicked();
  void OnCloseClicked();
  void CheckForBottomDecor();

  const std::vector<std::unique_ptr<IDefeatItemButton>>& ItemWrappers() const { return m_ItemWrappers; }
  IDefeatWinStreakPart* WCPart() const { return m_WCPart.get(); }
  // The streak handed over by the continue window, -1 before.
  int32_t OldWinChallenge() const { return m_OldWinChallenge; }

 protected:
  // The back key: the key goes home, as the close button does.
  bool OnBack() override { OnCloseClicked(); return true; }
  void OnOpenWindow(const WindowArgs& args) override;
  using UIWindow::OnOpenWindow;
  void OnCloseWindow(bool destroy) override;
  void PrivateAwake() override;
  void OnAppearAnimFinished() override;

 private:
  void RemoveListeners();

  std::vector<std::unique_ptr<IDefeatItemButton>> m_ItemWrappers;
  std::unique_ptr<IDefeatWinStreakPart> m_WCPart;
  Framework::EventListener m_OnResourceChanged;
  Framework::EventMgr::Handle m_OnBuy = 0, m_OnBuyAD = 0;
  int32_t m_OldWinChallenge = -1;
  bool m_Listening = false;
  bool m_Paused = false;
  // A retry or the way home is under way: further taps are ignored.
  bool m_Leaving = false;
};
