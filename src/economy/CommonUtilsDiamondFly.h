// The diamond reward flight of CommonUtils.
#pragma once
#include <cstdint>
#include <functional>

#include "engine/core/Transform.h"

namespace CommonUtils {
// Ten diamond icons fly from `start` to `end` (or to the currency bar's diamond icon; nothing without either);
// when the last lands a diamond-changed event goes out and `callback` runs. `amount` and `time` do not change the flight.
void AotuFlyDiamonds(engine::Transform* start, int32_t amount, engine::Transform* end, std::function<void()> callback,
                     float time);
}  // namespace CommonUtils
