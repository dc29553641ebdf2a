// The endless shop window: the current list's items taken in order, the cycle's countdown and a preview of the
// next list's rewards.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/routines/Routine.h"
#include "engine/ui/Text.h"
#include "framework/core/UINameConst.h"
#include "framework/utils/ResData.h"
#include "ui/UIWindow.h"
#include "ui/shop/EndlessShopUIItem.h"
#include "ui/shop/ShopWindowHosts.h"

class UIEndlessPurchaseShopController : public UIWindow, public IEndlessShopWindowHost {
 public:
  static inline const std::string Path = UINameConst::UIEndlessShop;
  static constexpr float kItemPitch = 448.0f;  // one cell and its gap
  static constexpr const char* kContent = "Root/NextRewardMiddleGroup/Viewport/Content";

  void UpdateCurState();
  void UpdateCountDownTime();
  void OnReward(GiftBuyType buyType) override;
  void OnTaken(bool finished) override;
  void OnBuyWithGold(int32_t cost) override;
  void OnCloseClicked();
  engine::Behaviour* RoutineHost() override { return this; }
  // One entry per reward item, diamonds first, then boosters, then timed items, then the rest.
  static std::vector<ResData> SumEndlessShopRewards(const std::vector<ResData>& rewards);
  static int32_t ConvertID2Pri(int32_t id);
  static void FillNextItem(const ResData& reward, engine::GameObject* cell);
  void DoResurrection(int32_t cost);
  // Once a second until a rewarded video of the shop's placement can play; then the cells and the list are
  // refreshed.
  void RefreshState();

  const std::vector<std::unique_ptr<EndlessShopUIItem>>& Items() const { return m_CurItems; }
  bool Busy() const { return m_Busy; }

 protected:
  void PrivateAwake() override;
  void OnOpenWindow(const WindowArgs& args) override;
  void OnCloseWindow(bool destroy) override;
  void LateUpdate() override;
  using UIWindow::OnOpenWindow;

 private:
  // Writes the time left; false (closing the window) once the cycle is over.
  bool WriteCountDown();
  engine::Routine CountDown();
  engine::Routine NextList();
  engine::Routine RefreshWhenRVCanPlay();
  // The list's clip mask, scrolling and position for the current item, moved over `duration` seconds.
  void PlaceList(float duration);
  void ReleaseItems();

  std::vector<std::unique_ptr<EndlessShopUIItem>> m_CurItems;
  engine::Ref<engine::Text> m_TimeLabel;
  bool m_CountingDown = false;
  // A take runs from the tap until the next list is built; taps meanwhile do nothing.
  bool m_Busy = false;
  bool m_MaskShown = false;
};
