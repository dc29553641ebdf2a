// Device facts; for now the device's UTC clock.
#pragma once
#include <cstdint>

namespace QuenlowSDK {

class DeviceHelper {
 public:
  // The device's UTC clock in milliseconds since 1970-01-01 00:00:00 UTC.
  static uint64_t CurrentTimeMillis();
};

}  // namespace QuenlowSDK
