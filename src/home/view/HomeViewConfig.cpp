// Loading and joining the four view files of a room.
#include "home/view/HomeViewConfig.h"

#include <cctype>
#include <charconv>
#include <filesystem>
#include <stdexcept>

#include "engine/assets/JsonText.h"
#include "engine/assets/Resources.h"
#include "framework/utils/CommonUtilsLog.h"
#include "home/view/ViewJson.h"
#include "sdk/asset/ResourcesManager.h"

namespace Home::Core {

namespace {

// Some file named `name` with any extension, of the folders resources are read from: a view file that is there
// but is no text the loader takes.
bool AnyFileNamed(const std::string& name) {
  namespace fs = std::filesystem;
  // Loads a room's Base, Offset, OldFur and Anim view files, as chosen by the bits of viewType,
  // and joins them into one list of nodes and items. The constructor works in a fixed order: Base
  // creates the entries in roomNodes, and Join then hangs the other kinds' data on entries with
  // the same id. LoadKind tries two file names per kind and tells an absent file, which gives
  // false, from an unreadable one, which throws. FindNode searches the joined list, and
  // ParseNodeID gets a node id out of an item id.
  const fs::path wanted = fs::path(name);
  std::string stem = wanted.filename().string();
  for (auto& c : stem) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  for (const std::string* root : {&engine::Resources::root(), &engine::Resources::overlay()}) {
    if (root->empty()) continue;
    std::error_code ec;
    // The error_code forms make a folder that is missing or cannot be listed count as having no
    // match instead of throwing.
    for (fs::directory_iterator it(fs::path(*root) / wanted.parent_path(), ec), end; !ec && it != end; it.increment(ec)) {
      std::string found = it->path().stem().string();
      for (auto& c : found) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
      if (found == stem) return true;
    }
  }
  return false;
}

// Reads one kind of view file into `cfg`; false when the room has no file of the kind.
template <typename Cfg>
bool LoadKind(const std::string& path, const std::string& projectName, const char* type, Cfg& cfg) {
  // For path rooms/1, type Base and project Home, rooms/1/Base_Home is tried first, then
  // rooms/1/Base.
  const std::string own = path + "/" + type + "_" + projectName, plain = path + "/" + type;
  std::string name = own;
  auto asset = QuenlowSDK::Asset::ResourcesManager::Instance()->LoadResource<engine::TextAsset>(name);
  if (!asset) {
    name = plain;
    asset = QuenlowSDK::Asset::ResourcesManager::Instance()->LoadResource<engine::TextAsset>(name);
  }
  if (!asset) {
    // Reached when neither name loads: a file that has the name but did not load as text is an
    // error, not an absent kind.
    for (const std::string* file : {&own, &plain})
      if (AnyFileNamed(*file)) throw std::invalid_argument(*file + ": not a text file the game reads");
    return false;
  }
  // Reading into a local leaves cfg as it was when the text is faulty; the error is thrown on with
  // the file name in front.
  Cfg read;
  try {
    ViewJson::Read(engine::ParseJsonText(asset->text), read, ViewJson::Where{});
  } catch (const std::exception& e) {
    throw std::invalid_argument(name + ": " + e.what());
  }
  cfg = std::move(read);
  return true;
}

RoomNodeCfg* FirstNode(std::vector<RoomNodeCfg>& nodes, int64_t id) {
  for (auto& node : nodes)
    if (node.id == id) return &node;
  return nullptr;
}

// Attaches the entries of one kind to the node and item entries that the Base file made.
template <typename NodeCfg, typename ItemCfg>
void Join(std::vector<RoomNodeCfg>& roomNodes, const std::vector<NodeCfg>& nodes, NodeCfg RoomNodeCfg::*nodeSlot,
          ItemCfg RoomItemCfg::*itemSlot) {
  // Ids that Base did not create are ignored. If a node id repeats in this file, the later entry
  // replaces the node slot; for a repeated item id within one node, the first candidate wins.
  for (const auto& node : nodes) {
    RoomNodeCfg* entry = FirstNode(roomNodes, node.id);
    if (!entry) continue;
    entry->*nodeSlot = node;
    for (auto& item : entry->ItemCfgs)
      for (const auto& candidate : node.items)
        if (candidate.id == item.id) {
          item.*itemSlot = candidate;
          break;
        }
  }
}

}  // namespace

bool HomeViewConfig::LoadCfg(const std::string& path, const std::string& projectName, const char* type, BaseCfg& cfg) {
  return LoadKind(path, projectName, type, cfg);
}
bool HomeViewConfig::LoadCfg(const std::string& path, const std::string& projectName, const char* type,
                             OffsetCfg& cfg) {
  return LoadKind(path, projectName, type, cfg);
}
bool HomeViewConfig::LoadCfg(const std::string& path, const std::string& projectName, const char* type,
                             OldFurCfg& cfg) {
  return LoadKind(path, projectName, type, cfg);
}
bool HomeViewConfig::LoadCfg(const std::string& path, const std::string& projectName, const char* type, AnimCfg& cfg) {
  return LoadKind(path, projectName, type, cfg);
}

HomeViewConfig::HomeViewConfig(int32_t _viewType, const std::string& path, const std::string& projectName)
    : viewType(_viewType) {
  // hasBase starts true so that a view without the Base bit is not reported as lacking its Base
  // file.
  bool hasBase = true, hasOthers = false;
  // Must come before the other kinds: Join only fills existing entries, so with no Base entries it
  // attaches nothing.
  if (viewType & static_cast<int32_t>(HomeViewConfigType::Base)) {
    hasBase = LoadCfg(path, projectName, "Base", baseCfg);
    roomNodes.reserve(baseCfg.nodes.size());
    for (const auto& node : baseCfg.nodes) {
      RoomNodeCfg entry;
      entry.id = node.id;
      entry.baseNodeCfg = node;
      entry.ItemCfgs.reserve(node.items.size());
      for (const auto& item : node.items) {
        RoomItemCfg itemEntry;
        itemEntry.id = item.id;
        itemEntry.baseItemCfg = item;
        entry.ItemCfgs.push_back(std::move(itemEntry));
      }
      roomNodes.push_back(std::move(entry));
    }
  }
  if (viewType & static_cast<int32_t>(HomeViewConfigType::Offset)) {
    hasOthers = LoadCfg(path, projectName, "Offset", offsetCfg) || hasOthers;
    Join(roomNodes, offsetCfg.nodes, &RoomNodeCfg::offsetNodeCfg, &RoomItemCfg::offsetItemCfg);
  }
  if (viewType & static_cast<int32_t>(HomeViewConfigType::OldFur)) {
    // LoadCfg stands on the left of ||, so it runs even when hasOthers is already true.
    hasOthers = LoadCfg(path, projectName, "OldFur", oldFurCfg) || hasOthers;
    Join(roomNodes, oldFurCfg.nodes, &RoomNodeCfg::oldFurNodeCfg, &RoomItemCfg::oldFurItemCfg);
  }
  if (viewType & static_cast<int32_t>(HomeViewConfigType::Anim)) {
    hasOthers = LoadCfg(path, projectName, "Anim", animCfg) || hasOthers;
    Join(roomNodes, animCfg.nodes, &RoomNodeCfg::animNodeCfg, &RoomItemCfg::animItemCfg);
  }
  // A room with no files is not here yet; one with its other files but no Base file lost it.
  if (!hasBase && hasOthers)
    throw std::invalid_argument(path + "/Base_" + projectName + " (or " + path + "/Base): missing");
}

// The pointer refers into roomNodes and is valid only while that list is unchanged and the config
// lives; of repeated ids the first is found.
const RoomNodeCfg* HomeViewConfig::FindNode(int64_t id) const {
  for (const auto& node : roomNodes)
    if (node.id == id) return &node;
  return nullptr;
}

std::optional<int64_t> ParseNodeID(const std::string& itemId) {
  auto end = itemId.find('_');
  std::string_view head(itemId.data(), end == std::string::npos ? itemId.size() : end);
  int64_t id = 0;
  auto [ptr, ec] = std::from_chars(head.data(), head.data() + head.size(), id);
  // "12_3" and "12" give 12. "_3" has an empty head, "12a_3" stops at the a, and a number too big
  // for 64 bits sets ec; these give nullopt with a warning.
  if (head.empty() || ec != std::errc() || ptr != head.data() + head.size()) {
    CommonUtils::LogWarning("Item " + itemId + " does not start with a node id");
    return std::nullopt;
  }
  return id;
}

}  // namespace Home::Core
