// Binding results.
#include "app/SaveProgressController.h"

#include "ui/widgets/UIItemData.h"

#include <memory>

#include "app/ClientMgr.h"
#include "config/tables/MainDataConfigManager.h"
#include "economy/ItemData.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/routines/Wait.h"
#include "engine/ui/Layout.h"
#include "engine/ui/Text.h"
#include "framework/utils/CommonUtilsFireBase.h"
#include "services/AudioManager.h"
#include "sdk/account/AccountManager.h"
#include "sdk/plugins/AdjustPlugin.h"
#include "sdk/plugins/SDK.h"
#include "ui/home/UISetController.h"
#include "ui/windows/NoticeController.h"
#include "ui/windows/UIWaitingController.h"

// Offers Apple and Facebook binding with a reward promised beside each, and handles the outcome
// for both. Opening fills the reward displays from the global table and lays them out again a
// frame later. A click opens the waiting window and starts the binding, whose callback reaches
// OnBindResult through the provider's own static method. Those result methods use no window state,
// so other windows can call them too.
void SaveProgressController::PrivateAwake() {
  BindEvent("Root/AppleSignButton", nullptr, [this](engine::GameObject* go) { OnClickAppleLogin(go); }, false);
  BindEvent("Root/FBSignButton", nullptr, [this](engine::GameObject* go) { OnClickFacebookLogin(go); }, false);
  BindEvent("Root/close", [this] { CloseWindowWithinUIMgr(true); });
  _uiAppleAward = engine::Ref<engine::GameObject>(FindObj("Root/AppleSignButton/Reward"));
  _uiFacebookAward = engine::Ref<engine::GameObject>(FindObj("Root/FBSignButton/Reward"));
}

namespace {
// Gives null for a missing display as well as for a missing layout, so callers need one test.
engine::HorizontalLayoutGroup* RowLayout(engine::GameObject* display) {
  return display ? display->GetComponent<engine::HorizontalLayoutGroup>().get() : nullptr;
}
}  // namespace

void SaveProgressController::ShowReward(engine::GameObject* display, const std::string& rewardList) {
  if (!display) return;
  auto items = ItemData::ParseList(rewardList);
  // An empty list reads as one (0, 0) pair: no reward to promise.
  const bool shown = !items.empty() && items[0].id != 0;
  // Set on each opening, so a display shown earlier is hidden again when its list no longer has a
  // reward.
  display->SetActive(shown);
  if (!shown) return;
  // The first item of the list, its amount alone with a plus: no picture, never red.
  UIItemData(display, "", "", "AmountText").SetData(items[0], UIItemData::ValueTextFormat::PlusNumber, false, false);
}

void SaveProgressController::OnOpenWindow(const WindowArgs& args) {
  // The table may be null; the window still opens, just without a reward list to show.
  const auto* global = Quenlow::MainDataConfigManager::Instance()->GlobalConfig();
  ShowReward(_uiAppleAward.get(), global ? global->link_apple_reward : "");
  ShowReward(_uiFacebookAward.get(), global ? global->link_fb_reward : "");
  if (auto* layout = RowLayout(_uiAppleAward.get())) layout->SetEnabled(true);
  // Started after the texts are written, since the rebuild is there to measure them.
  StartCoroutine(RebuildRewardLayouts());
  UIWindowController::OnOpenWindow(args);
}

engine::Routine SaveProgressController::RebuildRewardLayouts() {
  co_await engine::NextFrame{};
  // The displays are read from their handles after the wait, not before it, and one that is gone
  // by then is skipped.
  for (auto* display : {_uiAppleAward.get(), _uiFacebookAward.get()})
    if (auto* layout = RowLayout(display)) {
      layout->SetEnabled(false);
      layout->SetEnabled(true);
    }
}

void SaveProgressController::OnClickAppleLogin(engine::GameObject*) {
  Quenlow::AudioManager::PlaySound("Yx_Botton_tip");
  // Opened before the request so that even a result that comes at once finds it; OnBindResult
  // closes it on success and on failure.
  WaitingManager::Instance()->OpenWindow(30);
  // The callback captures nothing, so the result is handled even if this window has been closed in
  // the meantime.
  QuenlowSDK::Account::AccountManager::Instance()->BindApple([](bool success) { OnBindAppleResult(success, nullptr); });
}

void SaveProgressController::OnClickFacebookLogin(engine::GameObject*) {
  Quenlow::AudioManager::PlaySound("Yx_Botton_tip");
  WaitingManager::Instance()->OpenWindow(30);
  QuenlowSDK::Account::AccountManager::Instance()->BindFacebook(
      [](bool success) { OnBindFacebookResult(success, nullptr); });
}

void SaveProgressController::SendLoginEvent() {
  // Without the plug-in the event is dropped silently, and the login goes on.
  if (auto& adjust = Pluvex::SDK::GetInstance()->adjustPlugin) adjust->TrackEvent("social_login", 0, "{}");
}

void SaveProgressController::OnBindResult(bool success, const std::function<void()>& init_cb, const char* failEvent,
                                          bool apple) {
  // Both outcomes need the waiting window gone, so it is closed before the result is looked at.
  WaitingManager::Instance()->CloseWindow();
  if (success) {
    // The caller's step runs before the world is entered. The buttons of this window pass null and
    // have no such step.
    if (init_cb) init_cb();
    SendLoginEvent();
    ClientMgr::Instance()->BeforeEnterWorld(std::make_shared<EnterWorldParm>(), true);
    return;
  }
  // The reason is read from the account manager at this moment, because the callback itself
  // delivers only true or false.
  CommonUtils::SendFireBaseEvent(failEvent, QuenlowSDK::Account::AccountManager::Instance()->LastErrorMessage);
  UISetController::ShowBindFailed(apple);
}

void SaveProgressController::OnBindFacebookResult(bool success, std::function<void()> init_cb) {
  OnBindResult(success, init_cb, "FaceBook_Bind_Fail", false);
}

void SaveProgressController::OnBindAppleResult(bool success, std::function<void()> init_cb) {
  OnBindResult(success, init_cb, "Apple_Bind_Fail", true);
}

ENGINE_REGISTER_COMPONENT(SaveProgressController, UIWindow);
