// The window base of the offers: the offer row it shows and the opener's close handler.
#pragma once
#include <functional>
#include <memory>

#include "monetisation/IBundleWindow.h"
#include "ui/UIWindow.h"

class UIBundleBase : public UIWindowController, public IBundleWindow {
 protected:
  void OnCloseWindow(bool destroy) override {
    UIWindowController::OnCloseWindow(destroy);
    auto handler = std::move(CloseHandler);
    CloseHandler = nullptr;
    if (handler) handler();
  }
};
