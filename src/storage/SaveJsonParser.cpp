// The order-keeping save JSON parser.
#include "storage/SaveJsonParser.h"

namespace QuenlowSDK::Storage {

bool SaveJsonParser::Parse(std::string_view text, Dom& doc, std::string& why) {
  doc = Dom();
  SaveJsonParser parser(doc);
  if (Dom::sax_parse(text, &parser)) return true;
  doc = Dom();
  why = "not JSON (stopped at byte " + std::to_string(parser.failedAt_) + ")";
  return false;
}

SaveJsonParser::Dom* SaveJsonParser::Add(Dom&& value) {
  if (open_.empty()) {
    root_ = std::move(value);
    return &root_;
  }
  Dom& parent = *open_.back();
  if (parent.is_array()) {
    auto& items = parent.get_ref<Dom::array_t&>();
    items.push_back(std::move(value));
    return &items.back();
  }
  // Straight onto the member vector, past the name search of the map's own insert.
  auto& members = static_cast<Dom::object_t::Container&>(parent.get_ref<Dom::object_t&>());
  members.emplace_back(std::move(key_), std::move(value));
  return &members.back().second;
}

}  // namespace QuenlowSDK::Storage
