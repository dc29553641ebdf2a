// Item lists.
#include "economy/ItemData.h"

#include <charconv>

#include "sdk/util/DebugUtil.h"

namespace {
bool Whole(std::string_view part, int32_t& out) {
  auto [end, ec] = std::from_chars(part.data(), part.data() + part.size(), out);
  return ec == std::errc() && end == part.data() + part.size();
}
}  // namespace

std::vector<ItemData> ItemData::ParseList(const std::string& text) {
  std::vector<ItemData> items;
  std::string_view rest = text;
  while (!rest.empty()) {
    size_t hash = rest.find('#');
    std::string_view entry = rest.substr(0, hash);
    rest = hash == std::string_view::npos ? std::string_view{} : rest.substr(hash + 1);
    if (entry.empty()) continue;
    size_t comma = entry.find(',');
    ItemData item;
    if (comma == std::string_view::npos || !Whole(entry.substr(0, comma), item.id) ||
        !Whole(entry.substr(comma + 1), item.count)) {
      QuenlowSDK::DebugUtil::LogError("ItemData.ParseList: \"{0}\" is not \"id,count\"; skipped", std::string(entry));
      continue;
    }
    items.push_back(item);
  }
  return items;
}
