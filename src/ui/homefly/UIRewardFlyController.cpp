// The star and coin reward flights of a won level, and the fly window drawn above the others.
#include "ui/homefly/UIRewardFlyController.h"

#include <string>

#include "economy/CurrencyUtils.h"
#include "engine/core/Application.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/routines/TweenShortcuts.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "framework/core/CommonMessageReceiver.h"
#include "framework/core/UINameConst.h"
#include "framework/utils/CommonUtilsLog.h"
#include "framework/utils/CommonUtilsScreen.h"
#include "match3/level/InGameLevelSubSystem.h"
#include "services/AudioManager.h"
#include "services/HapticService.h"
#include "ui/UIManager.h"
#include "ui/home/UIMainGroupController.h"

namespace {
// A test run starts with no level pending its reward check (reading the mark clears it).
[[maybe_unused]] const bool kCheckReset = (engine::Application::AddResetHook([] { UIRewardFlyController::CanCheck(); }), true);
}  // namespace

ENGINE_REGISTER_COMPONENT(UIRewardFlyController, UIWindow);
ENGINE_REGISTER_COMPONENT(UIRewardFlyCoinController, UIWindow);
ENGINE_REGISTER_COMPONENT(FlyMainController, UIWindow);

namespace {
constexpr const char* kStar = "Root/FlyingStarBig";
// The star reaches the counter when its "OnStar" event comes.
constexpr float kStarFlight = 0.8f;

// The hook is optional: while ExternalCheck is unset the chain of home checks simply ends here.
void ContinueHomeChecks() {
  if (UIMainGroupController::ExternalCheck) UIMainGroupController::ExternalCheck();
}

// A dynamic_cast of null gives null, so a window without "Root", or with a root that is no
// RectTransform, stays as it is.
void AlignRoot(engine::Transform* window) {
  if (auto* root = dynamic_cast<engine::RectTransform*>(window->Find("Root"))) CommonUtils::AlignWithNotch(root);
}
}  // namespace

void UIRewardFlyController::PrivateAwake() { AlignRoot(transform()); }

// Starts the flight and leaves the rest to the animation events: "OnStar" refreshes the counter,
// and "FlyEnd" closes the window and leads on to the coins.
void UIRewardFlyController::OnOpenWindow(const WindowArgs& args) {
  UIWindow::OnOpenWindow(args);
  engine::Transform* star = transform()->Find(kStar);
  if (!star) {
    // Without the star nothing would raise the events: the reward lands at once.
    CommonUtils::LogWarning(std::string("UIRewardFlyController: no ") + kStar);
    OnStar();
    FlyEnd();
    return;
  }
  // The receiver is taken from the star and not from the window, since the Animator played below
  // sits on the star.
  auto* receiver = CommonMessageReceiver::GetReceiver(star->gameObject());
  receiver->HookAniCB("OnStar", [this] { OnStar(); });
  receiver->HookAniCB("OnIPadChangeAnimator", [this] { OnIPadChangeAnimator(); });
  receiver->HookAniCB("FlyEnd", [this] { FlyEnd(); });
  // The star's counter goes by TopCurrencyType::Coin, while the coin window refreshes
  // TopCurrencyType::Diamond, so the enum value cannot be chosen by its name. Without a counter
  // only the move is skipped; the animation still plays.
  if (engine::Transform* counter = CurrencyUtils::GetTransform(TopCurrencyType::Coin))
    engine::tween::DOMove(star, counter->position(), kStarFlight)->SetTarget(star);
  // With no Animator there is no "FlyEnd" event to wait for, so the flight is ended by hand.
  if (auto animator = star->gameObject()->GetComponent<engine::Animator>())
    animator->Play("Appear");
  else
    FlyEnd();
}

void UIRewardFlyController::OnStar() {
  Quenlow::AudioManager::PlaySound("Sfx_star", 1.0f);
  if (auto* bar = CurrencyUtils::InsUi.get()) bar->UpdateText(TopCurrencyType::Coin, 0);
}

void UIRewardFlyController::OnIPadChangeAnimator() {
  if (engine::Transform* star = transform()->Find(kStar))
    if (auto animator = star->gameObject()->GetComponent<engine::Animator>()) animator->Play("Appear");
}

// Reached from the event and from the fallbacks in OnOpenWindow. The ended_ flag lets it through
// once; a second pass would buzz, close and open the coin window again.
void UIRewardFlyController::FlyEnd() {
  if (ended_) return;
  ended_ = true;
  HapticService::Vibrate();
  // The next step waits in the close callback, so the coin window is not opened over the star's.
  // The lambda captures nothing and so does not depend on this window still existing.
  CloseWindowWithinUIMgr(true, [] {
    // A gain of 0 goes straight on to the home checks; a gain of 25 opens the coin window,
    // labelled "+25".
    const int32_t a = InGameLevelSubSystem::Instance()->GetLastLevelGainCoin();
    if (a < 1) {
      ContinueHomeChecks();
      return;
    }
    // A missing manager, a failed opening and a window of another type all come out as null and
    // share the branch below.
    auto* coin = Framework::Manager<UIManager>::HasInstance()
                     ? dynamic_cast<UIRewardFlyCoinController*>(UIManager::Instance()->OpenWindow("Common/UIRewardFlyCoin"))
                     : nullptr;
    if (!coin) {
      CommonUtils::LogWarning("UIRewardFlyController: cannot open Common/UIRewardFlyCoin");
      ContinueHomeChecks();
      return;
    }
    // The home checks are not continued on this path: the coin window does that itself when its
    // flight has ended.
    coin->SetCoin(a);
  });
}

void UIRewardFlyCoinController::PrivateAwake() {
  AlignRoot(transform());
  auto* receiver = CommonMessageReceiver::GetReceiver(gameObject());
  receiver->HookAniCB("StartAdd", [this] { OnStartAdd(); });
  receiver->HookAniCB("FlyEnd", [this] { OnFlyEnd(); });
}

void UIRewardFlyCoinController::OnOpenWindow(const WindowArgs& args) {
  UIWindow::OnOpenWindow(args);
  Quenlow::AudioManager::PlaySound("sfx_coin_fly2", 1.0f);
  HapticService::Vibrate();
  if (!animator()) {
    // Nothing would raise the events: count and close now.
    OnStartAdd();
    // Comes last because it closes the window.
    OnFlyEnd();
  }
}

void UIRewardFlyCoinController::SetCoin(int32_t num) {
  engine::Transform* t = transform()->Find("Root/Text");
  auto text = t ? t->gameObject()->GetComponent<engine::Text>() : nullptr;
  if (text) text->SetText("+" + std::to_string(num));
}

void UIRewardFlyCoinController::OnStartAdd() {
  Quenlow::AudioManager::PlaySound("Sfx_coin", 1.0f);
  if (auto* bar = CurrencyUtils::InsUi.get()) bar->UpdateText(TopCurrencyType::Diamond, 1);
}

void UIRewardFlyCoinController::OnFlyEnd() {
  if (ended_) return;
  // Must be set before the close, as OnCloseWindow reads it to tell a finished flight from a
  // window closed from outside.
  ended_ = true;
  HapticService::Vibrate();
  CloseWindowWithinUIMgr(true, nullptr);
}

void UIRewardFlyCoinController::OnCloseWindow(bool destroy) {
  UIWindow::OnCloseWindow(destroy);
  // Only the flight's own end goes on with the home checks; a scene change closing the window does not.
  if (ended_) ContinueHomeChecks();
}

void FlyMainController::PrivateAwake() {
  for (auto& canvas : gameObject()->GetComponentsInChildren<engine::Canvas>(true)) canvas->SetSortingOrder(8);
}
