// What the offer sub-system needs of an offer window: the row it shows and the opener's close handler.
#pragma once
#include <functional>
#include <memory>

#include "monetisation/BundleDiscountJson.h"

class IBundleWindow {
 public:
  virtual ~IBundleWindow() = default;
  // Run once when the window closes, then cleared.
  std::function<void()> CloseHandler;
  virtual void SetBundleData(std::shared_ptr<BundleDiscountJson> bundle) = 0;
};

// The in-level window holds the in-level offer behind its gift button; a bought offer clears it with none.
class IInGameBundleHolder {
 public:
  virtual ~IInGameBundleHolder() = default;
  virtual void SetInGameBundle(std::shared_ptr<BundleDiscountJson> bundle) = 0;
};
