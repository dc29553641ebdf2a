// The row and column groups of the mode's windows and the mission chain's size no child to nothing: a group that sets its children's
// size along its axis takes it from what they prefer, and a child with no layout element, no text, no picture
// and no group of its own prefers nothing, so its icon vanishes and its labels run together.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace {

namespace fs = std::filesystem;
using json = nlohmann::json;

bool PrefersASize(const json& child) {
  for (const auto& c : child.value("components", json::array())) {
    const std::string type = c.value("type", "");
    if (type == "LayoutElement" || type == "Text" || type.find("LayoutGroup") != std::string::npos) return true;
    if (type == "Image" && !c.value("sprite", "").empty()) return true;
  }
  return false;
}

void Check(const json& node, const std::string& path, std::vector<std::string>& faults) {
  const std::string here = path + "/" + node.value("name", "");
  for (const auto& c : node.value("components", json::array())) {
    const std::string type = c.value("type", "");
    if (type != "HorizontalLayoutGroup" && type != "VerticalLayoutGroup") continue;
    const bool controls = c.value(type[0] == 'H' ? "childControlWidth" : "childControlHeight", true);
    if (!controls) continue;
    for (const auto& child : node.value("children", json::array()))
      if (!PrefersASize(child)) faults.push_back(here + " sizes " + child.value("name", "") + " to nothing");
  }
  for (const auto& child : node.value("children", json::array())) Check(child, here, faults);
}

// The mode's windows and the live features' (under "Activity"), and the mission chain's windows and home bar.
TEST(TMatchLayoutGroupTest, NoGroupOfTheModesWindowsSizesAChildToNothing) {
  const fs::path assets = HALVORY_ASSETS_DIR;
  std::vector<std::string> faults;
  size_t read = 0, chain = 0;
  struct Folder {
    const char* path;
    bool chainOnly;
  };
  for (const Folder& folder : {Folder{"Prefabs/UI/TMatch", false}, Folder{"Activity", false},
                               Folder{"Prefabs/UI/Home", true}, Folder{"Prefabs/UI/Story", true}})
    for (const auto& entry : fs::recursive_directory_iterator(assets / folder.path)) {
      const std::string name = entry.path().filename().string();
      if (name.find(".prefab.json") == std::string::npos) continue;
      if (folder.chainOnly) {
        if (name.find("MissionChain") == std::string::npos) continue;
        ++chain;
      }
      std::ifstream in(entry.path());
      const json prefab = json::parse(in, nullptr, false);
      ASSERT_FALSE(prefab.is_discarded()) << entry.path();
      ++read;
      Check(prefab, fs::relative(entry.path(), assets).generic_string(), faults);
    }
  EXPECT_GT(read, 40u);
  EXPECT_GE(chain, 8u) << "the mission chain's layouts were not read";
  EXPECT_TRUE(faults.empty()) << ::testing::PrintToString(faults);
}

}  // namespace
