// The board layout file "Configs/LevelLayout/{id}": bounds, colours, cells with their pieces, goals, steps.
#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/Prefab.h"
#include "engine/assets/Sprite.h"
#include "config/tables/TableColumns.h"

namespace MatchGame {

struct MatchDataInBlockJson {
  int32_t data_content = 0;
  int32_t data_id = 0;
  int32_t data_param = 0;
  std::string data_sub_param;
  TABLE_COLUMNS(MatchDataInBlockJson, data_content, data_id, data_param, data_sub_param);
};

struct MatchBlockJson {
  int32_t x = 0;
  int32_t y = 0;
  bool is_new_gate = false;
  int32_t block_type = 0;
  bool not_init = false;
  std::string random_drop_data;
  TABLE_COLUMNS(MatchBlockJson, x, y, is_new_gate, block_type, not_init, random_drop_data);
  std::vector<MatchDataInBlockJson> datas;  // read beside the columns
};

struct MatchLayoutJson {
  int32_t x_min = 0;
  int32_t x_max = 0;
  int32_t y_min = 0;
  int32_t y_max = 0;
  int32_t drop_dir = 0;
  int32_t color_count = 0;
  int32_t color_index = 0;
  int32_t max_step = 0;
  TABLE_COLUMNS(MatchLayoutJson, x_min, x_max, y_min, y_max, drop_dir, color_count, color_index, max_step);
  std::vector<MatchBlockJson> blocks;
  std::map<int32_t, int32_t> level_target;  // block type to count, ascending by type

  bool InBounds(int32_t x, int32_t y) const { return x >= x_min && x <= x_max && y >= y_min && y <= y_max; }

  // With file_type 0 writes the layout as JSON (keys in file order); other types throw std::logic_error.
  void SaveTo(const std::string& fp, int32_t file_type) const;
};

// Reads and checks a layout text; `where` names it in the refusal. Throws std::runtime_error with one line
// "<where>: <what> [at cell (x,y)]" for malformed JSON, bounds beyond 9 x 11, a drop_dir other than 0, a
// cell missing, repeated or outside the board, a piece where none may be, 0 or more than 4 targets, or a
// malformed parameter.
MatchLayoutJson ReadLayout(std::string_view text, const std::string& where);

// The mode's access to the asset loader.
class GameResWrapper {
 public:
  static constexpr const char* kInGameAtlas = "SpriteAtlas/InGameMatchAtlas";
  // "Configs/LevelLayout/{id}", read and checked; null when the asset is missing, and null with one error
  // line naming the file and the fault when it is malformed.
  static std::shared_ptr<MatchLayoutJson> GetLayoutData(int32_t layout_id);
  // `res` + "_sd" while the loader uses the low-definition assets the quality setting chose.
  static std::string GetSDModifiedRes(const std::string& res);
  // Asset templates and sprites through the SDK's asset loader.
  static std::shared_ptr<engine::Prefab> LoadGameRes(const std::string& res);
  static std::shared_ptr<engine::Sprite> GetSprite(const std::string& res) { return GetSprite(kInGameAtlas, res); }
  static std::shared_ptr<engine::Sprite> GetSprite(const std::string& atlasName, const std::string& res);
  static constexpr bool CanCacheRes = true;
};

}  // namespace MatchGame
