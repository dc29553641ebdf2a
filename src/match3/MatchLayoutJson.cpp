// The board layout file "Configs/LevelLayout/{id}".
#include "match3/MatchLayoutJson.h"

#include <fstream>
#include <optional>
#include <set>
#include <stdexcept>
#include <utility>

#include "engine/assets/Asset.h"
#include "engine/assets/JsonText.h"
#include "engine/assets/Resources.h"
#include "sdk/asset/ResourcesManager.h"
#include "engine/core/Log.h"
#include "match3/BlockTypeTable.h"
#include "match3/ConstData.h"
#include "match3/GeneratorParam.h"
#include "match3/TextParse.h"
#include "match3/objects/GameObstacleLogCrasher.h"
#include "match3/objects/GameObstacleWindow.h"

namespace MatchGame {

namespace {

// Reads a level layout from JSON, refuses it at the first broken rule, and can write it back out.
// ReadLayout binds the plain columns, then checks the bounds, the goals and each cell in turn,
// because the cell checks rely on bounds already known to be good. Every refusal is thrown as one
// line that starts with the layout's name. GetLayoutData catches that, logs it and gives null, so
// its callers see no exception from a malformed layout. The remaining wrappers pass requests on to
// the asset loader.
[[noreturn]] void Refuse(const std::string& where, const std::string& what) {
  throw std::runtime_error(where + ": " + what);
}

std::string CellText(int32_t x, int32_t y) { return " at cell (" + std::to_string(x) + "," + std::to_string(y) + ")"; }

// A piece the board can make: a named type with a piece class.
bool IsPlaceable(int32_t type) {
  const BlockTypeRow* row = FindBlockTypeRow(static_cast<BlockType>(type));
  // Props and types from ExtraStart upward are known to the table but cannot stand on the board.
  return row && *row->pieceClass && row->kind != BlockKindType::Prop && type < static_cast<int32_t>(BlockType::ExtraStart);
}

// Whole numbers joined by `sep`, exactly `count` of them (any count when 0); nothing when the text is not so.
std::optional<std::vector<int32_t>> Numbers(const std::string& text, char sep, size_t count) {
  // "2_3" with a count of 2 gives {2, 3}; "2" fails on the count, and "2_x" fails on the part that
  // is no number. One bad part rejects the whole text.
  std::vector<int32_t> out;
  for (const std::string& part : SplitText(text, sep)) {
    auto v = ToInt32(part);
    if (!v) return std::nullopt;
    out.push_back(*v);
  }
  if (count != 0 && out.size() != count) return std::nullopt;
  return out;
}

// The parameters the obstacles read from their text: a malformed one refuses the layout, naming the cell.
void CheckObstacleParams(const MatchLayoutJson& layout, const MatchBlockJson& block, const MatchDataInBlockJson& d,
                         const std::string& where) {
  const std::string at = CellText(block.x, block.y);
  const std::string text = "\"" + d.data_sub_param + "\"";
  const auto type = static_cast<BlockType>(d.data_content);
  // Level 0 only earns a warning and the layout still loads, unlike the faults passed to Refuse,
  // which throw.
  auto unwinnable = [&](const char* kind, int32_t level) {
    if (level == 0)
      engine::Debug::LogWarning(where + ": " + kind + " at level 0 takes no hit and never leaves: the level cannot be won" + at);
  };
  switch (type) {
    case BlockType::Wood: unwinnable("wood", d.data_param); break;
    case BlockType::OwlStatue: unwinnable("owl statue", d.data_param); break;
    case BlockType::Grass: unwinnable("grass", d.data_param); break;
    case BlockType::ColorWood: {
      auto nums = Numbers(d.data_sub_param, '_', 2);
      // The test for a missing result must come first, since the later ones read through it. "2_3"
      // passes, while "7_0" is refused for its colour.
      if (!nums || (*nums)[0] < 1 || (*nums)[0] > 6 || (*nums)[1] < 0 || (*nums)[1] > 3)
        Refuse(where, "colour wood " + text + " is not colour_level (colour 1 to 6, level 0 to 3)" + at);
      unwinnable("colour wood", (*nums)[1]);
      break;
    }
    case BlockType::ColorPotions: {
      if (d.data_param != 0) break;  // the square's other cells carry no potions
      // Four potions, as the goal manager counts four per shelf.
      std::set<int32_t> slots;
      bool good = true;
      for (const std::string& part : SplitText(d.data_sub_param, '#')) {
        auto pair = Numbers(part, '_', 2);
        // The insert stands last in the chain, so only valid pairs enter the set and a repeated
        // slot turns good false. "1_3#2_5#3_1#4_6" passes; with "1_3#1_5" the second pair fails.
        // Once good is false it stays so, and the remaining pairs are not inserted.
        good = good && pair && (*pair)[0] >= 1 && (*pair)[0] <= 4 && (*pair)[1] >= 1 && (*pair)[1] <= 6 &&
               slots.insert((*pair)[0]).second;
      }
      if (!good || slots.size() != 4)
        Refuse(where, "colour potions " + text + " are not four slot_colour pairs (slots 1 to 4 once each, colour 1 to 6) joined by #" + at);
      break;
    }
    case BlockType::LogCrasher: {
      auto nums = Numbers(d.data_sub_param, '_', 2);
      if (!nums || (*nums)[0] < 0 || (*nums)[0] > 3 || (*nums)[1] < 0)
        Refuse(where, "log " + text + " is not direction_length (direction 0 to 3)" + at);
      // Nothing shortens a log of length 0: it would never leave.
      if ((*nums)[1] == 0) Refuse(where, "log " + text + " has length 0" + at);
      auto [dx, dy] = GameObstacleLogCrasher::GetDir((*nums)[0]);
      // The log's end is its cell plus length steps, worked out in 64 bits so that a huge length
      // from the file cannot overflow and land back inside. With a step of (1,0), x 2 and length
      // 3, the end is x 5, which must not exceed x_max.
      const int64_t ex = block.x + int64_t(dx) * (*nums)[1], ey = block.y + int64_t(dy) * (*nums)[1];
      if (ex < layout.x_min || ex > layout.x_max || ey < layout.y_min || ey > layout.y_max)
        Refuse(where, "log " + text + " leaves the board" + at);
      break;
    }
    case BlockType::Window: {
      // The window stands at its top-left cell and covers width cells to the right and height cells down.
      auto p = WindowParam::Parse(d.data_sub_param);
      if (!p) Refuse(where, "window " + text + " is not w_h_colour_count_order (five whole numbers joined by _)" + at);
      if (p->colour < 201 || p->colour > 206)
        Refuse(where, "window " + text + " collects " + std::to_string(p->colour) + ", which has no progress text (201 to 206)" + at);
      // The window's own cell counts towards its size, hence the 1 in both sums. At x 7 a width of
      // 3 reaches x 9, and at y 5 a height of 3 reaches down to y 3. The sums are 64 bits wide for
      // the same reason as the log's.
      if (p->width < 1 || p->height < 1 || block.x + int64_t(p->width) - 1 > layout.x_max ||
          block.y - int64_t(p->height) + 1 < layout.y_min)
        Refuse(where, "window " + text + " covers cells off the board" + at);
      if (p->count < 1) Refuse(where, "window " + text + " needs no piece and would never open" + at);
      break;
    }
    default: break;
  }
}

void CheckCell(const MatchLayoutJson& layout, const MatchBlockJson& block, const std::string& where) {
  const std::string at = CellText(block.x, block.y);
  if (block.block_type < -1) Refuse(where, "block_type " + std::to_string(block.block_type) + " is not -1, 0 or a piece" + at);
  // Cells over the top row hold pieces that wait to come in. They follow other rules than board
  // cells: a narrower range of types, but several pieces in one cell.
  bool above = block.y > layout.y_max;
  // Type -1 marks a hole, which must still be listed but may carry neither pieces nor generator
  // settings.
  if (block.block_type == -1 && !block.datas.empty()) Refuse(where, "a hole holds pieces" + at);
  if (block.block_type == -1 && (block.is_new_gate || !block.random_drop_data.empty()))
    Refuse(where, "a hole has generator settings" + at);
  std::set<int32_t> layers;
  for (const auto& d : block.datas) {
    // This is the same range that AddPreEditedGameObject accepts; it silently drops anything else.
    if (above) {
      if (d.data_content < 201 || d.data_content > 499)
        Refuse(where, "piece " + std::to_string(d.data_content) + " may not wait above the board" + at);
    }
    if (!IsPlaceable(d.data_content)) Refuse(where, "piece " + std::to_string(d.data_content) + " is not a board piece" + at);
    if (d.data_param < 0) Refuse(where, "data_param " + std::to_string(d.data_param) + " is negative" + at);
    CheckObstacleParams(layout, block, d, where);
    // ToLayerStart gives one number for all types of a layer, so a failed insert means that a
    // second piece claims a layer already taken. Cells above the board skip the test and put
    // nothing in the set.
    if (!above && !layers.insert(ConstData::ToLayerStart(static_cast<BlockType>(d.data_content))).second)
      Refuse(where, "two pieces on one layer" + at);
  }
  std::vector<RandomGenObjectData> drops;
  // The parser's own message lacks the layout and the cell, so it is caught and thrown again with
  // both.
  try {
    drops = ParseDropData(block.random_drop_data);
  } catch (const std::exception& e) {
    Refuse(where, std::string(e.what()) + at);
  }
  for (const auto& drop : drops) {
    // A drop has to belong to the layer that starts at 201, besides being a piece the board can
    // make.
    if (!IsPlaceable(drop.drop_type) || ConstData::ToLayerStart(static_cast<BlockType>(drop.drop_type)) != 201)
      Refuse(where, "drop type " + std::to_string(drop.drop_type) + " cannot fall" + at);
    // Each ratio is checked alone, not their sum; PoolRandomer::SetExtraParam scales down shares
    // that add up to more than 100.
    if (drop.gen_ratio < 0 || drop.gen_ratio > 100) Refuse(where, "drop ratio " + std::to_string(drop.gen_ratio) + " is not 0 to 100" + at);
    // A limit of 0 is allowed and means no limit when pieces are drawn.
    if (drop.max_on_board < 0) Refuse(where, "drop limit " + std::to_string(drop.max_on_board) + " is negative" + at);
  }
}

}  // namespace

MatchLayoutJson ReadLayout(std::string_view text, const std::string& where) {
  nlohmann::json root;
  try {
    root = engine::ParseJsonText(text);
  } catch (const std::exception& e) {
    Refuse(where, std::string("not JSON: ") + e.what());
  }
  if (!root.is_object()) Refuse(where, "the layout is not an object");
  MatchLayoutJson layout;
  try {
    // Binds only the listed columns. The goals and cells are not among them and are read by hand
    // further down.
    Quenlow::Config::BindRow(root, layout);
  } catch (const std::exception& e) {
    Refuse(where, e.what());
  }
  // Both ends belong to the board, so x 0 to 8 is a width of 9. The subtraction is done in 64 bits
  // because extreme bounds would overflow an int32_t.
  int64_t width = int64_t(layout.x_max) - layout.x_min + 1, height = int64_t(layout.y_max) - layout.y_min + 1;
  if (width < 1 || width > ConstData::BoardMaxWidth || height < 1 || height > ConstData::BoardMaxHeight)
    Refuse(where, "bounds " + std::to_string(width) + " by " + std::to_string(height) + " are not within 9 by 11");
  if (layout.drop_dir != 0) Refuse(where, "drop_dir " + std::to_string(layout.drop_dir) + " is not 0");
  if (layout.color_count < 1 || layout.color_count > 5) Refuse(where, "color_count " + std::to_string(layout.color_count) + " is not 1 to 5");
  if (layout.color_index < 0) Refuse(where, "color_index " + std::to_string(layout.color_index) + " is negative");
  if (layout.max_step < 1) Refuse(where, "max_step " + std::to_string(layout.max_step) + " is below 1");

  auto targets = root.find("level_target");
  if (targets == root.end() || !targets->is_object()) Refuse(where, "level_target is missing or not an object");
  for (auto it = targets->begin(); it != targets->end(); ++it) {
    const std::string& key = it.key();
    auto parsed = ToInt32(key);
    if (!parsed) Refuse(where, "level_target key \"" + key + "\" is not a block type");
    int32_t type = *parsed;
    // Types 0 and 1 are refused even if the table has a row for them.
    if (!FindBlockTypeRow(static_cast<BlockType>(type)) || type <= 1) Refuse(where, "level_target " + key + " is not a block type");
    // The type test comes first so that a text or fraction is refused with this message. The range
    // is compared in 64 bits, before the count is narrowed to 32.
    if (!it->is_number_integer() || it->get<int64_t>() < 1 || it->get<int64_t>() > 9999)
      Refuse(where, "level_target " + key + " count is not 1 to 9999");
    layout.level_target[type] = it->get<int32_t>();
  }
  if (layout.level_target.empty() || layout.level_target.size() > 4)
    Refuse(where, std::to_string(layout.level_target.size()) + " targets, not 1 to 4");

  auto blocks = root.find("blocks");
  if (blocks == root.end() || !blocks->is_array()) Refuse(where, "blocks is missing or not an array");
  // Serves twice: a failed insert reveals a repeated cell, and the final loop uses the set to find
  // cells that were left out.
  std::set<std::pair<int32_t, int32_t>> seen;
  for (size_t i = 0; i < blocks->size(); ++i) {
    const auto& element = (*blocks)[i];
    if (!element.is_object()) Refuse(where, "blocks[" + std::to_string(i) + "] is not an object");
    MatchBlockJson block;
    try {
      Quenlow::Config::BindRow(element, block);
      // A cell with no datas, or with null there, simply holds no pieces.
      if (auto datas = element.find("datas"); datas != element.end() && !datas->is_null())
        block.datas = Quenlow::Config::BindTable<MatchDataInBlockJson>(*datas);
    } catch (const std::exception& e) {
      Refuse(where, "blocks[" + std::to_string(i) + "]: " + e.what());
    }
    bool inside = layout.InBounds(block.x, block.y);
    // Only cells over the board's own columns may lie above it. Cells to the side or below the
    // bottom row are refused.
    bool above = block.x >= layout.x_min && block.x <= layout.x_max && block.y > layout.y_max;
    if (!inside && !above) Refuse(where, "cell outside the board" + CellText(block.x, block.y));
    if (!seen.insert({block.x, block.y}).second) Refuse(where, "cell given twice" + CellText(block.x, block.y));
    CheckCell(layout, block, where);
    layout.blocks.push_back(std::move(block));
  }
  // Every position inside the bounds needs an entry, holes included, so a board of 9 by 11 lists
  // 99 cells. The earlier limit on the bounds keeps this loop short.
  for (int32_t y = layout.y_min; y <= layout.y_max; ++y)
    for (int32_t x = layout.x_min; x <= layout.x_max; ++x)
      if (!seen.count({x, y})) Refuse(where, "cell missing" + CellText(x, y));
  return layout;
}

void MatchLayoutJson::SaveTo(const std::string& fp, int32_t file_type) const {
  // Tested before the file is opened, so an unsupported type leaves an existing file untouched.
  if (file_type != 0) throw std::logic_error("SaveTo file type " + std::to_string(file_type) + " is not implemented");
  using Quenlow::Config::RowToJson;
  auto out = RowToJson<nlohmann::ordered_json>(*this);
  // The file lists max_step after the cells and the targets.
  out.erase("max_step");
  auto blocksOut = nlohmann::ordered_json::array();
  for (const auto& b : blocks) {
    auto jb = RowToJson<nlohmann::ordered_json>(b);
    auto ds = nlohmann::ordered_json::array();
    for (const auto& d : b.datas) ds.push_back(RowToJson<nlohmann::ordered_json>(d));
    jb["datas"] = std::move(ds);
    blocksOut.push_back(std::move(jb));
  }
  out["blocks"] = std::move(blocksOut);
  auto targets = nlohmann::ordered_json::object();
  // JSON keys are text, so the block type is written as digits, which ReadLayout turns back into a
  // number.
  for (const auto& [type, count] : level_target) targets[std::to_string(type)] = count;
  out["level_target"] = std::move(targets);
  out["max_step"] = max_step;
  // An existing file is emptied on opening. The whole document is built beforehand, so a failure
  // while building it does not cost the old contents.
  std::ofstream file(fp, std::ios::binary | std::ios::trunc);
  if (!file) throw std::runtime_error("cannot write layout " + fp);
  file << out.dump(1);
}

std::shared_ptr<MatchLayoutJson> GameResWrapper::GetLayoutData(int32_t layout_id) {
  std::string path = "Configs/LevelLayout/" + std::to_string(layout_id);
  auto asset = QuenlowSDK::Asset::ResourcesManager::Instance()->LoadResource<engine::TextAsset>(path);
  if (!asset) return nullptr;
  try {
    // The asset path doubles as the name in refusals, which puts it at the start of the logged
    // line.
    return std::make_shared<MatchLayoutJson>(ReadLayout(asset->text, path));
  } catch (const std::exception& e) {
    engine::Debug::LogError(e.what());
    return nullptr;
  }
}

std::string GameResWrapper::GetSDModifiedRes(const std::string& res) {
  // HasInstance is asked first, so before the manager exists the plain name comes back and
  // Instance is not called.
  const bool sd = QuenlowSDK::Asset::ResourcesManager::HasInstance() && QuenlowSDK::Asset::ResourcesManager::Instance()->useSdAtlas;
  return sd ? res + "_sd" : res;
}

std::shared_ptr<engine::Prefab> GameResWrapper::LoadGameRes(const std::string& res) {
  return QuenlowSDK::Asset::ResourcesManager::Instance()->LoadResource<engine::Prefab>(res);
}

std::shared_ptr<engine::Sprite> GameResWrapper::GetSprite(const std::string& atlasName, const std::string& res) {
  return QuenlowSDK::Asset::ResourcesManager::Instance()->GetSpriteVariant(atlasName, res);
}

}  // namespace MatchGame
