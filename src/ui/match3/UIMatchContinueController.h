// The window that offers five more steps (and extra specials) when a level runs out of steps, for diamonds or
// for videos, and walks a short ladder of last-chance screens before the level counts as lost.
#pragma once
#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "engine/assets/Sprite.h"
#include "engine/media/Animator.h"
#include "match3/BlockType.h"
#include "analytics/QLBI.h"
#include "ui/UIWindow.h"

enum class ClosePopupFuncType : int32_t { Target = 0, Ad = 1 };

struct CloseFunc {
  ClosePopupFuncType type;
  std::function<void()> func;
};

class UIMatchContinueController : public UIWindow {
 public:
  // The attempt's flag "already continued by video", kept by the level's outcome; unset, no video continue is
  // remembered.
  static inline std::function<bool()> HasUseAd2Resurrection;
  static inline std::function<void()> UseAdResurrection;

  void OnCloseClicked();
  void OnContinueClicked();
  void OnSingleAdClicked();
  void OnMultipleAdClicked();
  void OnDisCountAdClicked();

  void FillCloseFunc();
  void AddCloseFunc(ClosePopupFuncType type, std::function<void()> func);
  void OnTipTarget();
  void OnTurn2AdTry();
  void PauseClose(float seconds);
  void OnFlashChange();
  void CheckFree(const std::string& placement);
  // Binds the video availability monitor of `placement` to the button at `path`.
  void WatchMonitor(const char* path, const std::string& placement);
  void CloseAddSteps();
  void FillCommonData(GameEventExtras& extras) const;
  static std::shared_ptr<engine::Sprite> GetExtraIcon(BlockType bt);

  // Read by tests and the ladder.
  int32_t CurCoinCost() const { return m_CurCoinCost; }
  const std::vector<int32_t>& ExtraGifts() const { return m_ExtraGifts; }
  int32_t CloseTip() const { return m_CloseTip; }
  bool CanClose() const { return m_CanClose; }
  std::vector<ClosePopupFuncType> QueuedSteps() const;

 protected:
  // The back key: the key declines the continue, as the close button does.
  bool OnBack() override { OnCloseClicked(); return true; }
  void OnOpenWindow(const WindowArgs& args) override;
  using UIWindow::OnOpenWindow;
  void OnCloseWindow(bool destroy) override;
  void PrivateAwake() override;
  void OnAppearAnimFinished() override;

 private:
  engine::Routine OnGameClose();
  engine::Routine ReopenClose(float seconds);
  engine::Routine RecheckFree(std::string placement);
  // The layout the video offer swaps in at the "Change" event.
  void ApplySingleLayout();
  void ApplySeriesLayout();
  void ShowCouponPrices(int32_t adIndex, bool used);
  void WriteCost();
  bool HasVideoContinue() const { return HasUseAd2Resurrection && HasUseAd2Resurrection(); }
  engine::GameObject* Go() const { return gameObject(); }

  int32_t m_CurResurrectionCount = 0;
  std::vector<int32_t> m_ExtraGifts;
  std::deque<CloseFunc> m_CloseQueue;
  bool m_CanClose = true;
  int32_t m_CurCoinCost = 0;
  engine::Ref<engine::Animator> m_FlashAni;
  std::function<void()> m_FlashChangeCB;
  engine::Ref<engine::Animator> m_CouponAni;
  int32_t m_CloseTip = 0;
  int32_t m_WatchedCount = 0;
  // A continue (buy or video) is under way: further taps on the offers are ignored.
  bool m_InProgress = false;
  uint32_t m_PauseSerial = 0;
};
