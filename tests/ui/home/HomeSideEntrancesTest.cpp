// Home's side entrances and the rooms under them: on phones and tablets, every entrance down home's sides, all of
// them shown where the home window places its side groups, with the mission-chain panel up or not, stands clear
// of every piece each shipped room can show and of its background's window, curtains, door or shed, as the
// room's camera frames the room and the window root scales the entrances, and of the panel, the bottom bars and
// each other.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "artgen/RoomFixtures.h"
#include "engine/ui/Screen.h"
#include "framework/core/UINameConst.h"
#include "app/BoardPixels.h"
#include "ui/missionchain/MissionChainTesting.h"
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
// group where the window template puts it.
std::vector<Box> Entrances(const json& group, float rootW, float rootH) {
  const json& r = Rect(group);
  const float x = r.at("anchorMin")[0].get<float>() * rootW + r.at("anchoredPosition")[0].get<float>();
  float top = rootH + r.at("anchoredPosition")[1].get<float>();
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

// Home on a screen of w x h pixels with every side entrance shown: where the window lays them out once its
// groups have come to rest, with or without the mission-chain panel in its top group.
class HomeSideEntrancesTest : public MissionChainTest {
 protected:
  struct Placed {
    std::vector<std::pair<std::string, Box>> entrances;
    std::vector<std::pair<std::string, Box>> others;  // the panel, the bottom bars and the download button
  };
  Placed Place(float w, float h) {
    Placed out;
    engine::Screen::SetResolution(static_cast<int32_t>(w), static_cast<int32_t>(h));
    auto* window = UIMainGroupController::Show();
    EXPECT_NE(window, nullptr);
    if (!window) return out;
    for (const char* side : {"Root/LeftGroup", "Root/RightGroup"}) {
      engine::Transform* group = window->transform()->Find(side);
      EXPECT_NE(group, nullptr) << side;
      for (int i = 0; group && i < group->childCount(); ++i) group->GetChild(i)->gameObject()->SetActive(true);
    }
    RunSeconds(0.6f);
    // An entrance is its own box and those of its parts, such as a bundle's face.
    for (const char* side : {"Root/LeftGroup", "Root/RightGroup"})
      if (engine::Transform* group = window->transform()->Find(side))
        for (int i = 0; i < group->childCount(); ++i) {
          engine::Transform* e = group->GetChild(i);
          Box box = halvory::testing::ScreenRect(e);
          for (int j = 0; j < e->childCount(); ++j) {
            if (!e->GetChild(j)->gameObject()->activeInHierarchy()) continue;
            const Box part = halvory::testing::ScreenRect(e->GetChild(j));
            box = {std::min(box[0], part[0]), std::min(box[1], part[1]), std::max(box[2], part[2]), std::max(box[3], part[3])};
          }
          out.entrances.push_back({e->gameObject()->name, box});
        }
    if (auto* panel = window->MissionChainPart()) out.others.push_back({"the chain panel", halvory::testing::ScreenRect(panel->transform())});
    for (const char* other : {"Root/BottomButtonGroup", "BottomGroup", "Root/Bottom/MsgUI/ButtonDownLoad"})
      if (engine::Transform* t = window->transform()->Find(other)) out.others.push_back({other, halvory::testing::ScreenRect(t)});
    EXPECT_TRUE(M().CloseWindow(UINameConst::UIMainGroup, true));
    RunFrames(2);
    return out;
  }
};

// Across and down by which two boxes overlap; both above a pixel is a cover.
bool Covers(const Box& a, const Box& b, float& across, float& down) {
  const auto [w, h] = halvory::testing::Overlap(a, b);
  across = w;
  down = h;
  return across > 1 && down > 1;
}

TEST_F(HomeSideEntrancesTest, NoEntranceCoversAPieceOfAnyRoomThePanelOrTheBottomBar) {
  // Every room shipped, whether the room table lists it or not.
  std::vector<std::string> rooms;
  for (const auto& dir : std::filesystem::directory_iterator(std::filesystem::path(HALVORY_ASSETS_DIR) / "RoomRes/Configs/Room"))
    if (dir.is_directory() && dir.path().filename().string().rfind("Room", 0) == 0)
      rooms.push_back(dir.path().filename().string().substr(4));
  std::sort(rooms.begin(), rooms.end());
  const json table = Read("Configs/Home/homedata.json");
  ASSERT_FALSE(table.is_discarded());
  for (const auto& row : table.at("room"))
    EXPECT_TRUE(std::count(rooms.begin(), rooms.end(), std::to_string(row.at("prefabPath_ID").get<int>())))
        << "room " << row.at("prefabPath_ID") << " of the table is not shipped";
  ASSERT_GE(rooms.size(), 4u);
  constexpr float kDesignW = 864, kDesignH = 1720;  // the room camera's design, in room pixels
  int checked = 0;
  // Home as usual, then with a mission chain running and its panel at the top.
  for (bool panel : {false, true}) {
    if (panel) PlainChain(3, 1);
    // Phones of 16:9 and 19.5:9, and tablets of 16:10, 5:3 (1.6) and 4:3, upright.
    for (const auto& [w, h] : {std::pair{720.0f, 1280.0f}, std::pair{720.0f, 1560.0f}, std::pair{1200.0f, 1920.0f},
                               std::pair{800.0f, 1280.0f}, std::pair{768.0f, 1280.0f}, std::pair{1536.0f, 2048.0f},
                               std::pair{768.0f, 1024.0f}}) {
      const Placed placed = Place(w, h);
      const std::string where = std::to_string(int(w)) + "x" + std::to_string(int(h)) + (panel ? " with the panel" : "");
      ASSERT_EQ(placed.entrances.size(), 5u) << where;
      ASSERT_EQ(placed.others.size(), panel ? 4u : 3u) << where;
      float across = 0, down = 0;
      for (size_t i = 0; i < placed.entrances.size(); ++i) {
        const auto& [name, e] = placed.entrances[i];
        EXPECT_TRUE(e[0] >= -1 && e[1] >= -1 && e[2] <= w + 1 && e[3] <= h + 1)
            << where << ": " << name << " leaves the screen: " << e[0] << "," << e[1] << " to " << e[2] << "," << e[3];
        for (size_t j = i + 1; j < placed.entrances.size(); ++j)
          EXPECT_FALSE(Covers(e, placed.entrances[j].second, across, down))
              << where << ": " << name << " lies over " << placed.entrances[j].first << " by " << across << " x " << down;
        for (const auto& [other, o] : placed.others)
          EXPECT_FALSE(Covers(e, o, across, down)) << where << ": " << name << " lies over " << other << " by " << across
                                                   << " x " << down << " pixels";
      }
      // The room camera shows the design's width, or its height on a screen narrower than the design.
      const float shownWidth = w / h > kDesignW / kDesignH ? kDesignW : kDesignH * w / h;
      const float perPixel = w / shownWidth;
      for (const std::string& room : rooms) {
        std::map<std::string, std::array<float, 2>> sizes;
        const json atlas = Read("SpriteAtlas/RoomArt" + room + ".atlas.json");
        const json offsets = Read("RoomRes/Configs/Room/Room" + room + "/Offset.json");
        ASSERT_FALSE(atlas.is_discarded() || offsets.is_discarded()) << room;
        std::string theme;
        for (const auto& s : atlas.at("sprites")) {
          if (s.contains("rect")) sizes[s.value("name", "")] = {s["rect"][2].get<float>(), s["rect"][3].get<float>()};
          if (s.value("name", "") == "room2d_Room" + room) theme = s.value("art", "").substr(5);  // "room:<theme>"
        }
        // The background's own fixtures: its window, curtains and rod, door or shed.
        const artgen::RoomFixtures* fixtures = artgen::RoomFixturesOf(theme);
        ASSERT_NE(fixtures, nullptr) << "room " << room << " draws no known background: " << theme;
        for (const artgen::FixtureBox& f : artgen::FixtureBoxes(*fixtures)) {
          const Box fixture{w / 2 + f.left * perPixel, h / 2 + f.bottom * perPixel, w / 2 + f.right * perPixel,
                            h / 2 + f.top * perPixel};
          ++checked;
          for (const auto& [name, e] : placed.entrances)
            EXPECT_FALSE(Covers(fixture, e, across, down))
                << where << ": " << name << " covers the " << f.name << " of room " << room << " by " << across
                << " x " << down << " pixels";
        }
        for (const auto& node : offsets.at("nodes"))
          for (const auto& item : node.at("items")) {
            const std::string id = item.value("id", "");
            const auto size = sizes.find(id);
            if (size == sizes.end()) continue;
            for (const auto& at : item.at("pos")) {
              const float cx = w / 2 + at["value"]["x"].get<float>() * perPixel, cy = h / 2 + at["value"]["y"].get<float>() * perPixel;
              const float hw = size->second[0] / 2 * perPixel, hh = size->second[1] / 2 * perPixel;
              ++checked;
              for (const auto& [name, e] : placed.entrances)
                EXPECT_FALSE(Covers({cx - hw, cy - hh, cx + hw, cy + hh}, e, across, down))
                    << where << ": " << name << " covers " << id << " of room " << room << " by " << across << " x "
                    << down << " pixels";
            }
          }
      }
    }
  }
  EXPECT_GT(checked, 2000);
}

// On a 4:3 tablet the side groups move out beside the panel; a hide and show keeps them there, and once the
// chain's panel goes they come back to their usual place and size.
TEST_F(HomeSideEntrancesTest, TheGroupsKeepThePanelsPlaceThroughAHideAndComeBackWhenItGoes) {
  PlainChain(3, 1);
  engine::Screen::SetResolution(1536, 2048);
  auto* window = UIMainGroupController::Show();
  ASSERT_NE(window, nullptr);
  RunSeconds(0.6f);
  auto* left = dynamic_cast<engine::RectTransform*>(window->transform()->Find("Root/LeftGroup"));
  auto* right = dynamic_cast<engine::RectTransform*>(window->transform()->Find("Root/RightGroup"));
  ASSERT_TRUE(left && right && window->MissionChainPart());
  const float besideX = left->anchoredPosition().x;
  EXPECT_LT(besideX, window->LeftGroupPos().in) << "the left group would lie over the panel's edge";
  EXPECT_LT(left->localScale().x, 1.0f);
  UIMainGroupController::AnimHide();
  RunSeconds(0.6f);
  EXPECT_FLOAT_EQ(left->anchoredPosition().x, window->LeftGroupPos().out);
  ASSERT_TRUE(UIMainGroupController::TryAnimShow());
  RunSeconds(0.6f);
  EXPECT_FLOAT_EQ(left->anchoredPosition().x, besideX) << "the in-animation brings it back beside the panel";
  window->FinishCurMissionChain();
  RunSeconds(0.3f);
  for (const auto& [group, pos] : {std::pair{left, window->LeftGroupPos()}, std::pair{right, window->RightGroupPos()}}) {
    EXPECT_FLOAT_EQ(group->anchoredPosition().x, pos.in);
    EXPECT_FLOAT_EQ(group->anchoredPosition().y, -140.0f);
    EXPECT_FLOAT_EQ(group->localScale().x, 1.0f);
  }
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
