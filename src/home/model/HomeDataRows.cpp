// Parsing and prices of the home design rows.
#include "home/model/HomeDataRows.h"

#include <charconv>
#include <stdexcept>
#include <string_view>

#include "config/tables/MainDataConfigManager.h"
#include "economy/ResourceId.h"
#include "framework/utils/CommonUtilsLog.h"
#include "home/model/HomeDataConfigManager.h"
#include "home/view/HomeViewConfig.h"

namespace {

// Turns the text columns of the design rows into typed lists, maps and prices, and answers price
// and reward questions from them. Columns are cut with Split and numbers read with Whole, which
// rejects a bad piece with std::invalid_argument naming the column. The pieces are views into the
// text they were cut from, so text that is kept is copied into a std::string. GetCost and
// CoinPrice may also look into the compound prices held by HomeDataConfigManager.
std::vector<std::string_view> Split(std::string_view text, char sep) {
  std::vector<std::string_view> pieces;
  size_t start = 0;
  while (true) {
    size_t at = text.find(sep, start);
    pieces.push_back(text.substr(start, at == std::string_view::npos ? std::string_view::npos : at - start));
    if (at == std::string_view::npos) return pieces;
    start = at + 1;
  }
}

std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '\r' || s.front() == '\n')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r' || s.back() == '\n')) s.remove_suffix(1);
  return s;
}

template <typename I>
I Whole(std::string_view piece, const char* field) {
  std::string_view t = Trim(piece);
  if (!t.empty() && t.front() == '+') t.remove_prefix(1);
  I value{};
  auto [ptr, ec] = std::from_chars(t.data(), t.data() + t.size(), value);
  if (t.empty() || ec != std::errc() || ptr != t.data() + t.size())
    throw std::invalid_argument(std::string(field) + ": \"" + std::string(piece) + "\" is not a whole number");
  return value;
}

std::string_view Second(const std::vector<std::string_view>& pieces, std::string_view entry, const char* field) {
  if (pieces.size() < 2)
    throw std::invalid_argument(std::string(field) + ": the entry \"" + std::string(entry) + "\" has no second part");
  return pieces[1];
}

// "lamp#12,rug#15" gives lamp 12 and rug 15. Part names are not trimmed, so a blank after the
// comma belongs to the name.
void PartsByNode(const std::string& text, std::unordered_map<std::string, int32_t>& out, const char* field) {
  // Split returns one empty piece for an empty text, which Second would reject, so an unfilled
  // column has to leave here.
  if (text.empty()) return;
  for (auto entry : Split(text, ',')) {
    auto pieces = Split(entry, '#');
    int32_t node = Whole<int32_t>(Second(pieces, entry, field), field);
    if (!out.emplace(std::string(pieces[0]), node).second)
      throw std::invalid_argument(std::string(field) + ": the part \"" + std::string(pieces[0]) + "\" is listed twice");
  }
}

}  // namespace

int32_t ItemPrice::ToResource() const {
  if (type == static_cast<int32_t>(ItemPriceType::Diamond)) return static_cast<int32_t>(ResourceId::Diamond);
  if (type == static_cast<int32_t>(ItemPriceType::Coin)) return static_cast<int32_t>(ResourceId::Coin);
  return type;
}

// Appends to the derived lists, so it must run once per row: a second call would double
// AdditionalGiveNodes and throw on a part already in its map.
void TableRoom_Node::Parse() {
  if (!addition_nodes.empty())
    for (auto piece : Split(addition_nodes, ',')) AdditionalGiveNodes.push_back(Whole<int32_t>(piece, "addition_nodes"));
  PartsByNode(partShowByOtherNode, PartShowByOtherNode, "partShowByOtherNode");
  PartsByNode(partHideByOtherNode, PartHideByOtherNode, "partHideByOtherNode");
  if (!hideOnSelect.empty())
    for (auto piece : Split(hideOnSelect, '#')) HideOnSelectParts.emplace_back(piece);
  if (overrideOffset.size() == 1) CommonUtils::LogWarning("Node " + std::to_string(id) + "'s overrideOffset Error");
  if (!showAlongWithNodeItem.empty()) {
    // Works on a copy, so the column keeps its backslashes. "5,Root\Lamp" becomes item "5" and
    // path "Root/Lamp".
    std::string text = showAlongWithNodeItem;
    for (char& c : text)
      if (c == '\\') c = '/';
    for (auto entry : Split(text, '|')) {
      auto pieces = Split(entry, ',');
      PartAlongWithItem rule;
      rule.part_relative_path = std::string(Second(pieces, entry, "showAlongWithNodeItem"));
      rule.node_item = std::string(pieces[0]);
      // A rule whose item id names no node can never hold; it is dropped with ParseNodeID's line.
      auto node = Home::Core::ParseNodeID(rule.node_item);
      if (!node) continue;
      rule.along_node = *node;
      PartShowAlongWithItems.push_back(std::move(rule));
    }
  }
  if (!hideWhenChoose.empty())
    for (auto piece : Split(hideWhenChoose, '|')) HideNodesWhenChoose.push_back(Whole<int64_t>(piece, "hideWhenChoose"));
  if (!levelUnlock.empty())
    for (auto piece : Split(levelUnlock, ',')) UnlockLevels.push_back(Whole<int32_t>(piece, "levelUnlock"));
  if (!firstConfirmAlong.empty()) FirstConfirmAlongNodes = firstConfirmAlong;
  if (!playOtherAnimOnBuy.empty()) {
    // Unlike a bad number in the columns above, an error here does not leave Parse: it is logged
    // and the map emptied, so no half-read list stays. "12_open#15_shut" gives 12 open and 15
    // shut.
    try {
      for (auto entry : Split(playOtherAnimOnBuy, '#')) {
        auto pieces = Split(entry, '_');
        auto name = Second(pieces, entry, "playOtherAnimOnBuy");
        int64_t node = Whole<int64_t>(pieces[0], "playOtherAnimOnBuy");
        if (!PlayOtherNodeAnimOnBought.emplace(node, std::string(name)).second)
          throw std::invalid_argument("playOtherAnimOnBuy: node " + std::to_string(node) + " is listed twice");
      }
    } catch (const std::exception& e) {
      CommonUtils::LogWarning(e.what());
      PlayOtherNodeAnimOnBought.clear();
    }
  }
}

// Tries the coin resource, then the compound table, and otherwise takes openResource as the price
// type unchanged. Resource 201 with price 500 gives type 3 and cost 500; for a compound id the
// row's own price is not used.
std::shared_ptr<ItemPrice> TableRoom_Node::GetCost() const {
  if (openResource == static_cast<int32_t>(ResourceId::Coin))
    return std::make_shared<ItemPrice>(static_cast<int32_t>(ItemPriceType::Coin), price);
  auto* tables = HomeDataConfigManager::Instance();
  if (tables->IsCompoundNodePrice(openResource)) return tables->GetNodePrice(openResource);
  return std::make_shared<ItemPrice>(openResource, price);
}

// A cost in anything but coins counts as 1, so a node priced at 50 diamonds gives 1.
int32_t TableRoom_Node::CoinPrice() const {
  if (openResource == static_cast<int32_t>(ResourceId::Coin)) return price;
  auto cost = GetCost();
  return cost->type == static_cast<int32_t>(ItemPriceType::Coin) ? cost->cost : 1;
}

bool TableRoom_Node::HasMarker(int32_t marker) const {
  for (int32_t v : node_Constraint)
    if (v == marker) return true;
  return false;
}

// True when no entry differs from -1, so an empty list counts as well; {-1, 4} gives false.
bool RoomRewardJson::IsRoomFinishReward() const {
  for (int32_t v : cond)
    if (v != -1) return false;
  return true;
}

std::vector<ResData> RoomRewardJson::GetRewards() const {
  std::vector<ResData> out;
  for (int32_t id : rewards) {
    const auto* bonus = Quenlow::MainDataConfigManager::Instance()->GetBonus(id);
    if (!bonus) continue;
    ResData entry;
    entry.id = bonus->rewardid;
    entry.num.Init(std::to_string(bonus->num));
    out.push_back(std::move(entry));
  }
  return out;
}

void NodePriceJson::ParsePrice(int32_t group, const std::string& text) {
  if (text.empty()) return;
  auto pieces = Split(text, ',');
  int32_t type = Whole<int32_t>(pieces[0], "nodeprice");
  int32_t cost = Whole<int32_t>(Second(pieces, text, "nodeprice"), "nodeprice");
  m_Prices[group] = std::make_shared<ItemPrice>(type, cost);
}

void NodePriceJson::Parse(const nlohmann::json& raw) {
  // The price column goes in first, so a filled "price_0" member of the row replaces it as the
  // default.
  ParsePrice(DefaultGroup, price);
  if (raw.is_object())
    for (auto it = raw.begin(); it != raw.end(); ++it) {
      const std::string& key = it.key();
      auto at = key.find("price_");
      if (at == std::string::npos) continue;
      // Only the marker is cut out and the rest must be a number: "price_2" gives group 2, while
      // "old_price_2" leaves "old_2" and throws.
      std::string rest = key.substr(0, at) + key.substr(at + 6);
      int32_t group = Whole<int32_t>(rest, "nodeprice group");
      if (!it->is_string() && !it->is_number())
        throw std::invalid_argument("nodeprice " + std::to_string(id) + ": \"" + key + "\" must be text");
      ParsePrice(group, it->is_string() ? it->get<std::string>() : it->dump());
    }
  if (m_Prices.empty()) CommonUtils::LogWarning("NodePrice " + std::to_string(id) + " has no real price");
}

// A stored price is handed out as the shared object itself, so changing it changes the table.
// Without a default group the answer is a new price of 0 coins, even if other groups have one.
std::shared_ptr<ItemPrice> NodePriceJson::CurPrice() const {
  auto it = m_Prices.find(DefaultGroup);
  if (it != m_Prices.end()) return it->second;
  return std::make_shared<ItemPrice>(static_cast<int32_t>(ItemPriceType::Coin), 0);
}
