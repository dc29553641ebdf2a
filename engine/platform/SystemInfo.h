// Facts of the machine the game runs on, gathered once.
#pragma once
#include <cstdint>
#include <string>

namespace engine::SystemInfo {

// A stable id of this machine for this app: derived from the machine id, never the machine id itself.
const std::string& deviceUniqueIdentifier();
const std::string& operatingSystem();  // e.g. "Linux 6.1.0"
const std::string& deviceModel();      // the machine architecture, e.g. "x86_64"
int64_t systemMemorySize();            // megabytes
std::string systemLanguage();          // from the locale settings, e.g. "English"
const std::string& processorType();    // the processor's model name; "" when the system does not tell
int32_t processorFrequency();          // the top speed in MHz; 0 when the system does not tell

}  // namespace engine::SystemInfo
