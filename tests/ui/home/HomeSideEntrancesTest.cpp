// Home's side entrances and the rooms under them: on phones and tablets, every entrance down home's sides, all of
// them shown where the home window places its side groups, stands clear of every piece each room of the room
// table can show, as the room's camera frames the room and the window root scales the entrances.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/ui/Screen.h"
#include "framework/core/UINameConst.h"
#include "ui/RewardTesting.h"
#include "ui/home/UIMainGroupController.h"

namespace ui_testing {
namespace {

using json = nlohmann::json;
using Box = std::array<float, 4>;  // left, bottom, right, top, in screen pixels from the bottom-left

json Read(const std::string& file) {
  std::ifstream in(std::filesystem::path(HALVORY_ASSETS_DIR) / file);
  return json::parse(in, nullptr, false);
}

const json* Child(const json& node, const std::string& name) {
  const auto children = node.find("children");
  if (children == node.end()) return nullptr;
  for (const auto& c : *children)
    if (c.value("name", "") == name) return &c;
  return nullptr;
}

const json& Rect(const json& node) {
  for (const auto& c : node.at("components"))
    if (c.value("type", "") == "RectTransform") return c;
  throw std::runtime_error(node.value("name", "?") + " has no rect");
}

// The entrances of a side group stacked from its top as its vertical layout does, in window-root units, with the
// group at `at` (its anchored position).
std::vector<Box> Entrances(const json& group, float rootW, float rootH, std::array<float, 2> at) {
  const json& r = Rect(group);
  const float anchorX = r.at("anchorMin")[0].get<float>() * rootW;
  const float x = anchorX + at[0];
  float top = rootH + at[1];
  float spacing = 0;
  for (const auto& c : group.at("components"))
    if (c.value("type", "") == "VerticalLayoutGroup") spacing = c.value("spacing", 0.0f);
  std::vector<Box> out;
  for (const auto& child : group.value("children", json::array())) {
    const json& size = Rect(child).at("sizeDelta");
    const float w = size[0].get<float>(), h = size[1].get<float>();
    out.push_back({x - w / 2, top - h, x + w / 2, top});
    top -= h + spacing;
  }
  return out;
}

std::vector<Box> Entrances(const json& group, float rootW, float rootH) {
  const json& at = Rect(group).at("anchoredPosition");
  return Entrances(group, rootW, rootH, {at[0].get<float>(), at[1].get<float>()});
}

// The home window on a screen of that size, for where it places its side groups once shown.
using HomeSideEntrancesTest = RewardTest;

TEST_F(HomeSideEntrancesTest, NoEntranceCoversAPieceOfAnyRoom) {
  std::vector<std::string> rooms;
  const json table = Read("Configs/Home/homedata.json");
  ASSERT_FALSE(table.is_discarded());
  for (const auto& row : table.at("room")) rooms.push_back(std::to_string(row.at("prefabPath_ID").get<int>()));
  ASSERT_GE(rooms.size(), 4u);
  const json home = Read("Prefabs/UI/Home/UIMainGroup.prefab.json");
  ASSERT_FALSE(home.is_discarded());
  const json top = home.value("root", home);
  ASSERT_NE(Child(top, "Root"), nullptr);
  const json& root = *Child(top, "Root");
  constexpr float kRefW = 1080, kRefH = 1920, kMatch = 0.5f;  // the window root's scaler (UIRoot)
  constexpr float kDesignW = 864, kDesignH = 1720;  // the room camera's design, in room pixels
  int checked = 0;
  // Phones of 16:9 and 19.5:9, and tablets of 16:10, 5:3 (1.6) and 4:3, upright.
  for (const auto& [w, h] : {std::pair{720.0f, 1280.0f}, std::pair{720.0f, 1560.0f}, std::pair{1200.0f, 1920.0f},
                             std::pair{800.0f, 1280.0f}, std::pair{768.0f, 1280.0f}, std::pair{1536.0f, 2048.0f},
                             std::pair{768.0f, 1024.0f}}) {
    engine::Screen::SetResolution(static_cast<int32_t>(w), static_cast<int32_t>(h));
    auto* window = UIMainGroupController::Show();
    ASSERT_NE(window, nullptr);
    RunFrames(1);
    std::map<std::string, std::array<float, 2>> placed;
    for (const char* side : {"LeftGroup", "RightGroup"}) {
      auto* rt = dynamic_cast<engine::RectTransform*>(window->transform()->Find(std::string("Root/") + side));
      ASSERT_NE(rt, nullptr) << side;
      placed[side] = {rt->anchoredPosition().x, rt->anchoredPosition().y};
    }
    ASSERT_TRUE(M().CloseWindow(UINameConst::UIMainGroup, true));
    RunFrames(2);
    const float scale = std::exp((1 - kMatch) * std::log(w / kRefW) + kMatch * std::log(h / kRefH));
    const float rootW = w / scale, rootH = h / scale;
    std::vector<std::pair<std::string, Box>> entrances;
    for (const char* side : {"LeftGroup", "RightGroup"}) {
      const json* group = Child(root, side);
      ASSERT_NE(group, nullptr) << side;
      const auto boxes = Entrances(*group, rootW, rootH, placed[side]);
      for (size_t i = 0; i < boxes.size(); ++i) {
        const Box& b = boxes[i];
        entrances.push_back({(*group)["children"][i].value("name", ""), {b[0] * scale, b[1] * scale, b[2] * scale, b[3] * scale}});
      }
    }
    // The room camera shows the design's width, or its height on a screen narrower than the design.
    const float shownWidth = w / h > kDesignW / kDesignH ? kDesignW : kDesignH * w / h;
    const float perPixel = w / shownWidth;
    for (const std::string& room : rooms) {
      std::map<std::string, std::array<float, 2>> sizes;
      const json atlas = Read("SpriteAtlas/RoomArt" + room + ".atlas.json");
      const json offsets = Read("RoomRes/Configs/Room/Room" + room + "/Offset.json");
      ASSERT_FALSE(atlas.is_discarded() || offsets.is_discarded()) << room;
      for (const auto& s : atlas.at("sprites"))
        if (s.contains("rect")) sizes[s.value("name", "")] = {s["rect"][2].get<float>(), s["rect"][3].get<float>()};
      for (const auto& node : offsets.at("nodes"))
        for (const auto& item : node.at("items")) {
          const std::string id = item.value("id", "");
          const auto size = sizes.find(id);
          if (size == sizes.end()) continue;
          for (const auto& at : item.at("pos")) {
            const float cx = w / 2 + at["value"]["x"].get<float>() * perPixel, cy = h / 2 + at["value"]["y"].get<float>() * perPixel;
            const float hw = size->second[0] / 2 * perPixel, hh = size->second[1] / 2 * perPixel;
            ++checked;
            for (const auto& [name, e] : entrances) {
              const float across = std::min(cx + hw, e[2]) - std::max(cx - hw, e[0]);
              const float down = std::min(cy + hh, e[3]) - std::max(cy - hh, e[1]);
              EXPECT_FALSE(across > 1 && down > 1) << w << "x" << h << ": " << name << " covers " << id << " of room "
                                                   << room << " by " << across << " x " << down << " pixels";
            }
          }
        }
    }
  }
  EXPECT_GT(checked, 1000);
}

// A story's Skip stands in the story's own top band, above home's side entrances, so that a shop's countdown
// shown beside a story is never under it.
TEST_F(HomeSideEntrancesTest, TheStorysSkipStandsInItsTopBandAboveTheSideEntrances) {
  const json story = Read("Prefabs/UI/Story/UIStory.prefab.json");
  const json home = Read("Prefabs/UI/Home/UIMainGroup.prefab.json");
  ASSERT_FALSE(story.is_discarded() || home.is_discarded());
  const json storyTop = story.value("root", story), homeTop = home.value("root", home);
  const json* storyRoot = Child(storyTop, "Root");
  const json* homeRoot = Child(homeTop, "Root");
  ASSERT_TRUE(storyRoot && homeRoot);
  const json* skip = Child(*storyRoot, "SkipButton");
  const json* band = Child(*storyRoot, "TopTargetlPosition");
  ASSERT_TRUE(skip && band);
  constexpr float kW = 1080, kH = 1920;
  const json& s = Rect(*skip);
  const float sx = s.at("anchorMin")[0].get<float>() * kW + s.at("anchoredPosition")[0].get<float>();
  const float sy = kH + s.at("anchoredPosition")[1].get<float>();
  const float sw = s.at("sizeDelta")[0].get<float>() / 2, sh = s.at("sizeDelta")[1].get<float>() / 2;
  const float bandBottom = kH - Rect(*band).at("sizeDelta")[1].get<float>();
  EXPECT_GE(sy - sh, bandBottom) << "the Skip hangs below the story's top band";
  for (const char* side : {"LeftGroup", "RightGroup"})
    for (const Box& e : Entrances(*Child(*homeRoot, side), kW, kH)) {
      const float across = std::min(sx + sw, e[2]) - std::max(sx - sw, e[0]);
      const float down = std::min(sy + sh, e[3]) - std::max(sy - sh, e[1]);
      EXPECT_FALSE(across > 1 && down > 1) << "the Skip lies over an entrance of " << side << " by " << across << " x " << down;
    }
}

}  // namespace
}  // namespace ui_testing
