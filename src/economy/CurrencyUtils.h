// The currency bar and the reward flights to it, as far as the framework needs them.
#pragma once
#include <cstdint>
#include <functional>

#include "engine/assets/Serialization.h"
#include "engine/core/Behaviour.h"
#include "engine/math/Vector3.h"
#include "engine/routines/Tween.h"
#include "engine/ui/RectTransform.h"

// Bit set of the bar's counters.
enum class TopCurrencyType : int32_t { None = 0, Energy = 1, Coin = 2, Diamond = 4, Item = 8, ChristmasBell = 16, All = -1 };

class UICurrencyGroupController : public engine::Behaviour {
 public:
  engine::RectTransform* rectTransform() const { return dynamic_cast<engine::RectTransform*>(transform()); }
  // The icon node of Energy, Coin or Diamond; null for any other type.
  engine::Transform* GetIconTransform(TopCurrencyType type) const;

  engine::Ref<engine::Transform> EnergyIcon;
  engine::Ref<engine::Transform> CoinIcon;
  engine::Ref<engine::Transform> DiamondIcon;
  ENGINE_SERIALIZE(UICurrencyGroupController, EnergyIcon, CoinIcon, DiamondIcon);

  // Shows n on the coin / diamond counter until the next refresh; the counters come with the bar's layout.
  void FakeCoin(int32_t n) { shownCoin = n; }
  void FakeDiamond(int32_t n) { shownDiamond = n; }
  int32_t shownCoin = 0;
  int32_t shownDiamond = 0;

  // Follows the home pages sideways: the bar's own rect goes to anchored x = dest, at once or over `duration`.
  void HorizonMove(float dest, float duration, bool instantly);

 private:
  engine::TweenPtr _horizonTween;
};

namespace TransformFly {
// How a reward flight goes: how long, and where to (null: the bar's icon of the resource).
struct FlyData {
  float time = 1.0f;
  engine::Ref<engine::Transform> target;
  static FlyData defaultOne() { return FlyData{}; }
};
}  // namespace TransformFly

class CurrencyUtils {
 public:
  // The open currency bar, or null while it is not open.
  static inline engine::Ref<UICurrencyGroupController> InsUi;

  // Flies `FlyCount` icons of the resource from `startPos` (world) to the flight's target, playing the
  // resource's pickup sound; `preFly` before they leave, `onFly` as each lands, `finishFly` once all have
  // landed. Without a target (none in `flyData` and no bar icon for the resource) nothing flies and
  // `finishFly` runs at once.
  static void flyRewardItem(int32_t rid, engine::Vector3 startPos, const TransformFly::FlyData& flyData,
                            std::function<void()> finishFly, std::function<void()> onFly = nullptr,
                            std::function<void()> preFly = nullptr, int32_t FlyCount = 3);
};
