// The desktop ad placeholder window.
#include "ui/ads/UIDesktopAdController.h"

#include "engine/core/ComponentRegistry.h"
#include "framework/core/UINameConst.h"
#include "framework/utils/TextFormat.h"
#include "sdk/ads/DesktopAdNetwork.h"
#include "services/LocalizationManager.h"
#include "ui/UIManager.h"

// Shows the ad network's current show in a window that keeps no timer of its own. Opening reads
// whether the show is rewarded, which picks the title and the countdown wording, and every Update
// polls the network through Refresh. A show that runs out and one that is skipped end the same
// way: Refresh finds no current show and closes the window.
void UIDesktopAdController::Present() { UIManager::Instance()->OpenHomeWindow(UINameConst::UIDesktopAd); }

void UIDesktopAdController::PrivateAwake() {
  _txtTitle = engine::Ref<engine::Text>(GetItem<engine::Text>("Content/Title"));
  _txtCountdown = engine::Ref<engine::Text>(GetItem<engine::Text>("Content/Countdown"));
  BindEvent("Content/ButtonClose", [this] { Skip(); });
}

void UIDesktopAdController::OnOpenWindow(const WindowArgs& args) {
  UIPopWindowController::OnOpenWindow(args);
  closing_ = false;
  // With -1 here the first Refresh writes the countdown even if this show has as many seconds left
  // as the last one displayed.
  shownSeconds_ = -1;
  auto* network = Pluvex::DesktopAdNetwork::Active();
  const auto* show = network ? network->CurrentShow() : nullptr;
  rewarded_ = show && show->rewarded;
  if (_txtTitle)
    _txtTitle->SetText(LocalizationManager::Instance()->GetLocalizedString(
        rewarded_ ? "UI_desktop_ad_title_rewarded" : "UI_desktop_ad_title_interstitial"));
  Refresh();
}

void UIDesktopAdController::Update() { Refresh(); }

void UIDesktopAdController::Refresh() {
  // Update may still call in while the window is closing; the flag keeps the close from being
  // requested twice.
  if (closing_) return;
  auto* network = Pluvex::DesktopAdNetwork::Active();
  if (!network || !network->CurrentShow()) {
    // The show has ended (watched or skipped): the window goes with it.
    closing_ = true;
    CloseWindowWithinUIMgr(true);
    return;
  }
  int32_t seconds = network->SecondsLeft();
  // Refresh runs every frame, so the text is rebuilt only when the whole second changes.
  if (seconds == shownSeconds_ || !_txtCountdown) return;
  shownSeconds_ = seconds;
  _txtCountdown->SetText(
      TextFormat::Format(LocalizationManager::Instance()->GetLocalizedString(rewarded_ ? kRewardIn : kClosesIn), seconds));
}

void UIDesktopAdController::Skip() {
  if (auto* network = Pluvex::DesktopAdNetwork::Active()) network->Close();
  // Lets the window go in this same call if the network has already dropped the show; otherwise a
  // later Update notices it.
  Refresh();
}

bool UIDesktopAdController::OnBack() {
  Skip();
  return true;
}

ENGINE_REGISTER_COMPONENT(UIDesktopAdController, UIPopWindowController);
