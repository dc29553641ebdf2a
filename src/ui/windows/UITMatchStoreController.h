// The triple-match store, as far as the counters open it; its content comes with the triple-match shop.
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
