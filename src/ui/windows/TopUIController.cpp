// Currency strip.
#include "ui/windows/TopUIController.h"

#include <memory>

#include "services/HapticService.h"
#include "economy/UserData.h"
#include "economy/DiamondModel.h"
#include "framework/core/Events.h"
#include "services/AudioManager.h"

namespace {
// Keeps the coin and diamond numbers on screen in step with the events of the shared dispatcher.
// Awake collects the parts, wires the buttons, subscribes and then dispatches both events itself,
// so the first numbers arrive by the same handlers as later changes. The handlers write the text
// and play an animation on a gain. OnDestroy takes the listeners off again, which matters because
// they hold a plain pointer to this object.
template <typename T>
engine::Ref<T> Find(engine::Transform* root, const std::string& path) {
  // A missing node gives an empty Ref instead of a failure, so the parts are checked before each
  // use.
  auto* t = root->Find(path);
  return t ? t->gameObject()->GetComponent<T>() : engine::Ref<T>();
}
}  // namespace

void TopUIController::Awake() {
  InsUi = engine::Ref<TopUIController>(this);
  engine::Transform* root = transform();
  CoinImage = Find<engine::Image>(root, "TopUILayout/TopCoinUI/CoinIcon");
  CoinText = Find<engine::Text>(root, "TopUILayout/TopCoinUI/CoinText");
  _coinButton = Find<engine::Button>(root, "TopUILayout/TopCoinUI");
  DiamondText = Find<engine::Text>(root, "TopUILayout/TopDiamondsUI/DiamondsText");
  DiamondButton = Find<engine::Button>(root, "TopUILayout/TopDiamondsUI/TopDiamondsBT");
  AnimatorCoin = Find<engine::Animator>(root, "TopUILayout/TopCoinUI");
  AnimatorDiamond = Find<engine::Animator>(root, "TopUILayout/TopDiamondsUI");
  DiamondIcon = Find<engine::Image>(root, "TopUILayout/TopDiamondsUI/DiamondsIcon");
  if (_coinButton) _coinButton->onClick.AddListener([this] { OnClickHelp(); });
  if (DiamondButton) DiamondButton->onClick.AddListener([this] { OnDiamondButtonClick(); });
  if (CoinImage) CoinImage->SetSprite(UserData::GetResourceIcon(ResourceId::Coin));
  onDiamond_ = Framework::EventListener([this](Framework::BaseEvent& e) { RefreshDiamondNumChanged(e); });
  onCoin_ = Framework::EventListener([this](Framework::BaseEvent& e) { RefreshCoinNumChanged(e); });
  // Subscribing comes before the dispatches below; in the other order this strip would miss its
  // own first numbers.
  auto* bus = Framework::EventDispatcher::Instance();
  bus->AddEventListener(Framework::DiamondChangedEventd::Type, onDiamond_);
  bus->AddEventListener(Framework::CoinChangedEvent::Type, onCoin_);
  // Every listener, this strip included, shows the current numbers.
  bus->DispatchEvent(std::make_shared<Framework::DiamondChangedEventd>(DiamondModel::Instance()->DiamondNumber(), 0));
  // The change is given as zero, so the number is written without the gain animation.
  bus->DispatchEvent(
      std::make_shared<Framework::CoinChangedEvent>(UserData::Instance()->GetRes(ResourceId::Coin), 0, true));
}

void TopUIController::OnDestroy() {
  // A newer strip may have taken over InsUi in its own Awake, and then its reference must stay.
  if (InsUi.get() == this) InsUi = nullptr;
  // The dispatcher can be gone before this object at shutdown, and then there is nothing to
  // unsubscribe from.
  if (!Framework::EventDispatcher::HasInstance()) return;
  auto* bus = Framework::EventDispatcher::Instance();
  bus->RemoveEventListener(Framework::DiamondChangedEventd::Type, onDiamond_);
  bus->RemoveEventListener(Framework::CoinChangedEvent::Type, onCoin_);
}

void TopUIController::SetCoinUIActive(bool active) {
  if (auto* t = transform()->Find("TopUILayout/TopCoinUI")) t->gameObject()->SetActive(active);
}

void TopUIController::OnDiamondButtonClick() {
  HapticService::Vibrate();
  Quenlow::AudioManager::PlaySound("Yx_Botton_tip");
}

void TopUIController::RefreshDiamondNumChanged(Framework::BaseEvent& evt) {
  auto* e = dynamic_cast<Framework::DiamondChangedEventd*>(&evt);
  if (!e) return;
  // A change of 50 plays the animation; a change of -50 or 0 only rewrites the number.
  if (e->ChangedNumber > 0 && AnimatorDiamond) AnimatorDiamond->Play("MainUI_Top_diamond");
  if (DiamondText) DiamondText->SetText(std::to_string(e->CurrentNumber));
}

void TopUIController::RefreshCoinNumChanged(Framework::BaseEvent& evt) {
  auto* e = dynamic_cast<Framework::CoinChangedEvent*>(&evt);
  // A coin event with DisEvent false is ignored whole: neither the text nor the animation follows
  // it.
  if (!e || !e->DisEvent) return;
  if (e->ChangedNumber > 0 && AnimatorCoin) AnimatorCoin->Play("MainUI_Top_coin");
  if (CoinText) CoinText->SetText(std::to_string(e->CurrentNumber));
}

ENGINE_REGISTER_COMPONENT(TopUIController);
