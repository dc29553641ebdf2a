// SDK clock utilities.
#include "sdk/util/Utils.h"

#include "framework/utils/TextFormat.h"

namespace QuenlowSDK {

int64_t Utils::GetTimeStamp() { return engine::WallClock::NowUtcMs(); }

engine::WallClock::DateTime Utils::ParseTime(int64_t seconds) { return engine::WallClock::ToDateTime(seconds * 1000); }

// The offset in force now, not the one at that date, as the device's own conversion does.
std::string Utils::GetTimeStampDateString(int64_t timeStamp, const std::string& format) {
  int64_t now = engine::WallClock::NowUtcMs();
  int64_t offset = engine::WallClock::LocalOffsetMs(now);
  return TextFormat::FormatDateTime(engine::WallClock::ToDateTime(timeStamp + offset), format);
}

}  // namespace QuenlowSDK
