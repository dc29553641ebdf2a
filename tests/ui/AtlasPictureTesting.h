// Checks that a layout's image shows a drawn picture: the sprite its node names ("SpriteAtlas/<atlas>/<name>")
// is an entry of that atlas file with an "art" recipe, not a plain placeholder shape.
#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace ui_testing {

struct PictureNode {
  const char* prefab;  // under the assets folder, without ".prefab.json"
  const char* node;    // the path of names below the layout's root
};

inline void ExpectDrawnPictures(const std::vector<PictureNode>& cases) {
  namespace fs = std::filesystem;
  using json = nlohmann::json;
  const fs::path assets = HALVORY_ASSETS_DIR;
  auto read = [](const fs::path& file) {
    std::ifstream in(file);
    return json::parse(in, nullptr, false);
  };
  std::map<std::string, std::map<std::string, std::string>> artOf;  // atlas -> sprite -> recipe
  for (const auto& c : cases) {
    json node = read(assets / (std::string(c.prefab) + ".prefab.json"));
    node = node.value("root", node);
    std::string rest = c.node;
    while (!rest.empty() && !node.is_null()) {
      const std::string step = rest.substr(0, rest.find('/'));
      rest = rest.find('/') == std::string::npos ? "" : rest.substr(rest.find('/') + 1);
      json next;
      for (const auto& child : node.value("children", json::array()))
        if (child.value("name", "") == step) next = child;
      node = next;
    }
    ASSERT_FALSE(node.is_null()) << c.prefab << ": no " << c.node;
    std::string sprite;
    for (const auto& component : node.value("components", json::array()))
      if (component.value("type", "") == "Image") sprite = component.value("sprite", "");
    const size_t slash = sprite.rfind('/');
    ASSERT_NE(slash, std::string::npos) << c.node << " names no sprite";
    const std::string atlas = sprite.substr(0, slash);
    if (!artOf.count(atlas))
      for (const auto& s : read(assets / (atlas + ".atlas.json")).value("sprites", json::array()))
        if (s.is_object()) artOf[atlas][s.value("name", "")] = s.value("art", "");
    const auto it = artOf[atlas].find(sprite.substr(slash + 1));
    ASSERT_NE(it, artOf[atlas].end()) << sprite;
    EXPECT_FALSE(it->second.empty()) << c.prefab << " " << c.node << ": " << sprite << " is a plain placeholder";
  }
}

}  // namespace ui_testing
