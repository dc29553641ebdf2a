// The triple-match items as a player tells them apart: each kind is drawn from a recipe of its own outline and
// colour, and no two kinds that one shipped layout puts on a board share an outline in colours too close to tell.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include <fmt/format.h>
#include <fmt/ranges.h>
#include <nlohmann/json.hpp>

namespace {

using json = nlohmann::json;

// Kinds of one outline, or of two outlines a glance mixes up, need at least this distance between their
// colours (RGB, 0 to 255 a channel).
constexpr double kColourMargin = 100.0;
// Colours nearer than this read as one; a board shows at most this many kinds in one of them.
constexpr double kSameColour = 60.0;
constexpr size_t kKindsOfOneColour = 3;

// Outlines that read alike at a glance: the lobed ones, the pointed ones.
std::string Family(const std::string& shape) {
  if (shape == "clover" || shape == "flower") return "lobed";
  if (shape == "star" || shape == "sparkle") return "pointed";
  return shape;
}

json Read(const std::string& relative) {
  std::ifstream in(std::string(HALVORY_ASSETS_DIR) + "/" + relative);
  return json::parse(in, nullptr, false);
}

struct Look {
  std::string shape;  // the outline of the drawing recipe; empty without one
  int r = 0, g = 0, b = 0;
};

double Distance(const Look& a, const Look& b) {
  return std::sqrt(double((a.r - b.r) * (a.r - b.r) + (a.g - b.g) * (a.g - b.g) + (a.b - b.b) * (a.b - b.b)));
}

// Each item id's look: its row's `PrefabName` names its atlas entry.
std::map<int, Look> Looks(const json& items, const json& atlas) {
  std::map<std::string, Look> byName;
  for (const auto& e : atlas["sprites"]) {
    Look look;
    const std::string art = e.value("art", "");
    if (art.rfind("item:", 0) == 0) look.shape = art.substr(5);
    const std::string hex = e.value("color", "#000000");
    if (hex.size() >= 7) {
      look.r = std::stoi(hex.substr(1, 2), nullptr, 16);
      look.g = std::stoi(hex.substr(3, 2), nullptr, 16);
      look.b = std::stoi(hex.substr(5, 2), nullptr, 16);
    }
    byName[e.value("name", "")] = look;
  }
  std::map<int, Look> out;
  for (const auto& row : items) {
    auto it = byName.find(row.value("PrefabName", ""));
    out[row.value("Id", 0)] = it == byName.end() ? Look{} : it->second;
  }
  return out;
}

// Every kind a layout can put on its board that has no drawing or looks like another of them, one line each.
std::vector<std::string> LookFaults(const json& layouts, const std::map<int, Look>& looks) {
  std::vector<std::string> faults;
  for (const auto& layout : layouts) {
    std::set<int> kinds;
    for (const char* column : {"TargetItemId", "NormalItemId", "RandomItemId"})
      for (const auto& id : layout.value(column, json::array())) kinds.insert(id.get<int>());
    const int layoutId = layout.value("Id", 0);
    for (int a : kinds) {
      auto la = looks.find(a);
      if (la == looks.end() || la->second.shape.empty()) {
        faults.push_back(fmt::format("layout {}: item {} has no drawing", layoutId, a));
        continue;
      }
      size_t ofItsColour = 1;
      for (int b : kinds) {
        auto lb = looks.find(b);
        if (b == a || lb == looks.end() || lb->second.shape.empty()) continue;
        const double apart = Distance(la->second, lb->second);
        if (apart < kSameColour) ++ofItsColour;
        if (b < a || Family(lb->second.shape) != Family(la->second.shape) || apart >= kColourMargin) continue;
        faults.push_back(la->second.shape == lb->second.shape
                             ? fmt::format("layout {}: items {} and {} are both {} and {:.0f} apart in colour", layoutId,
                                           a, b, la->second.shape, apart)
                             : fmt::format("layout {}: items {} ({}) and {} ({}) look alike and are {:.0f} apart in colour",
                                           layoutId, a, la->second.shape, b, lb->second.shape, apart));
      }
      if (ofItsColour > kKindsOfOneColour && a == *std::find_if(kinds.begin(), kinds.end(), [&](int c) {
            auto lc = looks.find(c);
            return lc != looks.end() && !lc->second.shape.empty() && Distance(lc->second, la->second) < kSameColour;
          }))
        faults.push_back(fmt::format("layout {}: {} kinds in the colour of item {}", layoutId, ofItsColour, a));
    }
  }
  return faults;
}

TEST(TMatchItemArtTest, EveryShippedLayoutsKindsAreDrawnAndToldApart) {
  const json items = Read("Configs/TMatch/TMatchConfig/tmatch_item.json");
  const json atlas = Read("SpriteAtlas/TMatchItem.atlas.json");
  const json layouts = Read("Configs/TMatch/TMatchConfig/tmatch_layout.json");
  ASSERT_TRUE(items.is_array() && atlas.is_object() && layouts.is_array());
  const auto looks = Looks(items, atlas);
  std::set<std::string> shapes;
  for (const auto& [id, look] : looks) shapes.insert(look.shape);
  EXPECT_GE(shapes.size(), 12u) << "the items are drawn in too few outlines";
  std::string all;
  for (const auto& f : LookFaults(layouts, looks)) all += f + "\n";
  EXPECT_EQ(all, "");
}

TEST(TMatchItemArtTest, ALayoutWithTwoLookalikesOrAnUndrawnKindFailsNamingThem) {
  const std::map<int, Look> looks = {{101, {"heart", 200, 40, 40}}, {102, {"heart", 215, 60, 50}},
                                     {103, {"ring", 40, 50, 200}},   {104, {}},
                                     {105, {"clover", 250, 140, 0}}, {106, {"flower", 250, 150, 10}},
                                     {107, {"ring", 30, 60, 210}},   {108, {"drop", 35, 50, 205}},
                                     {109, {"plus", 45, 55, 195}},   {110, {"pill", 40, 45, 200}}};
  const json layouts = json::parse(R"([{"Id": 7, "TargetItemId": [101], "NormalItemId": [102, 103], "RandomItemId": []},
                                        {"Id": 8, "TargetItemId": [103], "NormalItemId": [101, 104]},
                                        {"Id": 9, "TargetItemId": [105], "NormalItemId": [106]},
                                        {"Id": 10, "TargetItemId": [103], "NormalItemId": [108, 109, 110]}])");
  const auto faults = LookFaults(layouts, looks);
  ASSERT_EQ(faults.size(), 4u) << fmt::format("{}", fmt::join(faults, "\n"));
  EXPECT_NE(faults[0].find("layout 7: items 101 and 102 are both heart"), std::string::npos) << faults[0];
  EXPECT_EQ(faults[1], "layout 8: item 104 has no drawing");
  EXPECT_NE(faults[2].find("layout 9: items 105 (clover) and 106 (flower) look alike"), std::string::npos) << faults[2];
  EXPECT_EQ(faults[3], "layout 10: 4 kinds in the colour of item 103");
}

}  // namespace
