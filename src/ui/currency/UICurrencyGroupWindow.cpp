// The currency bar's window: creation, buttons, opening and closing, and the wallet's change events.
#include "ui/currency/UICurrencyGroupWindow.h"

#include <memory>

#include "economy/EnergyModel.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Screen.h"
#include "framework/core/Events.h"
#include "framework/core/SfxNameConst.h"
#include "framework/core/UINameConst.h"
#include "framework/utils/CommonUtilsLog.h"
#include "framework/utils/CommonUtilsScreen.h"
#include "framework/utils/TextFormat.h"
#include "monetisation/PurchaseSubSystem.h"
#include "services/AudioManager.h"
#include "services/HapticService.h"
#include "services/LocalizationManager.h"
#include "ui/UIManager.h"
#include "ui/home/UIMainGroupController.h"
#include "ui/home/decoration/UIDecorationMainController.h"
#include "ui/windows/NoticeController.h"

// Hosts the currency bar: this window takes the life cycle, the button presses and the wallet
// events, while a UICurrencyGroupController on the same object, held in bar_, looks after the
// display. RegisterOpener supplies the function through which CurrencyUtils opens the window.
// PrivateAwake finds or adds the bar and wires the buttons; opening then starts the event
// listeners, and closing or destruction stops them. In between, a coin or diamond event is passed
// to the bar as a text update.
ENGINE_REGISTER_COMPONENT(UICurrencyGroupWindow, UIWindow);

namespace {
// Gives the haptic tick and click sound from inside the handlers, because PrivateAwake attaches
// plain listeners that give neither.
void Click() {
  HapticService::Vibrate();
  Quenlow::AudioManager::PlaySound(SfxNameConst::sfx_common_click);
}

// Opens a window by path; one line when it cannot, so the bar stays usable.
void OpenOrSay(const char* from, const std::string& path) {
  // The instance test comes first, so Instance() is not reached when there is no manager; both
  // failures end in the same log line.
  if (!Framework::Manager<UIManager>::HasInstance() || !UIManager::Instance()->OpenWindow(path))
    CommonUtils::LogWarning(TextFormat::Format("UICurrencyGroupController.{0}: cannot open {1}", from, path));
}
}  // namespace

void UICurrencyGroupWindow::RegisterOpener() {
  // The manager is looked for when the bar is opened, not when the opener is registered, so
  // registering may come before the manager exists.
  CurrencyUtils::OpenBar = [] {
    if (!Framework::Manager<UIManager>::HasInstance()) return;
    UIManager::Instance()->OpenHomeWindow(kPath, {}, "UICurrencyGroupWindow");
  };
}

void UICurrencyGroupWindow::PrivateAwake() {
  // A standard exception in any step is logged here and ends the rest of the setup, rather than
  // passing on to whoever woke the window.
  try {
    isPlayDefaultOpenAudio = false;
    isPlayDefaultCloseAudio = false;
    bar_ = gameObject()->GetComponent<UICurrencyGroupController>();
    // A bar already on the object is kept with its settings; one is added only when there is none.
    if (!bar_) bar_ = gameObject()->AddComponent<UICurrencyGroupController>();
    CurrencyUtils::InsUi = bar_;
    const engine::Rect safe = engine::Screen::safeArea();
    CommonUtils::Log(TextFormat::Format("Screen {0} {1} safe {2} {3}", engine::Screen::width(), engine::Screen::height(),
                                        safe.width, safe.height));
    if (auto* root = dynamic_cast<engine::RectTransform*>(transform()->Find("Root"))) {
      engine::Vector2 p = root->anchoredPosition();
      // Shifts the root by the notch size relative to where it stands: from y = -20 with a notch
      // of 60 it goes to -80. Being relative, a second run would shift it again.
      root->SetAnchoredPosition(engine::Vector2(p.x, p.y - CommonUtils::NotchSize()));
    }
    bar_->BindChildren();
    auto bind = [this](const char* path, void (UICurrencyGroupWindow::*handler)()) {
      engine::Transform* t = transform()->Find(path);
      auto button = t ? t->gameObject()->GetComponent<engine::Button>() : nullptr;
      // A missing button costs only its own binding; the others are still wired.
      if (!button) {
        CommonUtils::LogWarning(TextFormat::Format("UICurrencyGroupController: no button {0}", path));
        return;
      }
      // The listener holds a Ref instead of a bare this, so a click that arrives after the window
      // is destroyed finds null and does nothing.
      engine::Ref<UICurrencyGroupWindow> self(this);
      button->onClick.AddListener([self, handler] {
        if (auto* w = self.get()) (w->*handler)();
      });
    };
    bind("Root/EnergyButton", &UICurrencyGroupWindow::AddEnergy);
    bind("Root/CoinButton", &UICurrencyGroupWindow::AddCoin);
    bind("Root/DiamondButton", &UICurrencyGroupWindow::AddDiamond);
    bind("Root/ButtonLikeUs", &UICurrencyGroupWindow::OnClickLikeUS);
  } catch (const std::exception& e) {
    CommonUtils::LogError(TextFormat::Format("UICurrencyGroupController.Awake: {0}", e.what()), true);
  }
}

void UICurrencyGroupWindow::OnOpenWindow(const WindowArgs& args) {
  UIWindow::OnOpenWindow(args);
  try {
    if (bar_) bar_->OnBarOpened();
    // Opening again while already listening adds no second set, as Listen returns when the state
    // already matches.
    Listen(true);
  } catch (const std::exception& e) {
    CommonUtils::LogError(TextFormat::Format("UICurrencyGroupController.OnOpenWindow: {0}", e.what()), true);
  }
}

void UICurrencyGroupWindow::OnCloseWindow(bool destroy) {
  UIWindow::OnCloseWindow(destroy);
  try {
    if (bar_) bar_->OnBarClosed();
    Listen(false);
  } catch (const std::exception& e) {
    CommonUtils::LogError(TextFormat::Format("UICurrencyGroupController.OnCloseWindow: {0}", e.what()), true);
  }
}

void UICurrencyGroupWindow::OnEnable() {
  // bar_ is empty until PrivateAwake has set it, hence the test.
  if (bar_) bar_->StartEnergyChain();
}

void UICurrencyGroupWindow::OnDestroy() {
  // Covers a window destroyed without OnCloseWindow; after an ordinary close the listeners are
  // already gone and this does nothing.
  Listen(false);
  UIWindow::OnDestroy();
}

void UICurrencyGroupWindow::Listen(bool on) {
  // Keeps adding and removing in pairs. Without a dispatcher listening_ stays as it was, so a
  // later call can still make the change.
  if (on == listening_ || !Framework::EventDispatcher::HasInstance()) return;
  auto* bus = Framework::EventDispatcher::Instance();
  if (on) {
    engine::Ref<UICurrencyGroupWindow> self(this);
    // The listeners are kept in members because removal has to hand the dispatcher the same ones
    // that were added. Like the button handlers, they reach the window through a Ref.
    diamondListener_ = Framework::EventListener([self](Framework::BaseEvent& e) {
      if (auto* w = self.get()) w->OnDiamondUpdate(e);
    });
    coinListener_ = Framework::EventListener([self](Framework::BaseEvent& e) {
      if (auto* w = self.get()) w->OnCoinUpdate(e);
    });
    commonListener_ = Framework::EventListener([](Framework::BaseEvent&) {});
    bus->AddEventListener(Framework::DiamondChangedEventd::Type, diamondListener_);
    bus->AddEventListener(Framework::CoinChangedEvent::Type, coinListener_);
    bus->AddEventListener(Framework::ResourceChangedEvent::Type, commonListener_);
  } else {
    bus->RemoveEventListener(Framework::DiamondChangedEventd::Type, diamondListener_);
    bus->RemoveEventListener(Framework::CoinChangedEvent::Type, coinListener_);
    bus->RemoveEventListener(Framework::ResourceChangedEvent::Type, commonListener_);
  }
  listening_ = on;
}

void UICurrencyGroupWindow::OnDiamondUpdate(Framework::BaseEvent& e) {
  // The handler receives a plain BaseEvent, so the cast confirms its real type; nothing else is
  // read from the event.
  if (bar_ && dynamic_cast<Framework::DiamondChangedEventd*>(&e)) bar_->UpdateText(TopCurrencyType::Diamond, -1);
}

void UICurrencyGroupWindow::OnCoinUpdate(Framework::BaseEvent& e) {
  if (bar_ && dynamic_cast<Framework::CoinChangedEvent*>(&e)) bar_->UpdateText(TopCurrencyType::Coin, -1);
}

void UICurrencyGroupWindow::AddEnergy() {
  if (!bar_) return;
  // While the bar has its buttons disabled, a press is logged and gives neither tick nor sound.
  if (!bar_->ButtonEnabled()) {
    CommonUtils::Log(TextFormat::Format("{0}.AddEnergy, button enable = {1}", "UICurrencyGroupController", "False"));
    return;
  }
  // Without its plus sign the counter has nothing to sell; full lives still say so.
  auto* energy = EnergyModel::Instance();
  // With the plus hidden, energy that is full but not unlimited goes on to the notice below, while
  // energy that is unlimited or not full returns here without a click. With the plus shown, the
  // press always goes on.
  if (!bar_->EnergyPlusShown() && !(energy->IsEnergyFull() && !energy->IsEnergyUnlimited())) return;
  Click();
  // Energy below full leads to the purchase window; full energy falls through to the notice that
  // there is nothing to buy.
  if (!EnergyModel::Instance()->IsEnergyFull()) {
    OpenOrSay("AddEnergy", UINameConst::UIBuyEnergy);
    return;
  }
  auto data = std::make_shared<NoticeUIData>();
  data->DescString = LocalizationManager::Instance()->GetLocalizedString("&key.UI_energy_full_and_no_need_buy_text");
  // Either answer brings the home screen back.
  data->OKCallback = [] { UIMainGroupController::TryAnimShow(false, true); };
  data->CancelCallback = [] { UIMainGroupController::TryAnimShow(false, true); };
  if (!CommonUtils::OpenCommonConfirmWindow(data))
    CommonUtils::LogWarning("UICurrencyGroupController.AddEnergy: cannot open the notice");
}

void UICurrencyGroupWindow::AddDiamond() {
  if (!bar_) return;
  if (!bar_->ButtonEnabled()) {
    CommonUtils::Log(TextFormat::Format("{0}.AddDiamond, button enable = {1}", "UICurrencyGroupController", "False"),
                     ColorOfLog::red);
    return;
  }
  // Comes after the checks, so a refused press stays silent.
  Click();
  // A node's choice row gives way to the shop.
  if (auto* deco = UIDecorationMainController::Instance.get();
      deco && deco->Status() == UIDecorationMainController::DecoStatus::Decorating)
    deco->CancelSelect();
  PurchaseSubSystem::Instance()->OpenShopPanel(nullptr);
}

void UICurrencyGroupWindow::AddCoin() {
  // Needs nothing from bar_, so unlike the energy and diamond buttons this one answers even while
  // the bar's buttons are disabled.
  Click();
  OpenOrSay("AddCoin", UINameConst::GoToGame);
}

void UICurrencyGroupWindow::OnClickLikeUS() {
  // Gives the haptic tick alone, without the sound that Click would add.
  HapticService::Vibrate();
  OpenOrSay("OnClickLikeUS", "Home/UILikeUs");
}
