// The test configuration lives in the persistent data folder.
#include "sdk/table/TableManager.h"

#include "engine/core/Application.h"

namespace QuenlowSDK::Table {

void TableManager::InitLocation(const std::string& path) {
  location = path;
  testConfigPath = engine::Application::persistentDataPath() + "/TestConfig";
}

}  // namespace QuenlowSDK::Table
