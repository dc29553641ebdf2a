// The table folder, the test configuration folder and the names of table resources.
#include "sdk/table/TableManager.h"

#include "engine/core/Application.h"
#include "engine/core/ComponentRegistry.h"

namespace QuenlowSDK::Table {

ENGINE_REGISTER_COMPONENT(TableManager);

void TableManager::InitLocation(const std::string& path) {
  _tableLocation = path;
  _testConfigPath = engine::Application::persistentDataPath() + "/TestConfig";
}

std::string TableManager::TableName(const std::type_info& type) {
  std::string name = Framework::detail::TypeFullName(type);
  for (char& c : name)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  for (size_t at = name.find("table"); at != std::string::npos; at = name.find("table", at)) name.erase(at, 5);
  return name;
}

}  // namespace QuenlowSDK::Table
