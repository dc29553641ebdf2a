// Machine facts: a stable app-specific device id that never reveals the machine id.
#include <gtest/gtest.h>

#include <fstream>

#include "engine/platform/SystemInfo.h"
#include "support/EngineTest.h"

namespace {

// Asks for the device id twice and compares it with the machine's own id file, then checks that
// the memory size and system name are filled in.
class SystemInfoTest : public engine::testing::EngineTest {};

TEST_F(SystemInfoTest, DeviceIdIsStableAndDerived) {
  const std::string& id = engine::SystemInfo::deviceUniqueIdentifier();
  ASSERT_EQ(id.size(), 32u);
  EXPECT_EQ(id.find_first_not_of("0123456789abcdef"), std::string::npos);
  EXPECT_EQ(engine::SystemInfo::deviceUniqueIdentifier(), id);
  std::string machineId;
  std::ifstream("/etc/machine-id") >> machineId;
  // The string stays empty where the file cannot be read, and the comparison is then skipped.
  if (!machineId.empty()) {
    EXPECT_EQ(machineId.find(id), std::string::npos);
  }
  EXPECT_GT(engine::SystemInfo::systemMemorySize(), 0);
  EXPECT_FALSE(engine::SystemInfo::operatingSystem().empty());
}

}  // namespace
