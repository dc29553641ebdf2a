// Reading a stored level result: an object with an integer "level".
#include "triplematch/TMatchLevelData.h"

#include "sdk/util/DebugUtil.h"
#include "storage/StorageJson.h"

std::shared_ptr<TMatchLevelData> TMatchLevelData::Parse(const std::string& text, const std::string& where) {
  using namespace QuenlowSDK::Storage;
  using detail::ReadValue;
  auto data = std::make_shared<TMatchLevelData>();
  try {
    data->json = SaveDom::parse(text);
    if (!data->json.is_object()) throw StorageFormatError("the record is not an object");
    auto it = data->json.find("level");
    if (it == data->json.end()) throw StorageFormatError("save member 'level' is missing");
    ReadValue(*it, data->level, "level");
  } catch (const nlohmann::json::parse_error& e) {
    QuenlowSDK::DebugUtil::LogError("TMatchLevelData: not JSON (byte {0}) in {1}; ignored", e.byte, where);
    return nullptr;
  } catch (const std::exception& e) {
    QuenlowSDK::DebugUtil::LogError("TMatchLevelData: {0} in {1}; ignored", e.what(), where);
    return nullptr;
  }
  return data;
}
