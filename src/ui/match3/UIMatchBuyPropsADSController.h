// The video buy window of one booster or pre-level item: one item for watching a rewarded video.
#pragma once
#include <cstdint>
#include <functional>
#include <optional>

#include "monetisation/AdDataConfigManager.h"
#include "framework/utils/ResData.h"
#include "ui/UIWindow.h"
#include "ui/match3/UIMatchBuyPropsController.h"

// Offers one reward for a watched video and reports the outcome once through a callback. Show
// opens the window and passes its data to SetData, which looks up the video's config and reward.
// Closing reports false; a completed video broadcasts the buy event, closes the window and reports
// true, while a failed one leaves it open.
class UIMatchBuyPropsADSController : public UIWindow {
 public:
  static inline const std::string Path = "Match/UIMatchBuyPropsADS";
  static UIMatchBuyPropsADSController* Show(int32_t rv_id, std::function<void(bool)> close_cb, bool with_limit);
  void SetData(int32_t rv_id, std::function<void(bool)> close_cb, bool with_limit);

  void OnCloseClicked();
  void OnWatchClicked();

 protected:
  void PrivateAwake() override;
  void OnOpenWindow(const WindowArgs& args) override;
  void OnCloseWindow(bool destroy) override;
  using UIWindow::OnOpenWindow;

 private:
  // Empty when the id has no config; m_Reward is then empty too.
  std::optional<Quenlow::RvAdDataJson> m_RVConfig;
  // Emptied by whichever way out comes first, so it is called at most once for each SetData.
  std::function<void(bool)> m_CB;
  std::optional<ResData> m_Reward;
  bool m_WithLimit = true;
  int32_t m_RVId = 0;
  BuyPropsInputHold m_Hold;
};
