// The quit confirmation of a triple-match level: what quitting costs, stay or quit; a quit during a win-streak
// challenge warns once first.
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "triplematch/TMatchSettlementModel.h"
#include "ui/UIWindow.h"

struct UITMatchLevelInterruptControllerParam : UIWindowData {
  std::function<void(bool)> handleClick;  // false: stayed; true: confirmed the quit
};

class UISettlementInterruptController : public UIWindowController {
 public:
  static inline const std::string Path = "TMatch/UITMatchMain/UISettlementInterrupt";
  static constexpr float kTwoRowHeight = 975.0f;
  // Null, doing nothing, while one is open.
  static UISettlementInterruptController* Open(std::shared_ptr<UIWindowData> data);

  void OnCloseClick();
  void OnQuitClick();
  bool CheckWinStreak();
  void ShowWinStreak(int32_t level, int32_t maxLevel);
  void Close();
  void AddLoseItem();
  // The back key stays in the level.
  bool OnBack() override;

  std::shared_ptr<UITMatchLevelInterruptControllerParam> m_param;
  std::vector<TMatchRewardItemData> m_loseItemDatas;
  std::vector<engine::Ref<engine::GameObject>> m_loseItems;
  engine::Ref<engine::GameObject> m_otherGroup, m_winStreakTip, m_insideGroup;
  std::vector<std::string> checkedList;

 protected:
  void PrivateAwake() override;
  void OnOpenWindow(const std::shared_ptr<UIWindowData>& data) override;
  using UIWindowController::OnOpenWindow;
};
