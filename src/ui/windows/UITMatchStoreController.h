// The triple-match store, as far as the counters open it: the window opens with no content of its own.
#pragma once
#include <memory>

#include "ui/UIWindow.h"

class UITMatchStoreBaseData : public UIWindowData {
 public:
  bool onlyPopUp = false;
};

class UITMatchStoreController : public UIWindow {
 public:
  static UITMatchStoreController* Open(std::shared_ptr<UITMatchStoreBaseData> data);

 protected:
  void PrivateAwake() override {}
};
