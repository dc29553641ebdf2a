// Opening the triple-match store.
#include "ui/windows/UITMatchStoreController.h"

#include "ui/UIManager.h"
#include "framework/core/UINameConst.h"

// Hands the caller's data object to the UI manager along with the window name, giving up this
// function's share of it.
UITMatchStoreController* UITMatchStoreController::Open(std::shared_ptr<UITMatchStoreBaseData> data) {
  return UIManager::Instance()->OpenWindowWithType<UITMatchStoreController>(UINameConst::UITMatchShopMain, std::move(data));
}

ENGINE_REGISTER_COMPONENT(UITMatchStoreController, UIWindow);
