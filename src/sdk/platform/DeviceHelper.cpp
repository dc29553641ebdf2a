// Device facts.
#include "sdk/platform/DeviceHelper.h"

#include "engine/core/Clock.h"

namespace QuenlowSDK {

uint64_t DeviceHelper::CurrentTimeMillis() {
  int64_t now = engine::WallClock::NowUtcMs();
  return now < 0 ? 0 : static_cast<uint64_t>(now);
}

}  // namespace QuenlowSDK
