// Diamonds flying to the currency bar.
#include "economy/CommonUtilsDiamondFly.h"

#include "economy/CurrencyUtils.h"
#include "economy/DiamondModel.h"
#include "framework/core/EventDispatcher.h"
#include "framework/core/Events.h"

namespace CommonUtils {

using engine::Vector3;

void AotuFlyDiamonds(engine::Transform* start, int32_t amount, engine::Transform* end, std::function<void()> callback,
                     float time) {
  (void)amount;
  (void)time;
  engine::Ref<engine::Transform> from(start), to(end);
  // Like the other early returns, this one leaves `callback` uncalled, so a caller must not rely
  // on it to finish its own work.
  if (!from) return;
  if (!to) {
    // Reads the bar in place and does not ask for it to be opened.
    if (!CurrencyUtils::InsUi) return;
    to = CurrencyUtils::InsUi->GetIconTransform(TopCurrencyType::Diamond);
    if (!to) return;
  }
  auto fly = TransformFly::FlyData::defaultOne();
  fly.objCount = 10;
  fly.targetTF = to;
  // Only x and y of the start are kept; the depth is flattened to 0.
  Vector3 startPos(from->position().x, from->position().y, 0.0f);
  CurrencyUtils::flyRewardItem(
      101, startPos, fly,
      [callback] {
        // The balance is read when the last icon lands, so diamonds granted during the flight are
        // included.
        Framework::EventDispatcher::Instance()->DispatchEvent(
            std::make_shared<Framework::DiamondChangedEventd>(DiamondModel::Instance()->DiamondNumber(), 1));
        if (callback) callback();
      });
}

}  // namespace CommonUtils
