// SDK clock utilities.
#include "sdk/util/Utils.h"

namespace QuenlowSDK {

int64_t Utils::GetTimeStamp() { return engine::WallClock::NowUtcMs(); }

engine::WallClock::DateTime Utils::ParseTime(int64_t seconds) { return engine::WallClock::ToDateTime(seconds * 1000); }

}  // namespace QuenlowSDK
