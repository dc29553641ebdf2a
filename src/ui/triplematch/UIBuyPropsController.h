// The popup that sells one booster for the mode's coins: a bundle of the global row's buy count for that
// many times the price; short of coins it opens the shop over itself.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "config/tables/GameConfigManager.h"
#include "ui/UIWindow.h"

struct UITMatchBuyPropsData : UIWindowData {
  Quenlow::Config::Game::ItemConfig inItem;
  uint32_t failReason = 0;
};

class UIBuyPropsController : public UIWindowController {
 public:
  static inline const std::string Path = "TMatch/UITMatchMain/UIBuyProps";
  static UIBuyPropsController* Open(const UITMatchBuyPropsData& data, std::function<void()> cbClose);
  void Init(const UITMatchBuyPropsData& data, std::function<void()> cbClose);
  void OnBuyClick();
  void Close();
  // The back key closes it as its close button does, so the opener redraws.
  bool OnBack() override;

  UITMatchBuyPropsData m_data;
  std::function<void()> m_cbCloseCb;
  bool m_isShowAd = false;

 protected:
  void PrivateAwake() override;
  void OnOpenWindow(const WindowArgs& args) override;
  using UIWindowController::OnOpenWindow;
};
