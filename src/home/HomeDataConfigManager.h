// The home design table "Configs/Home/homedata" (worlds, rooms, nodes, item types, rewards, prices): checked
// and kept whole until the home make-over reads its rows.
#pragma once
#include <cstdint>
#include <string>

#include "config/tables/PackagedTableDocument.h"
#include "framework/core/Manager.h"

class HomeDataConfigManager : public Framework::Singleton<HomeDataConfigManager>,
                              public Quenlow::Config::PackagedTableDocument {
 public:
  static constexpr const char* kAssetPath = "Configs/Home/homedata";
  HomeDataConfigManager()
      : PackagedTableDocument(kAssetPath, "homedata",
                              {"world", "room", "room_node", "room_itemtype", "room_reward", "nodeprice"}) {}
  // No room follows another until the rooms are read.
  int32_t GetNextRoomID(int32_t) const { return -1; }
  bool IsHomeSpriteAtlas(const std::string&) const { return false; }
};
