// The touch mask: swallows taps during short operations; requests nest and the last release closes it.
#pragma once
#include <cstdint>
#include <vector>

#include "ui/UIWindow.h"

class UITouchMaskController : public UIWindow {
 public:
  static void ShowMask(int32_t limit = 20);
  static void HideMask();
  // A release asked for by the player's taps on the mask.
  static void HideMask(UITouchMaskController* mask);
  static UITouchMaskController* sUI();
  static size_t OutstandingRequests();

  int32_t m_ClickCount = 0;
  int32_t m_MaxClick = 5;

 protected:
  // The back key does nothing while the mask holds input while a window animates.
  bool OnBack() override { return true; }
  void PrivateAwake() override;

 private:
  void OnMaskClicked();
};
