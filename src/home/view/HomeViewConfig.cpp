// Loading and joining the four view files of a room.
#include "home/view/HomeViewConfig.h"

#include <charconv>
#include <stdexcept>

#include "engine/assets/JsonText.h"
#include "engine/assets/Resources.h"
#include "framework/utils/CommonUtilsLog.h"
#include "home/view/ViewJson.h"

namespace Home::Core {

namespace {

template <typename Cfg>
void LoadKind(const std::string& path, const std::string& projectName, const char* type, Cfg& cfg) {
  std::string name = path + "/" + type + "_" + projectName;
  auto asset = engine::Resources::Load<engine::TextAsset>(name);
  if (!asset) {
    name = path + "/" + type;
    asset = engine::Resources::Load<engine::TextAsset>(name);
  }
  if (!asset) return;
  Cfg read;
  try {
    ViewJson::Read(engine::ParseJsonText(asset->text), read, ViewJson::Where{});
  } catch (const std::exception& e) {
    throw std::invalid_argument(name + ": " + e.what());
  }
  cfg = std::move(read);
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

void HomeViewConfig::LoadCfg(const std::string& path, const std::string& projectName, const char* type, BaseCfg& cfg) {
  LoadKind(path, projectName, type, cfg);
}
void HomeViewConfig::LoadCfg(const std::string& path, const std::string& projectName, const char* type,
                             OffsetCfg& cfg) {
  LoadKind(path, projectName, type, cfg);
}
void HomeViewConfig::LoadCfg(const std::string& path, const std::string& projectName, const char* type,
                             OldFurCfg& cfg) {
  LoadKind(path, projectName, type, cfg);
}
void HomeViewConfig::LoadCfg(const std::string& path, const std::string& projectName, const char* type, AnimCfg& cfg) {
  LoadKind(path, projectName, type, cfg);
}

HomeViewConfig::HomeViewConfig(int32_t _viewType, const std::string& path, const std::string& projectName)
    : viewType(_viewType) {
  if (viewType & static_cast<int32_t>(HomeViewConfigType::Base)) {
    LoadCfg(path, projectName, "Base", baseCfg);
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
    LoadCfg(path, projectName, "Offset", offsetCfg);
    Join(roomNodes, offsetCfg.nodes, &RoomNodeCfg::offsetNodeCfg, &RoomItemCfg::offsetItemCfg);
  }
  if (viewType & static_cast<int32_t>(HomeViewConfigType::OldFur)) {
    LoadCfg(path, projectName, "OldFur", oldFurCfg);
    Join(roomNodes, oldFurCfg.nodes, &RoomNodeCfg::oldFurNodeCfg, &RoomItemCfg::oldFurItemCfg);
  }
  if (viewType & static_cast<int32_t>(HomeViewConfigType::Anim)) {
    LoadCfg(path, projectName, "Anim", animCfg);
    Join(roomNodes, animCfg.nodes, &RoomNodeCfg::animNodeCfg, &RoomItemCfg::animItemCfg);
  }
}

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
  if (head.empty() || ec != std::errc() || ptr != head.data() + head.size()) {
    CommonUtils::LogWarning("Item " + itemId + " does not start with a node id");
    return std::nullopt;
  }
  return id;
}

}  // namespace Home::Core
