// The static table of the match-3 mode.
#include "match3/ConstData.h"

#include <cmath>

#include "engine/core/Log.h"
#include "match3/BlockTypeTable.h"

namespace MatchGame {

namespace {

// Answers lookups about block types from two tables: kEffects here holds effect paths and goal
// icons, while FindBlockTypeRow supplies names, resource paths, piece classes and kinds. The text
// lookups treat an empty column like a missing row: they log an error and return empty text, so
// callers must cope with that. Layer starts and item tests go by the number ranges of the enum
// instead, so renumbering a block type can change their answers. Directions and drop speeds are
// computed without a table.
struct EffectRow {
  BlockType type;
  const char* disappear;
  const char* collect;
  const char* icon;
};

constexpr EffectRow kEffects[] = {
    {BlockType::Grass, "Prefabs/MatchEffect/Grass_Effect", "", "Goal_Grass"},
    {BlockType::FlowerGround, "Prefabs/MatchEffect/FlowerGround_White_Effect", "", "Goal_Flower_Ground"},
    {BlockType::ColorTypeA, "Prefabs/MatchEffect/MatchItemA_Effect", "Prefabs/MatchEffect/CollectTypeA", "Goal_Red_Block"},
    {BlockType::ColorTypeB, "Prefabs/MatchEffect/MatchItemB_Effect", "Prefabs/MatchEffect/CollectTypeB", "Goal_Green_Block"},
    {BlockType::ColorTypeC, "Prefabs/MatchEffect/MatchItemC_Effect", "Prefabs/MatchEffect/CollectTypeC", "Goal_Blue_Block"},
    {BlockType::ColorTypeD, "Prefabs/MatchEffect/MatchItemD_Effect", "Prefabs/MatchEffect/CollectTypeD", "Goal_Yellow_Block"},
    {BlockType::ColorTypeE, "Prefabs/MatchEffect/MatchItemE_Effect", "Prefabs/MatchEffect/CollectTypeE", "Goal_Purple_Block"},
    {BlockType::ColorTypeF, "Prefabs/MatchEffect/MatchItemF_Effect", "Prefabs/MatchEffect/CollectTypeF", "Goal_Pink_Block"},
    {BlockType::Wood, "Prefabs/MatchEffect/WoodEffect0", "", "Goal_Wood"},
    {BlockType::MailBox, "", "", "Goal_Bread"},
    {BlockType::OwlStatue, "Prefabs/MatchEffect/OwlStatue_Effect", "", "Goal_StoneOwl"},
    {BlockType::Egg, "Prefabs/MatchEffect/Egg_Effect", "", "Goal_Egg"},
    {BlockType::CupBoard, "", "", "Goal_MilkBottles"},
    {BlockType::ColorPotions, "Prefabs/MatchEffect/ColorPotions_Effect", "", "Goal_Color_Cups"},
    {BlockType::ColorWood, "", "", "Goal_Wood_Color"},
    {BlockType::Vase, "", "", "Goal_Vase"},
    // The bomb has no goal picture of its own: a level asking for bombs shows the bomb's own sprite.
    {BlockType::Bomb, "", "", "Prop_Bomb"},
    {BlockType::Rocket, "", "", "Goal_Rocket"},
    {BlockType::LightBall, "", "", "Goal_LightBall"},
    {BlockType::SafeBox, "Prefabs/MatchEffect/SafeBox_Effect0", "", "Goal_Safebox"},
    {BlockType::Bush, "", "", "Goal_Bush"},
    {BlockType::Fly, "", "Prefabs/MatchEffect/CollectTypeFly", "Prop_ missile"},
    {BlockType::Pig, "Prefabs/MatchEffect/Pig_Effect", "", "Goal_Pig"},
    {BlockType::Bird, "", "", "Goal_Bird"},
    {BlockType::RingBox, "", "", "Goal_Ring_Box"},
    {BlockType::LogCrasher, "Prefabs/MatchEffect/LogCrasher_Effect", "", "Goal_LogCrasher"},
    {BlockType::FlowerPot, "", "", "Goal_FlowerPot"},
    {BlockType::CandleBomb, "", "", "Items-DynamiteBoxItem-dynamite_goal"},
    {BlockType::WineShelf, "Prefabs/MatchEffect/WineShelf_Effect", "", "Item_wine_board_bottle"},
    {BlockType::Honey, "Prefabs/MatchEffect/Honey_Effect", "", "Goal_BerryJam"},
    {BlockType::GoldCoin, "", "Prefabs/Match/FlyItem_Coin", ""},
};

// Scans from the top and takes the first match, so a second row for the same type would never be
// reached. The pointer leads into the static table and stays valid.
const EffectRow* FindEffect(BlockType bt) {
  for (const auto& row : kEffects)
    if (row.type == bt) return &row;
  return nullptr;
}

// The member pointer picks the column, which lets three lookups share one check. Callers build the
// error text up front, even when the lookup then succeeds.
std::string EffectText(BlockType bt, const char* EffectRow::*column, const std::string& error) {
  const EffectRow* row = FindEffect(bt);
  // The row is tested before its column is read; a null row must not reach the second half.
  if (!row || !*(row->*column)) {
    engine::Debug::LogError(error);
    return {};
  }
  return row->*column;
}

}  // namespace

std::string BlockTypeName(BlockType bt) {
  if (const BlockTypeRow* row = FindBlockTypeRow(bt)) return row->name;
  return std::to_string(static_cast<int32_t>(bt));
}

// Gives the first number of the range a type falls in: 228 gives 201, 4000 gives 3001 and 4001
// gives itself. The ranges join without gaps from 10 upwards, so just the values below 10 reach
// the error and return 0.
int32_t ConstData::ToLayerStart(BlockType bt) {
  int32_t v = static_cast<int32_t>(bt);
  if (v >= 10 && v <= 200) return 10;
  if (v >= 201 && v <= 1500) return 201;
  if (v >= 1501 && v <= 3000) return 1501;
  if (v >= 3001 && v <= 4000) return 3001;
  if (v > 4000) return 4001;
  engine::Debug::LogError("Unidentified BlockType 2 Layer Start " + BlockTypeName(bt));
  return 0;
}

std::string ConstData::ToResPath(BlockType bt) {
  const BlockTypeRow* row = FindBlockTypeRow(bt);
  if (!row || !*row->resPath) {
    engine::Debug::LogError("Undefined Block Type " + BlockTypeName(bt) + " res Path ");
    return {};
  }
  return row->resPath;
}

std::string ConstData::ToObjectType(BlockType bt) {
  const BlockTypeRow* row = FindBlockTypeRow(bt);
  // A factoryOnly row is refused even when it carries a class name.
  if (!row || !*row->pieceClass || row->factoryOnly) {
    engine::Debug::LogError("Undefined Block Type " + BlockTypeName(bt) + " res Path ");
    return {};
  }
  return row->pieceClass;
}

std::string ConstData::ToDissappearEffectPath(BlockType bt) {
  return EffectText(bt, &EffectRow::disappear, "Undefined Block Type " + BlockTypeName(bt) + " DissappearEffectPath ");
}

std::string ConstData::ToCollectEffectPath(BlockType bt) {
  return EffectText(bt, &EffectRow::collect, "Undefined Block Type " + BlockTypeName(bt) + " CollectEffectPath ");
}

std::string ConstData::ToGoalIconName(BlockType bt) {
  return EffectText(bt, &EffectRow::icon, "Unknow " + BlockTypeName(bt) + " Icon Name");
}

bool ConstData::IsItem(BlockType bt) {
  int32_t v = static_cast<int32_t>(bt);
  // Both ends of the range count, and Fly is accepted whatever its number.
  return (v >= 228 && v <= 231) || bt == BlockType::Fly;
}

bool ConstData::IsMatchItem(BlockType bt) {
  int32_t v = static_cast<int32_t>(bt);
  return v >= 201 && v <= 206;
}

BlockKindType ConstData::GetBlockKindType(BlockType bt) {
  const BlockTypeRow* row = FindBlockTypeRow(bt);
  // A type without a row counts as Normal and, unlike in the text lookups, nothing is logged.
  return row ? row->kind : BlockKindType::Normal;
}

// Gives the step as (dx, dy) with y growing upwards, so Down is {0, -1}.
std::pair<int32_t, int32_t> ConstData::ToMoveStep(ConnectDirection d) {
  switch (d) {
    case ConnectDirection::Up: return {0, 1};
    case ConnectDirection::UpperRight: return {1, 1};
    case ConnectDirection::Right: return {1, 0};
    case ConnectDirection::DownRight: return {1, -1};
    case ConnectDirection::Down: return {0, -1};
    case ConnectDirection::DownLeft: return {-1, -1};
    case ConnectDirection::Left: return {-1, 0};
    case ConnectDirection::UpperLeft: return {-1, 1};
  }
  // Reached just by a value outside the enum, since each case returns. The zero step leaves a
  // caller that adds it on the same cell.
  engine::Debug::LogError("Unknown Dir " + std::to_string(static_cast<int32_t>(d)));
  return {0, 0};
}

float ConstData::GetDropSpeed(int32_t dis) {
  if (dis <= 2) return 0.2f + static_cast<float>(dis - 1) * 0.05f;
  // The integer division raises the result by 0.05 for every two further cells: 3 and 4 give 0.30,
  // 5 and 6 give 0.35. It joins the branch above, where 1 gives 0.20 and 2 gives 0.25. There is no
  // upper limit.
  return 0.25f + static_cast<float>((dis - 2 + 1) / 2) * 0.05f;
}

}  // namespace MatchGame
