// SDK design tables: any text as a table of rows.
#include "FuzzSupport.h"

#include "sdk/table/TableManager.h"

namespace {
struct FuzzRow {
  int32_t Id = 0;
  std::string Name;
};
void from_json(const nlohmann::json& j, FuzzRow& row) {
  row.Id = j.at("Id").get<int32_t>();
  row.Name = j.value("Name", "");
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzing::SetUpOnce();
  QuenlowSDK::Table::TableManager::DeSerialize<FuzzRow>(std::string(fuzzing::Text(data, size)), "fuzz");
  return 0;
}
