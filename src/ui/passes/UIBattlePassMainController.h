// A points pass's main window: the reward track in a table view, the bar that plays the points won since the
// last look level by level, the scroll to the row that needs the player, the golden offer, the time left and
// the reward bubbles. One template serves both passes; each pass's window adds its path and its tutorial.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/assets/Prefab.h"
#include "engine/routines/Routine.h"
#include "engine/routines/Sequence.h"
#include "engine/routines/Tween.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "framework/core/EventDispatcher.h"
#include "ui/passes/PassViews.h"
#include "ui/UIWindow.h"
#include "ui/widgets/table/TableView.h"

template <class Pass>
class UIPassMainWindow : public UIWindowController {
 public:
  using Model = typename Pass::Model;
  using Cell = typename Pass::Cell;
  using Rewards = BattlePass::Rewards;
  static constexpr const char* kCellAsset = Pass::kCellAsset;
  static constexpr float kTitleHeight = 178, kRowHeight = 355, kCyclicHeight = Pass::kCyclicHeight;

  // One bubble at a time: a second request while one shows only closes it.
  void ShowBubble(engine::Transform* target);
  void HideBubble();
  void SetScrollEnabled();

  void OnClickHelp();
  void OnClickClose();
  void OnCilckBuyGloden();
  bool OnBack() override;

  // The level-up test; sets `curShowLevel`.
  bool IsHasLevelUpAni();
  int32_t GetFirstShowIndex();
  void ShowAddAni(int32_t cur, float time);
  // Seconds the bar takes for one whole level when `levels` levels are to be animated.
  static float LevelTime(int32_t levels) { return levels <= 5 ? 1.0f : 5.0f / static_cast<float>(levels); }

  engine::Ref<engine::Button> helpButton, closeButton, buyButton;
  engine::Ref<engine::Slider> _slider;
  engine::Ref<engine::Text> sliderCountText, nextLevelText, timerText;
  engine::Ref<TableView> _tableView;
  engine::Ref<engine::GameObject> scrollView, scrollContent, upVfx, buyGroup, touchMask;
  std::shared_ptr<typename Pass::Record> _storage;
  std::vector<Rewards> rewardsList;
  engine::TweenPtr t, sliderTween;
  std::shared_ptr<engine::Prefab> tableViewItemObj;
  bool isShowingProAni = false;
  int32_t firstShowIndex = 0;
  bool needPlayScrollAni = false;
  GoldenPassScrollStatus _scrollStatus = GoldenPassScrollStatus::Enter;
  engine::Ref<Cell> enterSelectCell;
  int32_t curShowLevel = 0;
  float lastValue = 0.0f;
  float threshold = 0.5f;
  bool stopUpdate = false;
  engine::Ref<engine::Transform> showingBubble;
  engine::SequencePtr bubbleTween;

 protected:
  void PrivateAwake() override;
  void OnOpenWindow(const WindowArgs& args) override;
  using UIWindowController::OnOpenWindow;
  void Update() override;
  void OnDestroy() override;
  // The triple-match tutorial's targets: the bar and the cells' buttons.
  virtual void RegisterGuide() {}

 private:
  void InitItemCells();
  void RefreshUI();
  void ShowProgressAni();
  void RefreshProgress();
  void OnBuySuccess();
  void RefreshTableViewAndScroll();
  engine::Routine FinalScroll();
  void EndOpening();
  bool GuideShowing() const { return Pass::GuideShowing(); }
  void SetCount(int32_t value, int32_t target);
  const Rewards* RowOfLevel(int32_t level) const;

  Framework::EventListener buyListener, claimListener;
  uint64_t shownSeconds_ = UINT64_MAX;
};

class UIBattlePassMainController : public UIPassMainWindow<TMPassView> {
 public:
  static inline const std::string Path = "TMBattlePass/Prefabs/UIBattlePassMain";
  static UIBattlePassMainController* Open();

 protected:
  void OnOpenWindow(const WindowArgs& args) override;
  using UIPassMainWindow::OnOpenWindow;
  void RegisterGuide() override;
};

// The home-mode pass's main window, opened by the home screen's pass entrance.
class UIHVBattlePassMainController : public UIPassMainWindow<HVPassView> {
 public:
  static inline const std::string Path = "HVBattlePass/Prefabs/UIHVBattlePassMain";
  static UIHVBattlePassMainController* Open();
};
