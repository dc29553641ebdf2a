// The shipped economy: stars are what levels earn, so no rewarded video and no room chest pays more than a small
// share of the cheapest room's price in stars.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <limits>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

constexpr int32_t kStar = 201;  // ResourceId::Coin: the stars rooms are bought with
constexpr int32_t kPriceTypeStar = 3;  // ItemPriceType::Coin in a compound node price
// At most this share of the cheapest room's star price comes from one video or one chest.
constexpr double kShareOfRoom = 0.1;

json Read(const std::string& relative) {
  std::ifstream in(fs::path(HALVORY_ASSETS_DIR) / relative);
  EXPECT_TRUE(in) << relative;
  return json::parse(in);
}

std::vector<int32_t> Ids(const std::string& text) {
  std::vector<int32_t> ids;
  std::string piece;
  for (char c : text + ",") {
    if (c == ',' || c == '#') {
      if (!piece.empty()) ids.push_back(std::stoi(piece));
      piece.clear();
    } else if (c != ' ') {
      piece += c;
    }
  }
  return ids;
}

// Stars a bonus row pays, by bonus id.
std::map<int32_t, int32_t> StarsByBonus(const json& rows) {
  std::map<int32_t, int32_t> stars;
  for (const auto& r : rows) stars[r.at("id")] = r.at("rewardid") == kStar ? r.at("num").get<int32_t>() : 0;
  return stars;
}

bool HasMarker(const json& node, int32_t marker) {
  const auto& constraint = node.at("node_Constraint");
  return std::find(constraint.begin(), constraint.end(), marker) != constraint.end();
}

// Every room's price in stars as a player pays it: the nodes a player buys with stars, directly or through a
// compound price. Left out are the nodes that come without a purchase: those given along with another node's
// purchase, bind-give nodes (-3), and the chest's (-1), held items' (-2) and activity's (-7) nodes.
std::map<int32_t, int32_t> RoomStarPrices(const json& home) {
  std::map<int32_t, int32_t> compound;
  for (const auto& p : home.at("nodeprice")) {
    const auto parts = Ids(p.at("price").get<std::string>());
    compound[p.at("id")] = parts.size() == 2 && parts[0] == kPriceTypeStar ? parts[1] : 0;
  }
  std::set<int32_t> given;
  for (const auto& n : home.at("room_node"))
    if (n.contains("addition_nodes"))
      for (int32_t id : Ids(n.at("addition_nodes").get<std::string>())) given.insert(id);
  std::map<int32_t, int32_t> rooms;
  for (const auto& n : home.at("room_node")) {
    const int32_t resource = n.at("openResource");
    int32_t& sum = rooms[n.at("roomResID")];
    if (given.count(n.at("id")) || HasMarker(n, -1) || HasMarker(n, -2) || HasMarker(n, -3) || HasMarker(n, -7))
      continue;
    if (resource == kStar) sum += n.at("price").get<int32_t>();
    else if (compound.count(resource)) sum += compound[resource];
  }
  return rooms;
}

TEST(ShippedEconomyTest, TheFirstRoomCostsWhatItsStarNodesCostAPlayer) {
  // 10101 brings 10102 and 10113 along; 10104, 10105 and 10107 come from a chest, held items and an activity.
  const auto rooms = RoomStarPrices(Read("Configs/Home/homedata.json"));
  ASSERT_TRUE(rooms.count(101));
  EXPECT_EQ(rooms.at(101), 17);
}

TEST(ShippedEconomyTest, NoRewardedVideoOrRoomChestPaysMoreThanASmallShareOfARoom) {
  const json home = Read("Configs/Home/homedata.json");
  const json global = Read("Configs/Home/globaldata.json");
  const json ads = Read("Configs/UserGroup/ad.json");
  const auto rooms = RoomStarPrices(home);
  ASSERT_FALSE(rooms.empty());
  int32_t cheapest = std::numeric_limits<int32_t>::max();
  for (const auto& [room, price] : rooms) cheapest = std::min(cheapest, price);
  ASSERT_GT(cheapest, 0);
  const double most = kShareOfRoom * cheapest;

  // Videos: the rewarded-video rows' bonuses and every item of the rewarded-video shop's lists.
  // A shop item ("12#16") is one video that pays all its bonuses.
  const auto adStars = StarsByBonus(ads.at("bonus"));
  std::vector<std::pair<std::string, std::string>> videos;
  for (const auto& r : ads.at("rvad"))
    videos.emplace_back("rvad " + r.at("placeId").get<std::string>(), std::to_string(r.at("bonus").get<int32_t>()));
  for (const auto& r : ads.at("rvshoplist")) {
    std::stringstream list(r.at("list").get<std::string>());
    for (std::string item; std::getline(list, item, ',');)
      videos.emplace_back("rvshoplist " + std::to_string(r.at("id").get<int32_t>()), item);
  }
  ASSERT_FALSE(videos.empty());
  for (const auto& [where, item] : videos) {
    int32_t stars = 0;
    for (int32_t id : Ids(item)) {
      ASSERT_TRUE(adStars.count(id)) << where << " names bonus " << id;
      stars += adStars.at(id);
    }
    EXPECT_LE(stars, most) << where << ": " << item << " pays " << stars
                           << " stars for one video; the cheapest room costs " << cheapest;
  }

  // Chests: each room reward's bonuses together.
  const auto bonusStars = StarsByBonus(global.at("bonus"));
  for (const auto& chest : home.at("room_reward")) {
    int32_t stars = 0;
    for (int32_t id : chest.at("rewards")) {
      ASSERT_TRUE(bonusStars.count(id)) << "room_reward " << chest.at("id") << " names bonus " << id;
      stars += bonusStars.at(id);
    }
    EXPECT_LE(stars, most) << "room_reward " << chest.at("id") << " pays " << stars << " stars";
  }
}


// Each room after the first is a room of its own: none of its pieces is a kind (or a name) another room sells,
// every piece it sells for stars costs one to three wins, and each room costs at least the one before it and at
// most half as much again.
TEST(ShippedEconomyTest, EachRoomSellsPiecesOfItsOwnAtAFewWinsEach) {
  const json home = Read("Configs/Home/homedata.json");
  const json english = Read("Configs/LocaleConfig/locale_en.json");
  std::map<std::string, std::string> text;
  for (const auto& row : english) text[row.at("Key")] = row.at("Value");
  std::map<int32_t, std::string> nameOfType;
  for (const auto& t : home.at("room_itemtype")) nameOfType[t.at("id")] = text[t.at("item_NameKey").get<std::string>()];
  std::map<int32_t, int32_t> roomOfRes;
  std::vector<int32_t> order;  // rooms in the order the table gives them
  for (const auto& r : home.at("room")) {
    roomOfRes[r.at("prefabPath_ID")] = r.at("roomID");
    if (std::find(order.begin(), order.end(), r.at("roomID").get<int32_t>()) == order.end()) order.push_back(r.at("roomID"));
  }
  ASSERT_GE(order.size(), 3u);

  std::map<int32_t, std::set<int32_t>> types;
  std::map<int32_t, std::set<std::string>> names;
  for (const auto& n : home.at("room_node")) {
    const int32_t room = roomOfRes.at(n.at("roomResID")), type = n.at("nod_Type_ItemType");
    types[room].insert(type);
    ASSERT_TRUE(nameOfType.count(type)) << n.at("id") << " sells an item type the table lacks";
    EXPECT_FALSE(nameOfType[type].empty()) << "item type " << type << " has no English name";
    names[room].insert(nameOfType[type]);
    if (n.at("openResource") == kStar && n.at("price").get<int32_t>() > 0 && !HasMarker(n, -2)) {
      EXPECT_LE(n.at("price").get<int32_t>(), 3) << n.at("id") << " asks more than three wins";
    }
  }
  for (int32_t a : order)
    for (int32_t b : order) {
      if (a >= b) continue;
      for (int32_t type : types[a]) EXPECT_FALSE(types[b].count(type)) << "rooms " << a << " and " << b << " share item type " << type;
      for (const auto& name : names[a]) EXPECT_FALSE(names[b].count(name)) << "rooms " << a << " and " << b << " both sell a " << name;
    }

  const auto prices = RoomStarPrices(home);
  std::map<int32_t, int32_t> byRoom;  // a room of several looks costs what its dearest look costs
  for (const auto& [res, price] : prices) byRoom[roomOfRes.at(res)] = std::max(byRoom[roomOfRes.at(res)], price);
  for (size_t i = 1; i < order.size(); ++i) {
    const int32_t before = byRoom[order[i - 1]], now = byRoom[order[i]];
    EXPECT_GE(now, before) << "room " << order[i] << " costs less than room " << order[i - 1];
    EXPECT_LE(now * 2, before * 3) << "room " << order[i] << " costs " << now << " stars after room " << order[i - 1] << "'s " << before;
  }
}

}  // namespace
