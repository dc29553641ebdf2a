// The test store's panel: the product and its price with buy, decline and cancel; the back key cancels. It
// closes once the store has its answer.
#pragma once
#include "engine/ui/Text.h"
#include "ui/UIWindow.h"

class UITestStoreController : public UIPopWindowController {
 public:
  // Opens the panel over everything for the purchase that waits on the player.
  static void Present();
  bool OnBack() override;
  void Update() override;

 protected:
  void PrivateAwake() override;
  void OnOpenWindow(const WindowArgs& args) override;

 private:
  void Choose(int choice);
  void CloseWhenAnswered();

  engine::Ref<engine::Text> _txtProduct;
  engine::Ref<engine::Text> _txtPrice;
  bool closing_ = false;
};
