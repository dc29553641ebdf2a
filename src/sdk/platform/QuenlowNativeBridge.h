// The app's version as the native side reports it; on the desktop, the build's own values.
#pragma once
#include <cstdint>
#include <string>

namespace QuenlowSDK {

class QuenlowNativeBridge {
 public:
  static int32_t GetVersionCode() { return versionCode; }
  static std::string GetVersionName();
  static inline int32_t versionCode = 1;
};

}  // namespace QuenlowSDK
