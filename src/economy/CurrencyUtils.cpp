// The currency bar: stack, counters, slides and energy display; and the reward flights to it.
#include "economy/CurrencyUtils.h"

#include <algorithm>
#include <memory>

#include "economy/CoinModel.h"
#include "economy/DiamondModel.h"
#include "economy/EnergyModel.h"
#include "economy/ResourceId.h"
#include "economy/UserData.h"
#include "engine/assets/Prefab.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/routines/TweenShortcuts.h"
#include "framework/core/EventDispatcher.h"
#include "framework/core/Events.h"
#include "framework/core/SfxNameConst.h"
#include "framework/core/TimeScheduler.h"
#include "framework/scene/PathManager.h"
#include "framework/utils/CommonUtilsLog.h"
#include "framework/utils/TextFormat.h"
#include "sdk/asset/ResourcesManager.h"
#include "services/AudioManager.h"
#include "services/HapticService.h"
#include "services/LocalizationManager.h"
#include "storage/StorageManager.h"

ENGINE_REGISTER_COMPONENT(UICurrencyGroupController);

namespace {
constexpr int32_t kDiamondId = 101;
constexpr int32_t kCoinId = 201;
// The currencies that have a number, in the order of their Slot. The Christmas bell is not among
// them, so it takes no part in counting and is slid separately.
constexpr TopCurrencyType kCounters[3] = {TopCurrencyType::Energy, TopCurrencyType::Coin, TopCurrencyType::Diamond};
constexpr float kSlideTime = 0.5f;
constexpr float kShownY = 0.0f;
constexpr float kHiddenY = 350.0f;

bool Has(TopCurrencyType set, TopCurrencyType bit) {
  return (static_cast<int32_t>(set) & static_cast<int32_t>(bit)) != 0;
}
TopCurrencyType Bits(int32_t v) { return static_cast<TopCurrencyType>(v); }

bool SaveLoaded() {
  using QuenlowSDK::Storage::StorageManager;
  return StorageManager::HasInstance() && StorageManager::Instance()->Inited();
}

// The wallet's value behind a counter; `shown` while no save is loaded (the diamond model keeps a count of its own).
int32_t WalletValue(TopCurrencyType type, int32_t shown) {
  if (type == TopCurrencyType::Diamond) return DiamondModel::Instance()->DiamondNumber();
  if (!SaveLoaded()) return shown;
  // Whatever is neither diamond nor coin is read as energy, so callers should pass one of the
  // three counter types and not a combination.
  return type == TopCurrencyType::Coin ? CoinModel::Instance()->CoinNumber() : EnergyModel::Instance()->EnergyNumber();
}

// Index into _counters, _counterFresh and _heldBack. Types other than energy and coin all land on
// 2, the diamond's place.
int32_t Slot(TopCurrencyType type) { return type == TopCurrencyType::Energy ? 0 : type == TopCurrencyType::Coin ? 1 : 2; }

void SetActive(const engine::Ref<engine::GameObject>& go, bool on) {
  if (go) go->SetActive(on);
}
}  // namespace

std::string UICurrencyGroupController::TimeText(int64_t seconds) {
  if (seconds < 0) seconds = 0;
  // Minutes are not carried into hours: 3725 seconds read "62:05".
  return TextFormat::Format("{0:D2}:{1:D2}", seconds / 60, seconds % 60);
}

// Looks up the prefab's children by path and sets the bar to its hidden start. A missing child
// costs a warning and leaves an empty reference, which is why the later code checks its references
// before use.
void UICurrencyGroupController::BindChildren() {
  try {
    engine::Transform* self = transform();
    auto find = [self](const char* path) -> engine::Transform* {
      engine::Transform* t = self->Find(path);
      if (!t) CommonUtils::LogWarning(TextFormat::Format("UICurrencyGroupController: no child {0}", path));
      return t;
    };
    auto rect = [&](const char* path) {
      return engine::Ref<engine::RectTransform>(dynamic_cast<engine::RectTransform*>(find(path)));
    };
    auto object = [&](const char* path) {
      engine::Transform* t = find(path);
      return engine::Ref<engine::GameObject>(t ? t->gameObject() : nullptr);
    };
    auto text = [&](const char* path) {
      engine::Transform* t = find(path);
      return engine::Ref<engine::Text>(t ? t->gameObject()->GetComponent<engine::Text>().get() : nullptr);
    };
    _goInfiniteEnergy = object("Root/EnergyButton/Root/Infinite");
    _energy.button = rect("Root/EnergyButton");
    _coin.button = rect("Root/CoinButton");
    _coin.vibrate = false;
    _diamond.button = rect("Root/DiamondButton");
    _christmasBell.button = rect("Root/CoinThanksGivingButton");
    _energy.root = rect("Root/EnergyButton/Root");
    _coin.root = rect("Root/CoinButton/Root");
    _diamond.root = rect("Root/DiamondButton/Root");
    _christmasBell.root = rect("Root/CoinThanksGivingButton/Root");
    EnergyIcon = find("Root/EnergyButton/Root/Image");
    CoinIcon = find("Root/CoinButton/Root/Image");
    DiamondIcon = find("Root/DiamondButton/Root/Image");
    EnergyText = text("Root/EnergyButton/Root/CountText");
    CoinText = text("Root/CoinButton/Root/CountText");
    DiamondText = text("Root/DiamondButton/Root/CountText");
    _uiChristmasBellNumberText = text("Root/CoinThanksGivingButton/Root/CountText");
    _txtEnergyInfiniteFormat = text("Root/EnergyButton/Root/TimeText");
    _goEnergyButton = object("Root/EnergyButton/Root/ButtonAdd");
    m_EnergyTextGo = object("Root/EnergyButton/Root/CountText");
    m_LikeUsGo = object("Root/ButtonLikeUs");
    _coin_gain_eff = object("Root/DiamondButton/Root/ep_UICommon_hit01");
    _energy_gain_eff = object("Root/EnergyButton/Root/ep_UICommon_hit02");
    _star_gain_eff = object("Root/CoinButton/Root/ep_UICommon_hit03");
    // The stack starts with one None entry, which Pop does not remove, so going back always has an
    // entry to return to.
    _stack.assign(1, TopCurrencyType::None);
    realShowCurrency(TopCurrencyType::None, false);
    for (Slider* s : {&_energy, &_coin, &_diamond}) {
      if (s->root) s->root->SetLocalPosition(engine::Vector3(0, 100, 0));
    }
    // All buttons start inactive; Slide switches one on when its currency is first shown.
    for (Slider* s : {&_coin, &_energy, &_diamond, &_christmasBell}) {
      if (s->button) s->button->gameObject()->SetActive(false);
    }
  } catch (const std::exception& e) {
    CommonUtils::LogError(TextFormat::Format("UICurrencyGroupController.BindChildren: {0}", e.what()), true);
  }
}

void UICurrencyGroupController::HorizonMove(float dest, float duration, bool instantly) {
  // The earlier move is halted first, so that two tweens do not write the same x position.
  if (_horizonTween) _horizonTween->Pause();
  engine::RectTransform* root = rectTransform();
  if (!root) return;
  if (instantly)
    root->SetAnchoredPosition(engine::Vector2(dest, root->anchoredPosition().y));
  else
    _horizonTween = engine::tween::DOAnchorPosX(root, dest, duration);
}

engine::Transform* UICurrencyGroupController::GetIconTransform(TopCurrencyType type) const {
  switch (type) {
    case TopCurrencyType::Energy: return EnergyIcon.get();
    case TopCurrencyType::Coin: return CoinIcon.get();
    case TopCurrencyType::Diamond: return DiamondIcon.get();
    default: return nullptr;
  }
}

engine::Text* UICurrencyGroupController::GetText(TopCurrencyType type) const {
  switch (type) {
    case TopCurrencyType::Energy: return EnergyText.get();
    case TopCurrencyType::Coin: return CoinText.get();
    case TopCurrencyType::Diamond: return DiamondText.get();
    default: return nullptr;
  }
}

// Starts a new history: the earlier entries are gone, so a Pop right after it does nothing.
float UICurrencyGroupController::Show(TopCurrencyType currency, bool playAnimation) {
  _stack.clear();
  return Push(currency, playAnimation);
}

float UICurrencyGroupController::Push(TopCurrencyType currencyType, bool animate) {
  try {
    _stack.push_back(currencyType);
    // Drops the delayed hide that an earlier UpdateText may still have waiting, so that it cannot
    // run after this push.
    StopAllCoroutines();
    realShowCurrency(currencyType, animate);
  } catch (const std::exception& e) {
    CommonUtils::LogError(TextFormat::Format("UICurrencyGroupController.Push: {0}", e.what()), true);
  }
  return 0;
}

// Adds to what is shown as one new stack entry. With the coin shown, appending the diamond pushes
// both bits, and a single Pop returns to the coin alone.
float UICurrencyGroupController::Append(TopCurrencyType currencyType) {
  return Push(Bits(static_cast<int32_t>(currencyType) | static_cast<int32_t>(_currentCurrency)), true);
}

void UICurrencyGroupController::Pop() {
  if (_stack.size() <= 1) return;
  try {
    _stack.pop_back();
    realShowCurrency(_stack.back(), true);
  } catch (const std::exception& e) {
    CommonUtils::LogError(TextFormat::Format("UICurrencyGroupController.Pop: {0}", e.what()), true);
  }
}

// Moves from the old set of currencies to the new one by the bits that differ. New ones slide in
// at once; those to hide first count to their final value and slide out in the callback. From
// energy and coin to coin and diamond, the diamond enters, the energy leaves and the coin stays
// untouched.
void UICurrencyGroupController::realShowCurrency(TopCurrencyType currencyType, bool playAnimation) {
  CommonUtils::Log("realShowCurrency");
  const int32_t old = static_cast<int32_t>(_currentCurrency);
  const int32_t now = static_cast<int32_t>(currencyType);
  _currentCurrency = currencyType;
  // Compares all three counters, not just those that change visibility. When every number is
  // already right, the duration drops to 0.
  const bool differs = std::any_of(std::begin(kCounters), std::end(kCounters), [this](TopCurrencyType type) {
    return Target(type, ShownCount(type)) != ShownCount(type);
  });
  const float duration = playAnimation && differs ? 0.5f : 0.0f;
  int32_t hide = 0;
  for (TopCurrencyType type : kCounters) {
    const int32_t bit = static_cast<int32_t>(type);
    if (((old ^ now) & bit) == 0) continue;
    if (now & bit) {
      if (type == TopCurrencyType::Energy) {
        // The energy display is brought up to date before it slides in, so that no old number or
        // time is seen.
        SetActive(_goInfiniteEnergy, EnergyModel::Instance()->EnergyUnlimitedLeftTime() > 0);
        _UpdateInfiniteEnergy();
      }
      Slide(type == TopCurrencyType::Energy ? _energy : type == TopCurrencyType::Coin ? _coin : _diamond, true);
    } else {
      hide |= bit;
    }
  }
  const int32_t bell = static_cast<int32_t>(TopCurrencyType::ChristmasBell);
  // The bell has no counter to wait for, so it slides in or out straight away.
  if ((old ^ now) & bell) Slide(_christmasBell, (now & bell) != 0);
  engine::Ref<UICurrencyGroupController> self(this);
  // The callback may run after a delay, so it holds a Ref and checks it instead of using `this`.
  // With nothing to hide, UpdateText finds no change and calls it at once, without effect.
  UpdateText(Bits(hide), duration, [self, hide] {
    auto* bar = self.get();
    if (!bar) return;
    if (hide & static_cast<int32_t>(TopCurrencyType::Energy)) bar->Slide(bar->_energy, false);
    if (hide & static_cast<int32_t>(TopCurrencyType::Coin)) bar->Slide(bar->_coin, false);
    if (hide & static_cast<int32_t>(TopCurrencyType::Diamond)) bar->Slide(bar->_diamond, false);
  });
  CheckDaily = false;
}

// Moves one button's root in or out. The button is active for the whole way: it is switched on
// before sliding in and off only after sliding out has ended.
void UICurrencyGroupController::Slide(Slider& slider, bool show) {
  if (!slider.button || !slider.root) return;
  if (show) slider.button->gameObject()->SetActive(true);
  // The halted tween also does not reach its completion step, which could otherwise switch off a
  // button that is being shown again.
  if (slider.tweener) slider.tweener->Pause();
  engine::Ref<engine::RectTransform> button = slider.button;
  const bool vibrate = slider.vibrate;
  slider.tweener = engine::tween::DOLocalMoveY(slider.root.get(), show ? kShownY : kHiddenY, kSlideTime);
  // Captures copies of what it needs and not the slider itself, whose reference may no longer be
  // valid when the tween ends.
  slider.tweener->OnComplete([button, vibrate, show] {
    if (vibrate) HapticService::Vibrate();
    if (!show && button) button->gameObject()->SetActive(false);
  });
}

bool UICurrencyGroupController::IsCounting(TopCurrencyType type) const {
  const auto& counter = _counters[Slot(type)];
  return counter && counter->IsAnimating();
}

// A counter that was not made yet reads as 0; unlike Counter, this does not create one.
int32_t UICurrencyGroupController::ShownCount(TopCurrencyType type) const {
  const auto& counter = _counters[Slot(type)];
  return counter ? counter->Current() : 0;
}

// Makes the counter on first use and again when the type's text object has changed. Rebinding
// destroys the earlier counter, so do not keep the returned reference.
UINumberText& UICurrencyGroupController::Counter(TopCurrencyType type) {
  const int32_t slot = Slot(type);
  engine::Text* text = GetText(type);
  auto& counter = _counters[slot];
  if (!counter || counter->GetText() != text) {
    // Bound anew: the new text starts from what the counter showed. A bar without the text still counts.
    const int32_t shown = counter ? counter->Current() : 0;
    counter = std::make_unique<UINumberText>(text ? text->gameObject() : gameObject(), "");
    counter->SetCurrent(shown);
  }
  return *counter;
}

void UICurrencyGroupController::SetCounter(TopCurrencyType type, int32_t value) {
  UINumberText& counter = Counter(type);
  const int32_t slot = Slot(type);
  // A fresh flag that was cleared forces one write even of an equal value; after that, repeated
  // values cost no text update.
  if (_counterFresh[slot] && counter.Current() == value) return;
  _counterFresh[slot] = true;
  counter.SetCurrent(value);
}

void UICurrencyGroupController::StopCounting(TopCurrencyType type) {
  UINumberText& counter = Counter(type);
  // Animating to the present value in no time ends a running count at the number it has reached.
  counter.AnimateTo(counter.Current(), 0.0f);
}

int32_t UICurrencyGroupController::Target(TopCurrencyType type, int32_t shown) const {
  // What the counter should read: the wallet less the amount held back. With 120 in the wallet and
  // 20 held back it shows 100.
  return WalletValue(type, shown) - _heldBack[Slot(type)];
}

// Keeps a granted amount out of the displayed number until Release. The amount replaces the
// earlier one instead of adding to it, a negative one counts as 0, and types other than coin and
// diamond are ignored.
void UICurrencyGroupController::HoldBack(TopCurrencyType type, int32_t amount) {
  if (type != TopCurrencyType::Coin && type != TopCurrencyType::Diamond) return;
  _heldBack[Slot(type)] = std::max(amount, 0);
  // A count still running would write over the value set next, so it is stopped first.
  StopCounting(type);
  SetCounter(type, Target(type, ShownCount(type)));
}

void UICurrencyGroupController::Release(TopCurrencyType types, float duration) {
  for (TopCurrencyType type : kCounters)
    if (Has(types, type)) _heldBack[Slot(type)] = 0;
  UpdateText(types, duration);
}

// Brings the chosen counters to their targets, at once for a duration of 0 or less and otherwise
// by counting. `onFinish` runs directly if nothing changed or ShowInstant is set, and else half a
// second after the count.
void UICurrencyGroupController::UpdateText(TopCurrencyType currencyType, float duration, std::function<void()> onFinish) {
  try {
    bool changed = false;
    for (TopCurrencyType type : kCounters) {
      if (!Has(currencyType, type)) continue;
      const int32_t from = ShownCount(type);
      const int32_t to = Target(type, from);
      (type == TopCurrencyType::Energy ? cachedEnergy : type == TopCurrencyType::Coin ? cachedCoin : cachedDiamond) = to;
      // The energy bit always counts as a change; the others only when the counter shows another value.
      if (type != TopCurrencyType::Energy && from == to) continue;
      changed = true;
      // Ends an earlier count first, so that the new one starts from the number now on screen.
      StopCounting(type);
      if (duration <= 0 || from == to) {
        SetCounter(type, to);
        continue;
      }
      Counter(type).AnimateTo(to, duration);
    }
    // ShowInstant skips the wait before `onFinish`; a count started above still runs its duration.
    if (!changed || ShowInstant) {
      if (onFinish) onFinish();
      return;
    }
    if (onFinish) StartCoroutine(Finish(duration + 0.5f, std::move(onFinish)));
  } catch (const std::exception& e) {
    CommonUtils::LogError(TextFormat::Format("UICurrencyGroupController.UpdateText: {0}", e.what()), true);
  }
}

// Both parameters are taken by value and so live in the coroutine's frame; a reference to the
// caller's function would dangle after the wait.
engine::Routine UICurrencyGroupController::Finish(float delay, std::function<void()> onFinish) {
  co_await engine::WaitForSeconds{delay};
  onFinish();
}

bool UICurrencyGroupController::EnergyPlusShown() const { return _goEnergyButton && _goEnergyButton->activeSelf(); }

// Picks one of three displays: the time left of unlimited energy, the number with the time to the
// next refill, or the number with the "full" text. It runs many times a second, so text and event
// are guarded against repeats.
void UICurrencyGroupController::_UpdateInfiniteEnergy() {
  auto* energy = EnergyModel::Instance();
  const int64_t unlimited = energy->EnergyUnlimitedLeftShowTime();
  if (unlimited > 0) {
    // The switch-over is done on entering this mode, not at each tick.
    if (_energyShowType != EnergyShowType::Infinite) {
      SetActive(_goInfiniteEnergy, true);
      SetActive(_goEnergyButton, false);
    }
    // The time comes in milliseconds and is cut to whole seconds: 90,500 becomes 90 and reads
    // "01:30".
    ShowEnergyTime(static_cast<int64_t>(static_cast<double>(unlimited) * 0.001));
    _energyShowType = EnergyShowType::Infinite;
    SetActive(m_EnergyTextGo, false);
    return;
  }
  SetActive(_goInfiniteEnergy, false);
  const int32_t number = WalletValue(TopCurrencyType::Energy, ShownCount(TopCurrencyType::Energy));
  const bool isUnlimited = energy->IsEnergyUnlimited();
  // The event goes out when the number or the unlimited state differs from the last one sent, or
  // when none was sent since the bar opened. Without this check the routine would send one at each
  // tick.
  if (!_energyRaised || _raisedUnlimited != isUnlimited || _raisedEnergy != number) {
    _energyRaised = true;
    _raisedUnlimited = isUnlimited;
    _raisedEnergy = number;
    Framework::EventDispatcher::Instance()->DispatchEvent(
        std::make_shared<Framework::EnergyChangedEvent>(isUnlimited, number, 0));
  }
  SetActive(m_EnergyTextGo, true);
  // Sets the number without counting, which would cut into a running energy count;
  // EnergyTenthRoutine therefore holds off while one runs.
  SetCounter(TopCurrencyType::Energy, number);
  if (number < energy->MaxEnergy()) {
    SetActive(_goEnergyButton, true);
    ShowEnergyTime(energy->LeftAutoAddEnergyTime() / 1000);
    _energyShowType = EnergyShowType::NextAddCountDown;
  } else {
    SetActive(_goEnergyButton, false);
    ShowEnergyFull();
  }
}

void UICurrencyGroupController::ShowEnergyTime(int64_t seconds) {
  if (!_txtEnergyInfiniteFormat) return;
  if (seconds < 0) seconds = 0;
  // Called about ten times for each second shown, so the text is rebuilt only when the second
  // changes.
  if (_energyTimeShown == seconds) return;
  _energyTimeShown = seconds;
  _txtEnergyInfiniteFormat->SetText(TimeText(seconds));
}

void UICurrencyGroupController::ShowEnergyFull() {
  if (!_txtEnergyInfiniteFormat || _energyTimeShown == kEnergyFullShown) return;
  // The "full" mark shares its field with the seconds, so changing between the two displays
  // rewrites the text in both directions.
  _energyTimeShown = kEnergyFullShown;
  _txtEnergyInfiniteFormat->SetText(LocalizationManager::Instance()->GetLocalizedString("UI_store_energy_full_text"));
}

// Registers this bar as the current one and redraws it. The fresh flags have to be cleared before
// the counters are set, or equal values would be skipped. The cached numbers go in first and are
// then corrected from the wallet.
void UICurrencyGroupController::OnBarOpened() {
  CurrencyUtils::InsUi = engine::Ref<UICurrencyGroupController>(this);
  // Shown afresh: the texts may have been set elsewhere, or the language changed, while it was closed.
  std::fill(std::begin(_counterFresh), std::end(_counterFresh), false);
  _energyTimeShown = kNothingShown;
  _energyRaised = false;
  SetCounter(TopCurrencyType::Energy, cachedEnergy);
  SetCounter(TopCurrencyType::Coin, cachedCoin);
  SetCounter(TopCurrencyType::Diamond, cachedDiamond);
  UpdateText(TopCurrencyType::All, 0);
  _UpdateInfiniteEnergy();
  CheckLikeUSShow();
  // Reopening without a close would otherwise leave two refresh routines running.
  if (_coUpdateInfiniteEnergy.IsRunning()) engine::RoutineRunner::Stop(_coUpdateInfiniteEnergy);
  _coUpdateInfiniteEnergy = engine::RoutineRunner::Start(EnergyTenthRoutine(engine::Ref<UICurrencyGroupController>(this)));
}

void UICurrencyGroupController::OnBarClosed() {
  // Another bar may have registered itself since, and its registration must stay.
  if (CurrencyUtils::InsUi.get() == this) CurrencyUtils::InsUi = nullptr;
  if (_coUpdateInfiniteEnergy.IsRunning()) engine::RoutineRunner::Stop(_coUpdateInfiniteEnergy);
  _coUpdateInfiniteEnergy = {};
}

// Refreshes the energy display every tenth of a second. It is static and holds the bar by Ref,
// checking it again after each wait, because the bar can be gone by then.
engine::Routine UICurrencyGroupController::EnergyTenthRoutine(engine::Ref<UICurrencyGroupController> bar) {
  bool wasCounting = false;
  while (bar) {
    co_await engine::WaitForSeconds{0.1f};
    if (!bar) co_return;
    if (bar->IsCounting(TopCurrencyType::Energy)) {
      wasCounting = true;
      continue;
    }
    if (wasCounting) {
      wasCounting = false;
      // Leaves the final number standing for half a second after a count before normal refreshes
      // resume.
      co_await engine::WaitForSeconds{0.5f};
      if (!bar) co_return;
    }
    bar->_UpdateInfiniteEnergy();
  }
}

void UICurrencyGroupController::StartEnergyChain() { StartCoroutine(EnergyEverySecond()); }

engine::Routine UICurrencyGroupController::EnergyEverySecond() {
  _UpdateInfiniteEnergy();
  // Ends once the object is inactive in the hierarchy; the check comes after an update, so one
  // last refresh may follow the hiding.
  while (gameObject()->activeInHierarchy()) {
    co_await engine::WaitForSeconds{1.0f};
    _UpdateInfiniteEnergy();
  }
}

void UICurrencyGroupController::CheckLikeUSShow() { SetActive(m_LikeUsGo, false); }

void UICurrencyGroupController::PlayGainEff(const engine::Ref<engine::GameObject>& eff) {
  if (!eff) return;
  // Switched off first, so that the activation below takes place even if the effect is still on
  // from an earlier gain.
  eff->SetActive(false);
  eff->SetActive(true);
  engine::Ref<engine::GameObject> shown = eff;
  TransformFly::Runner();
  Framework::TimeScheduler::Schedule(3.0f, [shown] { SetActive(shown, false); });
}

// Ends the tweens and counters that would go on working on the bar's parts, then unregisters the
// bar and stops its refresh routine through OnBarClosed.
void UICurrencyGroupController::OnDestroy() {
  engine::Tween::Kill(this);
  for (auto& counter : _counters) counter.reset();
  for (Slider* s : {&_energy, &_coin, &_diamond, &_christmasBell})
    if (s->tweener) s->tweener->Kill();
  if (_horizonTween) _horizonTween->Kill();
  OnBarClosed();
}

// Opens the bar on demand through OpenBar when none is registered. The result can still be null,
// so each caller checks it.
UICurrencyGroupController* CurrencyUtils::Bar() {
  if (!InsUi && OpenBar) OpenBar();
  return InsUi.get();
}

engine::Transform* CurrencyUtils::GetTransform(TopCurrencyType currencyType) {
  auto* bar = Bar();
  return bar ? bar->GetIconTransform(currencyType) : nullptr;
}

float CurrencyUtils::Show(TopCurrencyType currencyType, bool playAnimation, bool show_instant, bool check_daily) {
  auto* bar = Bar();
  if (!bar) return 0;
  // Both flags have to be set before the call, as UpdateText and realShowCurrency read or clear
  // them while it runs.
  bar->ShowInstant = show_instant;
  bar->CheckDaily = check_daily;
  return bar->Show(currencyType, playAnimation);
}

void CurrencyUtils::Append(TopCurrencyType currencyType, std::function<void()> callback) {
  if (auto* bar = Bar()) bar->Append(currencyType);
  // The callback is scheduled whether or not there is a bar, so a flight waiting on it still takes
  // place.
  if (callback) {
    TransformFly::Runner();
    Framework::TimeScheduler::Schedule(0.1f, std::move(callback));
  }
}

void CurrencyUtils::Pop() {
  if (auto* bar = Bar()) bar->Pop();
}

void CurrencyUtils::StaticUpdate() {
  // The negative duration makes UpdateText set the numbers directly instead of counting.
  if (auto* bar = Bar()) bar->UpdateText(TopCurrencyType::All, -1);
}

void CurrencyUtils::AnimateUpdate(TopCurrencyType currencyType, float duration) {
  if (auto* bar = Bar()) bar->UpdateText(currencyType, duration);
}

void CurrencyUtils::SetButtonEnabled(bool enable) {
  // Uses InsUi and not Bar(), so it does not open a bar merely to change its buttons.
  if (InsUi) InsUi->SetButtonEnabled(enable);
}

TopCurrencyType CurrencyUtils::ResourceId2TopCurrencyType(int32_t rewardId) {
  switch (rewardId) {
    case 101: return TopCurrencyType::Diamond;
    case 201: return TopCurrencyType::Coin;
    case 301:
    case 302: return TopCurrencyType::Energy;
    // Other ids become Item, for which the bar has no icon; a flight of one needs its own target
    // in the flight data.
    default: return TopCurrencyType::Item;
  }
}

// Returns null when the prefab is missing or loading throws; Fly goes on without an icon, so its
// callbacks still come.
engine::Ref<engine::GameObject> CurrencyUtils::CreateFlyPrefab(int32_t resourceId) {
  const char* name = resourceId == 101                        ? "Efx_Currency_diamond"
                     : resourceId == 301 || resourceId == 302 ? "Efx_Currency_heart"
                                                              : "Efx_Currency_glod";
  try {
    auto prefab = QuenlowSDK::Asset::ResourcesManager::Instance()->LoadResource<engine::Prefab>(
        PathManager::EffectPrefabs(name));
    if (!prefab) return nullptr;
    return engine::Instantiate(prefab);
  } catch (const std::exception& e) {
    CommonUtils::LogError(TextFormat::Format("CreateFlyPrefab {0} failed: {1}", name, e.what()), true);
    return nullptr;
  }
}

void CurrencyUtils::AddItemData(const ItemData& itemData, engine::Vector3 startPos, ItemChangeReason r,
                                std::function<void()> finishFly) {
  // The grant comes before the flight, so the wallet already holds the amount when the landing
  // counts the number up, and it does not depend on the flight finishing.
  UserData::Instance()->AddRes(static_cast<ResourceId>(itemData.id), itemData.count, static_cast<int32_t>(r), "", "",
                               "", "");
  Framework::EventDispatcher::Instance()->DispatchEvent(std::make_shared<Framework::BaseEvent>(
      ResourceIdName(static_cast<ResourceId>(itemData.id)),
      std::vector<std::any>{itemData.captureCount, itemData.count}));
  // One icon for a count below 2, otherwise three: 50 coins fly as 3 icons.
  TransformFly::FlyData fly(itemData.count < 2 ? 1 : 3, 0.8f, true, 1.0f, TransformFly::ControlType::Right, nullptr);
  flyRewardItem(itemData.id, startPos, fly, std::move(finishFly));
}

// The unnamed parameters are accepted and ignored; only `finishFly` is called.
void CurrencyUtils::flyRewardItem(int32_t rid, engine::Vector3 startPos, const TransformFly::FlyData& flyData,
                                  std::function<void()> finishFly, std::function<void()>, std::function<void()>,
                                  int32_t) {
  Fly(rid, [startPos] { return startPos; }, flyData, std::move(finishFly));
}

void CurrencyUtils::flyRewardItem(int32_t rid, engine::Transform* startTrans, const TransformFly::FlyData& flyData,
                                  std::function<void()> finishFly, int32_t) {
  engine::Ref<engine::Transform> from(startTrans);
  const engine::Vector3 now = startTrans ? startTrans->position() : engine::Vector3();
  // Where the start node is when the icons leave; where it was, once it is gone.
  Fly(rid, [from, now] { return from ? from->position() : now; }, flyData, std::move(finishFly));
}

// Plays the sound, adds the currency to the bar, sends the icons 0.1 s later and, after the last
// landing, counts the number up and takes the currency off again. A target in the flight data goes
// before the bar's icon.
void CurrencyUtils::Fly(int32_t rid, std::function<engine::Vector3()> start, const TransformFly::FlyData& flyData,
                        std::function<void()> finishFly) {
  HapticService::Vibrate();
  Quenlow::AudioManager::PlaySound(rid == kDiamondId ? SfxNameConst::add_diamond
                                   : rid == kCoinId  ? SfxNameConst::sfx_coin_fly
                                                     : SfxNameConst::sfx_multiple_item_fly);
  const TopCurrencyType currency = ResourceId2TopCurrencyType(rid);
  engine::Transform* icon = GetTransform(currency);
  engine::Ref<engine::Transform> target(flyData.targetTF ? flyData.targetTF.get() : icon);
  // With nowhere to fly or nothing to send, the callback runs at once and the bar's stack is left
  // alone, so no Pop is owed.
  if (!target || flyData.objCount <= 0) {
    if (finishFly) finishFly();
    return;
  }
  engine::Ref<engine::GameObject> effect = CreateFlyPrefab(rid);
  engine::Ref<engine::Transform> parent(icon ? icon : target->parent());
  if (effect) {
    effect->SetActive(false);
    if (parent) effect->transform()->SetParent(parent.get(), false);
  }
  const int32_t last = flyData.objCount - 1;
  // Called with the index of each landing icon, but the work belongs to the last one: with 3
  // icons, indices 0 and 1 return at once.
  auto arrived = [currency, effect, last, finishFly = std::move(finishFly)](int32_t index) {
    if (index != last) return;
    // Runs before the number is counted up, so a grant made in the callback is part of the count.
    if (finishFly) finishFly();
    if (InsUi) InsUi->PlayEffect(currency);
    if (effect) engine::Destroy(effect.get());
    AnimateUpdate(currency, 1);
    TransformFly::Runner();
    // Undoes the Append below. The delay matches the one-second count above, so the currency is
    // not removed while its number is still running.
    Framework::TimeScheduler::Schedule(1.0f, [] { Pop(); });
  };
  // The lambda moves `arrived` out, hence `mutable`, and so must run just once. The start position
  // is asked for inside it, after the 0.1 s wait.
  Append(currency, [start = std::move(start), target, effect, parent, flyData, arrived = std::move(arrived)]() mutable {
    // A bar icon or target gone in the 0.1 s still lands its indices where the target was.
    TransformFly::FlyToTargetTransform(start(), target.get(), effect.get(), nullptr, parent.get(), flyData,
                                       std::move(arrived), -1);
  });
}
