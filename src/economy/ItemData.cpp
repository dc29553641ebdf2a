// Reward pairs and their text form.
#include "economy/ItemData.h"

#include "economy/UserData.h"
#include "framework/core/TimeUtils.h"
#include "framework/utils/StringUtils.h"
#include "framework/utils/TextFormat.h"
#include "sdk/util/DebugUtil.h"
#include "storage/StorageManager.h"

namespace {
// Turns reward text into id and count pairs and formats counts for display. Split keeps empty
// parts, so ParseList returns one pair per segment and Parse has to accept empty text. Only the
// two-argument constructor notes the amount held; parsed pairs keep a captureCount of 0.
std::vector<std::string> Split(const std::string& text, char sep) {
  std::vector<std::string> parts;
  size_t start = 0;
  while (true) {
    size_t at = text.find(sep, start);
    parts.push_back(text.substr(start, at == std::string::npos ? std::string::npos : at - start));
    // The last part is pushed before this test, so text ending in a separator yields a final empty
    // part: "a,,b," gives "a", "", "b" and "".
    if (at == std::string::npos) return parts;
    start = at + 1;
  }
}
}  // namespace

ItemData::ItemData(int32_t id_, int32_t count_) : id(id_), count(count_) {
  using QuenlowSDK::Storage::StorageManager;
  // Without a loaded save there is nothing held yet.
  if (StorageManager::HasInstance() && StorageManager::Instance()->Inited())
    captureCount = UserData::Instance()->GetRes(static_cast<ResourceId>(id_));
}

ItemData ItemData::Parse(const std::string& cfg) {
  ItemData data;
  if (cfg.empty() || cfg == "0") return data;
  auto parts = Split(cfg, ',');
  // Only too few parts are an error. Further parts are ignored, so "7,5,9" reads as id 7 and count
  // 5.
  if (parts.size() < 2) {
    QuenlowSDK::DebugUtil::LogError("ItemData.Parse: \"{0}\" is not \"id,count\"", cfg);
    QuenlowSDK::DebugUtil::LogError("cfg:" + cfg);
    return data;
  }
  data.id = Framework::StringUtils::StringToInt(parts[0]);
  data.count = Framework::StringUtils::StringToInt(parts[1]);
  return data;
}

std::vector<ItemData> ItemData::ParseList(const std::string& cfg) {
  // Every part gives a pair, an empty one (0, 0): the empty text is one such pair.
  std::vector<ItemData> items;
  // Positions are kept: "1,2;;3,4" gives (1, 2), (0, 0) and (3, 4), so an index in the result
  // matches the segment in the text.
  for (const auto& part : Split(cfg, ';')) items.push_back(Parse(part));
  return items;
}

std::string ItemData::GetValueTextFormat(const ItemData& data) {
  if (data.id == static_cast<int32_t>(ResourceId::infinity_energy))
    return Framework::TimeUtils::GetTimeString(data.count, true);
  return TextFormat::Format("{0:N0}", data.count);
}
