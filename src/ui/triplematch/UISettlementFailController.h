// The loss popup of a triple-match level: try again for a ticket (with the level-start boosts to pick) or go
// back to the lobby.
#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "ui/UIWindow.h"

struct UITMatchFailData : UIWindowData {
  uint32_t failReason = 0;
};

class UISettlementFailController : public UIWindowController {
 public:
  static inline const std::string Path = "TMatch/UITMatchMain/UISettlementFail";
  // Null, doing nothing, while one is open.
  static UISettlementFailController* Open(uint32_t failReason);

  void TryAgainOnClick();
  void OnCloseClick();
  // The back key goes back to the lobby, as the close button does.
  bool OnBack() override;

  engine::Ref<engine::GameObject> m_normalLiveIcon, m_infiniteIcon;
  std::shared_ptr<UITMatchFailData> m_data;

 protected:
  void PrivateAwake() override;
  void OnOpenWindow(const std::shared_ptr<UIWindowData>& data) override;
  void OnCloseWindow(bool destroy) override;
  void OnDestroy() override;
  using UIWindowController::OnOpenWindow;

 private:
  void initBoost();
  void SendBi();
  uint32_t Reason() const { return m_data ? m_data->failReason : 0; }
  bool leaving_ = false;
};
