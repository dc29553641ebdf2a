// SDK clock utilities.
#include "sdk/util/Utils.h"

namespace QuenlowSDK {

int64_t Utils::GetTimeStamp() {
  using namespace engine::WallClock;
  return UtcToLocalMs(NowUtcMs()) - UtcToLocalMs(0);
}

engine::WallClock::DateTime Utils::ParseTime(int64_t seconds) { return engine::WallClock::ToDateTime(seconds * 1000); }

}  // namespace QuenlowSDK
