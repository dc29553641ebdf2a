// Checks that a layout's image shows a drawn picture: the sprite its node names ("SpriteAtlas/<atlas>/<name>")
// is an entry of that atlas file with an "art" recipe, not a plain placeholder shape; the same for the sprites
// particle systems draw.
#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace ui_testing {

struct PictureNode {
  const char* prefab;  // under the assets folder, without ".prefab.json"
  const char* node;    // the path of names below the layout's root
};

inline nlohmann::json ReadAssetJson(const std::string& file) {
  std::ifstream in(std::filesystem::path(HALVORY_ASSETS_DIR) / file);
  return nlohmann::json::parse(in, nullptr, false);
}

// The "art" recipe of a sprite named "SpriteAtlas/<atlas>/<name>": "" for a plain placeholder, nullopt when the
// atlas has no such entry.
inline std::optional<std::string> ArtRecipe(const std::string& sprite) {
  static std::map<std::string, std::map<std::string, std::string>> artOf;  // atlas -> sprite -> recipe
  const size_t slash = sprite.rfind('/');
  if (slash == std::string::npos) return std::nullopt;
  const std::string atlas = sprite.substr(0, slash);
  if (!artOf.count(atlas))
    for (const auto& s : ReadAssetJson(atlas + ".atlas.json").value("sprites", nlohmann::json::array()))
      if (s.is_object()) artOf[atlas][s.value("name", "")] = s.value("art", "");
  const auto it = artOf[atlas].find(sprite.substr(slash + 1));
  if (it == artOf[atlas].end()) return std::nullopt;
  return it->second;
}

inline void ExpectDrawnPictures(const std::vector<PictureNode>& cases) {
  using json = nlohmann::json;
  for (const auto& c : cases) {
    json node = ReadAssetJson(std::string(c.prefab) + ".prefab.json");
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
    ASSERT_NE(sprite.rfind('/'), std::string::npos) << c.node << " names no sprite";
    const auto art = ArtRecipe(sprite);
    ASSERT_TRUE(art) << sprite;
    EXPECT_FALSE(art->empty()) << c.prefab << " " << c.node << ": " << sprite << " is a plain placeholder";
  }
}

// Every particle system of the layouts in `folder` (under the assets folder) draws its particles as a sprite
// with an "art" recipe, not as plain squares; answers how many were checked.
inline int ExpectDrawnParticles(const std::string& folder) {
  using json = nlohmann::json;
  int checked = 0;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(std::filesystem::path(HALVORY_ASSETS_DIR) / folder)) {
    const std::string file = entry.path().filename().string();
    if (file.size() < 12 || file.substr(file.size() - 12) != ".prefab.json") continue;
    const json prefab = ReadAssetJson(std::filesystem::relative(entry.path(), HALVORY_ASSETS_DIR).string());
    std::vector<json> nodes{prefab.value("root", prefab)};
    while (!nodes.empty()) {
      const json node = nodes.back();
      nodes.pop_back();
      for (const auto& child : node.value("children", json::array())) nodes.push_back(child);
      bool particles = false;
      std::string sprite;
      for (const auto& component : node.value("components", json::array())) {
        particles = particles || component.value("type", "") == "ParticleSystem";
        if (component.value("type", "") == "ParticleSystemRenderer") sprite = component.value("sprite", "");
      }
      if (!particles) continue;
      ++checked;
      const auto art = ArtRecipe(sprite);
      EXPECT_TRUE(art && !art->empty()) << file << " " << node.value("name", "") << ": particles drawn as squares ("
                                        << (sprite.empty() ? "no sprite" : sprite) << ")";
    }
  }
  return checked;
}

}  // namespace ui_testing
