// Device facts read from the system's description: the operating-system version.
#include <gtest/gtest.h>

#include "sdk/platform/DeviceHelper.h"

namespace {

TEST(DeviceInfoTest, TheSystemVersionComesFromItsDescription) {
  using QuenlowSDK::DeviceHelper;
  struct Case {
    const char* description;
    bool android;
    int32_t major, minor;
  };
  const Case cases[] = {{"Android OS 11 / API-30 (RP1A.200720.012)", true, 30, 0},
                        {"android os 8 / api-26.1", true, 26, 0},
                        {"Android OS without a level", true, 0, 0},
                        {"Android OS 13 / API-|33", true, 0, 0},
                        {"Linux 6.1.0 Debian", false, 6, 1},
                        {"Mac OS X 10.15.7", false, 10, 15},
                        {"Windows", false, 0, 0},
                        {"OS 99999999999.2", false, 0, 2}};
  for (const auto& c : cases) {
    auto v = DeviceHelper::ParseOSVersion(c.description, c.android);
    EXPECT_EQ(v.major, c.major) << c.description;
    EXPECT_EQ(v.minor, c.minor) << c.description;
  }
}

}  // namespace
