// The app-version check's answer: the installed build is the newest, an update is suggested, or one is forced.
#pragma once
#include <cstdint>

namespace QuenlowSDK::Asset {

enum class AppUpdateResult : int32_t { Newest = 0, Suggested = 1, Force = 2 };

}  // namespace QuenlowSDK::Asset
