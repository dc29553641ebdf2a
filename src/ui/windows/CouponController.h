// The coupon gift window: a title, a description and the items of the gift. It grants nothing.
#pragma once
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "ui/UIWindow.h"

class CouponController : public UIWindow {
 public:
  static inline const std::string ItemAsset = "Prefabs/UI/Common/CouponGiftbagReward";

  // Items as item id -> count, shown in the order given.
  void SetData(std::vector<std::pair<int32_t, int32_t>> items, std::string title, std::string desc);
  void OnClickButton();

  engine::Ref<engine::Text> TitleText;
  engine::Ref<engine::Text> DescText;
  engine::Ref<engine::Transform> ContentNode;
  engine::Ref<engine::Button> Button;
  std::string TitleStr;
  std::string DescStr;
  std::vector<std::pair<int32_t, int32_t>> Items;

 protected:
  void PrivateAwake() override;
  void OnOpenWindow(const WindowArgs& args) override;
  using UIWindow::OnOpenWindow;

 private:
  bool closing_ = false;
};
