// The rewarded-video shop window: the day's current list of video items with its countdown, or, once the chain
// is finished, a preview of tomorrow's first list; each item is earned by one video, strictly in order.
#pragma once
#include <string>
#include <vector>

#include "engine/routines/Routine.h"
#include "engine/ui/Text.h"
#include "monetisation/ShopRows.h"
#include "ui/UIWindow.h"
#include "ui/shop/RVShopOneUIItem.h"
#include "ui/shop/ShopWindowHosts.h"

class UIRVShopController : public UIWindow, public IRVShopWindowHost {
 public:
  static constexpr float kItemStep = 448.0f;  // content height of one item

  void OnWatchRVShop(int32_t index) override;
  engine::Behaviour* RoutineHost() override { return this; }
  void OnCloseClicked();
  // Builds the view of the current state again (also after the last item of a list).
  void RefreshView();

  const std::vector<RVShopOneUIItem>& Items() const { return m_CurItems; }
  bool Busy() const { return m_Busy; }

 protected:
  void PrivateAwake() override;
  void OnOpenWindow(const WindowArgs& args) override;
  using UIWindow::OnOpenWindow;
  void OnCloseWindow(bool destroy) override;
  bool OnBack() override;

 private:
  void BuildInProgress();
  void BuildFinished();
  void UpdateCells(bool tween);
  void ShowPreview(engine::GameObject* group, const std::vector<RVShopItem>& items);
  void StartPolling();
  engine::Routine Countdown();
  engine::Routine Poll();
  engine::Routine AfterListFinished();
  engine::GameObject* Node(const std::string& path);
  void Show(const std::string& path, bool on);

  std::vector<RVShopOneUIItem> m_CurItems;
  engine::Ref<engine::Text> m_TimeLabel;
  bool m_Busy = false;
  bool m_Polling = false;
  bool m_CountdownRunning = false;
};
