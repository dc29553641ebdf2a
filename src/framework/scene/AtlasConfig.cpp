// Atlas table: lookup by name and the folder scan that fills it.
#include "framework/scene/AtlasConfig.h"

#include <filesystem>
#include <optional>

#include "engine/assets/Resources.h"
#include "engine/assets/SettingsAsset.h"
#include "engine/core/Application.h"
#include "sdk/util/DebugUtil.h"

namespace Framework {

namespace fs = std::filesystem;

// Supplies the bundle group names and keeps the table that gives each atlas a high- and a
// low-resolution path. The table has two sources: Instance reads it from the settings asset, and a
// folder scan runs from ParseAtlasPath through SearchDirectory and GetFileName to
// AddAtlasPathNode, which merges files of one atlas name into one node. The list stays null until
// one of them creates it, so readers and writers check for that first.
const tsl::ordered_map<AssetBundleEnum::GroupEnum, std::string>& AssetBundleEnum::GroupNames() {
  static const tsl::ordered_map<GroupEnum, std::string> names = {
      {GroupEnum::CommonRes, "CommonRes"},
      {GroupEnum::HomeUI, "UI"},
      {GroupEnum::HomeData, "Data"},
      {GroupEnum::HomeRoom, "Scene"},
      {GroupEnum::Config, "ConfigRes"},
      {GroupEnum::RemoteSpriteAtlas, "RemoteSpriteAtlas"},
      {GroupEnum::LocalSpriteAtlas, "LocalSpriteAtlas"},
      {GroupEnum::TileGameSpriteAtlas, "TileGameSpriteAtlas"},
      {GroupEnum::InGameCommon, "InGameCommon"},
      {GroupEnum::Activity, "Activity"},
      {GroupEnum::RoomResBasic, "RoomRes"},
      {GroupEnum::RoomMaterial, "RoomMat"},
      {GroupEnum::TMatch, "TMatch"},
  };
  return names;
}

// A failed load is not remembered, so the next call tries again. An asset without a usable list
// still gives a controller, whose list is null and whose lookups find nothing.
AtlasConfigController* AtlasConfigController::Instance() {
  if (!_instance) {
    auto asset = engine::Resources::Load<engine::SettingsAsset>(AtlasConfigPath);
    if (!asset) return nullptr;
    auto controller = std::make_shared<AtlasConfigController>();
    auto it = asset->data.find("AtlasPathNodeList");
    if (it != asset->data.end() && it->is_array()) {
      controller->AtlasPathNodeList = std::make_unique<std::vector<AtlasPathNode>>();
      // A missing or null field counts as empty text, while a value of another type gives nullopt
      // and so rejects the whole node.
      auto text = [](const nlohmann::json& node, const char* key) -> std::optional<std::string> {
        auto f = node.find(key);
        if (f == node.end() || f->is_null()) return std::string();
        if (!f->is_string()) return std::nullopt;
        return f->get<std::string>();
      };
      for (size_t i = 0; i < it->size(); ++i) {
        const auto& n = (*it)[i];
        // These stay unset when the entry is not an object, so the check below skips it as well.
        std::optional<std::string> name, hd, sd;
        if (n.is_object()) {
          name = text(n, "AtlasName");
          hd = text(n, "HdPath");
          sd = text(n, "SdPath");
        }
        if (!name || !hd || !sd) {
          QuenlowSDK::DebugUtil::LogError(AtlasConfigPath + ": AtlasPathNodeList[" + std::to_string(i) +
                                          "] is not a node of three texts; skipped");
          continue;
        }
        controller->AtlasPathNodeList->push_back({*name, *hd, *sd});
      }
    }
    _instance = controller;
    // A static initialiser runs once, so reloading after a reset does not register a second hook.
    // The hook destroys the controller, so a pointer from Instance must not be kept across a
    // reset.
    static bool hooked = (engine::Application::AddResetHook([] { _instance.reset(); }), true);
    (void)hooked;
  }
  return _instance.get();
}

// The search is linear and the first match wins. The result points into the vector, so adding
// nodes later can invalidate it.
const AtlasPathNode* AtlasConfigController::GetAtlasPath(const std::string& atlasName) const {
  if (!AtlasPathNodeList) return nullptr;
  auto slash = atlasName.rfind('/');
  std::string name = slash == std::string::npos ? atlasName : atlasName.substr(slash + 1);
  for (const auto& node : *AtlasPathNodeList)
    if (node.AtlasName == name) return &node;
  return nullptr;
}

// The two parts are joined with no separator added. The error-code overload makes a missing folder
// do nothing instead of throwing.
void AtlasConfigController::ParseAtlasPath(const std::string& path) {
  std::string folder = engine::Application::dataPath() + path;
  std::error_code ec;
  if (fs::is_directory(folder, ec)) SearchDirectory(folder);
}

// Files of this folder come before its subfolders, and both are sorted because directory iteration
// has no fixed order. The order matters: a later file of the same atlas name overwrites the path
// an earlier one set.
void AtlasConfigController::SearchDirectory(const std::string& path) {
  GetFileName(path);
  std::error_code ec;
  std::vector<fs::path> folders;
  for (const auto& entry : fs::directory_iterator(path, ec))
    if (entry.is_directory()) folders.push_back(entry.path());
  std::sort(folders.begin(), folders.end());
  for (const auto& f : folders) SearchDirectory(f.string());
}

void AtlasConfigController::GetFileName(const std::string& path) {
  std::error_code ec;
  std::vector<fs::path> files;
  for (const auto& entry : fs::directory_iterator(path, ec)) {
    std::string name = entry.path().filename().string();
    // The suffix is 12 characters long, so a longer name is one with something before it. Files
    // with ".SD" are left out because RefreshAtlasPath derives their path from the main atlas.
    if (entry.is_regular_file() && name.size() > 12 && name.ends_with(".spriteatlas") &&
        name.find(".SD") == std::string::npos)
      files.push_back(entry.path());
  }
  std::sort(files.begin(), files.end());
  for (const auto& f : files) {
    QuenlowSDK::DebugUtil::Log(f.string());
    AddAtlasPathNode(f.filename().string(), f.string());
  }
}

void AtlasConfigController::AddAtlasPathNode(std::string atlasName, std::string fullPath) {
  if (!AtlasPathNodeList) AtlasPathNodeList = std::make_unique<std::vector<AtlasPathNode>>();
  // Cuts the suffix: "Shop.spriteatlas" becomes "Shop".
  if (atlasName.size() >= 12) atlasName.resize(atlasName.size() - 12);
  for (char& c : fullPath)
    if (c == '\\') c = '/';
  // Keeps what follows the first "Export/", 7 characters long:
  // "C:/Game/Export/UI/Shop.spriteatlas" becomes "UI/Shop.spriteatlas". Backslashes are replaced
  // first so that this search also works on Windows paths.
  auto exportAt = fullPath.find("Export/");
  std::string relative = exportAt == std::string::npos ? fullPath : fullPath.substr(exportAt + 7);
  // An atlas found in both an Hd and an Sd folder ends up as one node with both paths.
  for (auto& node : *AtlasPathNodeList) {
    if (node.AtlasName == atlasName) {
      RefreshAtlasPath(node, relative);
      return;
    }
  }
  AtlasPathNode node{atlasName, "", ""};
  RefreshAtlasPath(node, relative);
  AtlasPathNodeList->push_back(node);
}

// After the suffix is cut, "UI/Sd/Shop" sets just SdPath and "UI/Hd/Shop" just HdPath, leaving the
// other for its own file. "UI/Shop" sets HdPath to itself and SdPath to "UI/Shop.SD".
void AtlasConfigController::RefreshAtlasPath(AtlasPathNode& atlasPathNode, std::string relativePath) {
  if (relativePath.size() >= 12) relativePath.resize(relativePath.size() - 12);
  if (relativePath.find("/Sd/") != std::string::npos) {
    atlasPathNode.SdPath = relativePath;
    return;
  }
  atlasPathNode.HdPath = relativePath;
  if (relativePath.find("/Hd/") == std::string::npos) atlasPathNode.SdPath = relativePath + ".SD";
}

}  // namespace Framework
