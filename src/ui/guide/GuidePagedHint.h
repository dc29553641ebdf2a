// A guide hint window with a fixed number of pages: opening starts the page sequence of the guide base.
#pragma once
#include <cstdint>

#include "ui/widgets/UICustomeGuideBase.h"

template <int32_t Pages>
class GuidePagedHint : public UICustomeGuideBase {
 public:
  static constexpr int32_t PageCount = Pages;

 protected:
  void PrivateAwake() override {}
  void OnOpenWindow(const WindowArgs& args) override {
    UICustomeGuideBase::OnOpenWindow(args);
    DoInGameHint(Pages);
  }
  using UICustomeGuideBase::OnOpenWindow;
};
