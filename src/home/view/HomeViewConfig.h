// The room view configuration: up to four files per room (drawing order, offsets, old furniture, animation
// and effects) joined into one list of node entries, each holding all four records of every item.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/math/Vector2.h"
#include "framework/utils/Reflection.h"
#include "home/view/AnimItemEffect.h"

namespace Home::Core {

enum class HomeViewConfigType : int32_t { Base = 1, Offset = 2, OldFur = 4, Anim = 8 };

struct BaseItemCfg {
  std::string id;
  std::vector<int32_t> renderQueue;
  REFLECT_FIELDS(BaseItemCfg, id, renderQueue)
};
struct BaseNodeCfg {
  int64_t id = 0;
  std::vector<BaseItemCfg> items;
  int32_t renderQueue = 0;
  bool renderQueueDisable = false;
  REFLECT_FIELDS(BaseNodeCfg, id, items, renderQueue, renderQueueDisable)
};
struct BaseCfg {
  std::vector<BaseNodeCfg> nodes;
  REFLECT_FIELDS(BaseCfg, nodes)
};

struct OffsetInfoCfg {
  std::string key;  // empty: always; else an item another node must show
  engine::Vector2 value;
  REFLECT_FIELDS(OffsetInfoCfg, key, value)
};
struct OffsetItemCfg {
  std::string id;
  std::vector<OffsetInfoCfg> pos;
  REFLECT_FIELDS(OffsetItemCfg, id, pos)
};
struct OffsetNodeCfg {
  int64_t id = 0;
  std::vector<OffsetItemCfg> items;
  REFLECT_FIELDS(OffsetNodeCfg, id, items)
};
struct OffsetCfg {
  std::vector<OffsetNodeCfg> nodes;
  REFLECT_FIELDS(OffsetCfg, nodes)
};

struct OldFurItemCfg {
  std::string id;
  bool isOld = false;
  REFLECT_FIELDS(OldFurItemCfg, id, isOld)
};
struct OldFurNodeCfg {
  int64_t id = 0;
  std::vector<OldFurItemCfg> items;
  REFLECT_FIELDS(OldFurNodeCfg, id, items)
};
struct OldFurCfg {
  std::vector<OldFurNodeCfg> nodes;
  REFLECT_FIELDS(OldFurCfg, nodes)
};

struct AnimItemCfg {
  std::string id;
  std::string controller;
  std::vector<AnimItemEffect> effects;
  REFLECT_FIELDS(AnimItemCfg, id, controller, effects)
};
struct AnimNodeCfg {
  int64_t id = 0;
  std::vector<AnimItemCfg> items;
  REFLECT_FIELDS(AnimNodeCfg, id, items)
};
struct AnimCfg {
  std::vector<AnimNodeCfg> nodes;
  REFLECT_FIELDS(AnimCfg, nodes)
};

struct RoomItemCfg {
  std::string id;
  BaseItemCfg baseItemCfg;
  OffsetItemCfg offsetItemCfg;
  OldFurItemCfg oldFurItemCfg;
  AnimItemCfg animItemCfg;
};

struct RoomNodeCfg {
  int64_t id = 0;
  BaseNodeCfg baseNodeCfg;
  OffsetNodeCfg offsetNodeCfg;
  OldFurNodeCfg oldFurNodeCfg;
  AnimNodeCfg animNodeCfg;
  std::vector<RoomItemCfg> ItemCfgs;
};

class HomeViewConfig {
 public:
  int32_t viewType = 0;
  std::vector<RoomNodeCfg> roomNodes;

  // An empty configuration (no node entries).
  explicit HomeViewConfig(int32_t _viewType = 0) : viewType(_viewType) {}
  // Loads the requested kinds from `path` ("<path>/<Kind>_<projectName>", else "<path>/<Kind>") and joins
  // them. Throws std::invalid_argument naming the file and the place for text that cannot be read, a file of
  // a kind that is no text, and a Base file missing beside the other files.
  HomeViewConfig(int32_t _viewType, const std::string& path, const std::string& projectName);

  // The first node entry with that id, or null.
  const RoomNodeCfg* FindNode(int64_t id) const;

 private:
  // True when the room has a file of the kind.
  bool LoadCfg(const std::string& path, const std::string& projectName, const char* type, BaseCfg& cfg);
  bool LoadCfg(const std::string& path, const std::string& projectName, const char* type, OffsetCfg& cfg);
  bool LoadCfg(const std::string& path, const std::string& projectName, const char* type, OldFurCfg& cfg);
  bool LoadCfg(const std::string& path, const std::string& projectName, const char* type, AnimCfg& cfg);

  BaseCfg baseCfg;
  OffsetCfg offsetCfg;
  OldFurCfg oldFurCfg;
  AnimCfg animCfg;
};

// The node id an item id starts with (the text before its first "_"); none, with one warning, when that
// text is not a whole number.
std::optional<int64_t> ParseNodeID(const std::string& itemId);

}  // namespace Home::Core
