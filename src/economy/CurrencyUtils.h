// The currency bar as the economy reaches it, and the static bridge between rewards and the bar: opening it on
// demand, showing and stacking currencies, counting its counters to the wallet, and the reward flights to it.
#pragma once
#include <cstdint>
#include <functional>
#include <vector>

#include "economy/ItemData.h"
#include "economy/TransformFly.h"
#include "engine/assets/Serialization.h"
#include "engine/core/Behaviour.h"
#include "engine/math/Vector3.h"
#include "engine/routines/Tween.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "analytics/QLBI.h"

// Bit set of the bar's counters.
enum class TopCurrencyType : int32_t { None = 0, Energy = 1, Coin = 2, Diamond = 4, Item = 8, ChristmasBell = 16, All = -1 };

// The bar's stack of shown sets and its three counters. The window of the home screen builds on it.
class UICurrencyGroupController : public engine::Behaviour {
 public:
  engine::RectTransform* rectTransform() const { return dynamic_cast<engine::RectTransform*>(transform()); }
  // The icon node of Energy, Coin or Diamond; null for any other type.
  virtual engine::Transform* GetIconTransform(TopCurrencyType type) const;

  engine::Ref<engine::Transform> EnergyIcon;
  engine::Ref<engine::Transform> CoinIcon;
  engine::Ref<engine::Transform> DiamondIcon;
  engine::Ref<engine::Text> EnergyText;
  engine::Ref<engine::Text> CoinText;
  engine::Ref<engine::Text> DiamondText;
  ENGINE_SERIALIZE(UICurrencyGroupController, EnergyIcon, CoinIcon, DiamondIcon, EnergyText, CoinText, DiamondText);

  // Empties the stack and shows `currency`.
  virtual float Show(TopCurrencyType currency, bool playAnimation);
  // Shows `currency` together with the set shown now, on top of the stack.
  virtual float Append(TopCurrencyType currencyType);
  // Back to the set below the top; the bottom set stays.
  virtual void Pop();
  // The asked counters go to the wallet's values: at once for a duration of 0 or below, else counting over it.
  virtual void UpdateText(TopCurrencyType currencyType, float duration, std::function<void()> onFinish = nullptr);
  virtual void PlayEffect(TopCurrencyType) {}
  virtual void SetButtonEnabled(bool enable) { _buttonEnabled = enable; }
  bool ButtonEnabled() const { return _buttonEnabled; }
  TopCurrencyType Shown() const { return _stack.empty() ? TopCurrencyType::None : _stack.back(); }
  size_t StackDepth() const { return _stack.size(); }

  bool ShowInstant = false;
  bool CheckDaily = false;

  // Shows n on the coin / diamond counter until the next update; the reward windows count up from there.
  void FakeCoin(int32_t n) { SetCounter(TopCurrencyType::Coin, n); }
  void FakeDiamond(int32_t n) { SetCounter(TopCurrencyType::Diamond, n); }
  int32_t shownEnergy = 0;
  int32_t shownCoin = 0;
  int32_t shownDiamond = 0;

  // Follows the home pages sideways: the bar's own rect goes to anchored x = dest, at once or over `duration`.
  void HorizonMove(float dest, float duration, bool instantly);

 protected:
  void OnDestroy() override;
  void SetCounter(TopCurrencyType type, int32_t value);

 private:
  std::vector<TopCurrencyType> _stack{TopCurrencyType::None};
  bool _buttonEnabled = true;
  engine::TweenPtr _horizonTween;
  engine::TweenPtr _counterTweens[3];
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
