// The window base of the offers: the offer row it shows and the opener's close handler.
#pragma once
#include <functional>
#include <memory>

#include "monetisation/BundleDiscountJson.h"
#include "ui/UIWindow.h"

// The in-level window holds the in-level offer behind its gift button; a bought offer clears it with none.
class IInGameBundleHolder {
 public:
  virtual ~IInGameBundleHolder() = default;
  virtual void SetInGameBundle(std::shared_ptr<BundleDiscountJson> bundle) = 0;
};

class UIBundleBase : public UIWindowController {
 public:
  // Run once when the window closes, then cleared.
  std::function<void()> CloseHandler;
  virtual void SetBundleData(std::shared_ptr<BundleDiscountJson> bundle) = 0;

 protected:
  void OnCloseWindow(bool destroy) override {
    UIWindowController::OnCloseWindow(destroy);
    auto handler = std::move(CloseHandler);
    CloseHandler = nullptr;
    if (handler) handler();
  }
};
