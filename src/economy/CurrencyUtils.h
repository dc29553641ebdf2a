// The currency bar as the economy reaches it, and the static bridge between rewards and the bar: opening it on
// demand, showing and stacking currencies, counting its counters to the wallet, and the reward flights to it.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "economy/ItemData.h"
#include "framework/scene/TransformFly.h"
#include "framework/scene/UINumberText.h"
#include "engine/assets/Serialization.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/routines/Routine.h"
#include "engine/math/Vector3.h"
#include "engine/routines/Tween.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "analytics/QLBI.h"

// Bit set of the bar's counters.
enum class TopCurrencyType : int32_t { None = 0, Energy = 1, Coin = 2, Diamond = 4, Item = 8, ChristmasBell = 16, All = -1 };

// The currency bar: a stack of shown counter sets, the counters that count to the wallet, the slides of its
// buttons and the energy display. Its children are bound by path (BindChildren); unbound parts are skipped, so a
// bare component keeps the stack and the counters alone. The window of the home screen drives it.
class UICurrencyGroupController : public engine::Behaviour {
 public:
  enum class EnergyShowType : int32_t { Times = 0, Infinite = 1, NextAddCountDown = 2, None = 3 };

  // The wallet values last read by UpdateText; a newly opened bar starts its counters from them.
  static inline int32_t cachedEnergy = 0;
  static inline int32_t cachedCoin = 0;
  static inline int32_t cachedDiamond = 0;

  engine::RectTransform* rectTransform() const { return dynamic_cast<engine::RectTransform*>(transform()); }
  // The icon node of Energy, Coin or Diamond; null for any other type.
  virtual engine::Transform* GetIconTransform(TopCurrencyType type) const;
  // The counter text of Energy, Coin or Diamond; null for any other type.
  engine::Text* GetText(TopCurrencyType type) const;

  engine::Ref<engine::Transform> EnergyIcon;
  engine::Ref<engine::Transform> CoinIcon;
  engine::Ref<engine::Transform> DiamondIcon;
  engine::Ref<engine::Text> EnergyText;
  engine::Ref<engine::Text> CoinText;
  engine::Ref<engine::Text> DiamondText;
  ENGINE_SERIALIZE(UICurrencyGroupController, EnergyIcon, CoinIcon, DiamondIcon, EnergyText, CoinText, DiamondText);

  // Binds the children under this object by their fixed paths, hides the buttons with their roots up at
  // y 100 and shows None; missing children are logged and left unbound.
  void BindChildren();

  // Empties the stack and shows `currency`.
  virtual float Show(TopCurrencyType currency, bool playAnimation);
  // Pushes the set, stops this bar's pending completions and energy chain, and shows it.
  float Push(TopCurrencyType currencyType, bool animate);
  // Shows `currency` together with the set shown now, on top of the stack.
  virtual float Append(TopCurrencyType currencyType);
  // Back to the set below the top; the bottom set stays.
  virtual void Pop();
  // The asked counters go to the wallet's values: at once for a duration of 0 or below, else counting over
  // it; `onFinish` runs at once when nothing changed or ShowInstant is set, else duration + 0.5 s later.
  virtual void UpdateText(TopCurrencyType currencyType, float duration, std::function<void()> onFinish = nullptr);
  virtual void PlayEffect(TopCurrencyType) {}
  virtual void SetButtonEnabled(bool enable) { _buttonEnabled = enable; }
  bool ButtonEnabled() const { return _buttonEnabled; }
  TopCurrencyType Shown() const { return _stack.empty() ? TopCurrencyType::None : _stack.back(); }
  // The set on screen now.
  TopCurrencyType Current() const { return _currentCurrency; }
  size_t StackDepth() const { return _stack.size(); }
  bool IsCounting(TopCurrencyType type) const;

  bool ShowInstant = false;
  bool CheckDaily = false;

  // Shows n on the coin / diamond counter until the next update; the reward windows count up from there.
  void FakeCoin(int32_t n) { SetCounter(TopCurrencyType::Coin, n); }
  void FakeDiamond(int32_t n) { SetCounter(TopCurrencyType::Diamond, n); }
  // Keeps `amount` of the wallet (granted, not yet shown) off the coin or diamond counter until `Release`: every
  // update meanwhile goes to the wallet less it, so a change told late neither shows it early nor takes it back.
  void HoldBack(TopCurrencyType type, int32_t amount);
  // The held amounts of the asked counters go onto them, counting over `duration` (at once for 0 or below).
  void Release(TopCurrencyType types, float duration);
  // What the counters show now.
  int32_t shownEnergy() const { return ShownCount(TopCurrencyType::Energy); }
  int32_t shownCoin() const { return ShownCount(TopCurrencyType::Coin); }
  int32_t shownDiamond() const { return ShownCount(TopCurrencyType::Diamond); }

  // Follows the home pages sideways: the bar's own rect goes to anchored x = dest, at once or over `duration`.
  void HorizonMove(float dest, float duration, bool instantly);

  // The energy counter: the infinite mark and its time while unlimited energy runs, else the count with the
  // time to the next life (plus sign shown) or the full text (plus sign hidden).
  void _UpdateInfiniteEnergy();
  EnergyShowType energyShowType() const { return _energyShowType; }
  // The plus sign on the energy counter is shown; the energy button does nothing without it.
  bool EnergyPlusShown() const;
  // Opening: counters from the cached values, all of them to the wallet, the energy display, and the 0.1 s
  // energy routine on the app-wide runner. Closing stops it.
  void OnBarOpened();
  void OnBarClosed();
  // The energy display now and every second while this object is active; the first Push stops it.
  void StartEnergyChain();
  // The gain effect under the diamond, energy or coin button for 3 s.
  void PlayCoinGainEff() { PlayGainEff(_coin_gain_eff); }
  void PlayEnergyGainEff() { PlayGainEff(_energy_gain_eff); }
  void PlayStarGainEff() { PlayGainEff(_star_gain_eff); }
  // "Root/ButtonLikeUs" is hidden.
  void CheckLikeUSShow();
  // "%mm:%ss" of whole seconds, minutes not wrapped.
  static std::string TimeText(int64_t seconds);

 protected:
  void OnDestroy() override;
  void SetCounter(TopCurrencyType type, int32_t value);

 private:
  struct Slider {
    engine::Ref<engine::RectTransform> button, root;
    engine::TweenPtr tweener;
    bool vibrate = true;
  };
  void realShowCurrency(TopCurrencyType currencyType, bool playAnimation);
  void Slide(Slider& slider, bool show);
  void PlayGainEff(const engine::Ref<engine::GameObject>& eff);
  engine::Routine Finish(float delay, std::function<void()> onFinish);
  engine::Routine EnergyEverySecond();
  // The energy button's text: a time, or the full text; set only when what it shows changes.
  void ShowEnergyTime(int64_t seconds);
  void ShowEnergyFull();
  static engine::Routine EnergyTenthRoutine(engine::Ref<UICurrencyGroupController> bar);

  std::vector<TopCurrencyType> _stack{TopCurrencyType::None};
  TopCurrencyType _currentCurrency = TopCurrencyType::None;
  EnergyShowType _energyShowType = EnergyShowType::None;
  // The counters of Energy, Coin and Diamond, made on first use over their texts; a fresh one has written its
  // text since the bar opened, so that an unchanged value formats nothing.
  std::unique_ptr<UINumberText> _counters[3];
  bool _counterFresh[3] = {};
  UINumberText& Counter(TopCurrencyType type);
  int32_t ShownCount(TopCurrencyType type) const;
  // Stops a count where it stands.
  void StopCounting(TopCurrencyType type);
  static constexpr int64_t kNothingShown = INT64_MIN;
  int64_t _energyTimeShown = kNothingShown;  // seconds; kEnergyFullShown for the full text
  static constexpr int64_t kEnergyFullShown = INT64_MIN + 1;
  // The energy last told to the others, so that the 0.1 s routine raises a change only.
  bool _energyRaised = false;
  bool _raisedUnlimited = false;
  int32_t _raisedEnergy = 0;
  bool _buttonEnabled = true;
  engine::TweenPtr _horizonTween;
  int32_t _heldBack[3] = {};
  // What a counter goes to: the wallet less what is held back.
  int32_t Target(TopCurrencyType type, int32_t shown) const;
  Slider _energy, _coin, _diamond, _christmasBell;
  engine::Ref<engine::GameObject> _goInfiniteEnergy, _goEnergyButton, m_EnergyTextGo, m_LikeUsGo;
  engine::Ref<engine::Text> _txtEnergyInfiniteFormat, _uiChristmasBellNumberText;
  engine::Ref<engine::GameObject> _coin_gain_eff, _energy_gain_eff, _star_gain_eff;
  engine::Coroutine _coUpdateInfiniteEnergy;
};

class CurrencyUtils {
 public:
  // The open currency bar, or null while it is not open; the bar sets it.
  static inline engine::Ref<UICurrencyGroupController> InsUi;
  // Opens the bar window; the window layer registers it. Without it the bar opens only by itself.
  static inline std::function<void()> OpenBar;

  static engine::Transform* GetTransform(TopCurrencyType currencyType);
  static float Show(TopCurrencyType currencyType, bool playAnimation = false, bool show_instant = false,
                    bool check_daily = false);
  // Stacks the currency on the bar and calls `callback` 0.1 s later.
  static void Append(TopCurrencyType currencyType, std::function<void()> callback);
  static void Pop();
  static void StaticUpdate();
  static void AnimateUpdate(TopCurrencyType currencyType, float duration);
  static void SetButtonEnabled(bool enable);
  // A new, inactive copy of the resource's flying icon, or null when it cannot be loaded.
  static engine::Ref<engine::GameObject> CreateFlyPrefab(int32_t resourceId);
  static TopCurrencyType ResourceId2TopCurrencyType(int32_t rewardId);
  // Grants the reward through the wallet, announces the amounts before and granted, and flies it to the bar.
  static void AddItemData(const ItemData& itemData, engine::Vector3 startPos, ItemChangeReason r,
                          std::function<void()> finishFly = nullptr);
  // Flies `flyData.objCount` icons of the resource to `flyData.targetTF` or the bar's icon; when the last
  // lands: `finishFly`, the bar's effect, its counter counting up over 1 s and the stacked currency popped 1 s
  // later. Without a target or with no copies `finishFly` runs at once. `onFly`, `preFly` and `FlyCount` are
  // not used.
  static void flyRewardItem(int32_t rid, engine::Vector3 startPos, const TransformFly::FlyData& flyData,
                            std::function<void()> finishFly = nullptr, std::function<void()> onFly = nullptr,
                            std::function<void()> preFly = nullptr, int32_t FlyCount = 10);
  static void flyRewardItem(int32_t rid, engine::Transform* startTrans, const TransformFly::FlyData& flyData,
                            std::function<void()> finishFly = nullptr, int32_t FlyCount = 10);

 private:
  static UICurrencyGroupController* Bar();
  static void Fly(int32_t rid, std::function<engine::Vector3()> start, const TransformFly::FlyData& flyData,
                  std::function<void()> finishFly);
};
