// One row per named block type.
#include "match3/BlockTypeTable.h"

namespace MatchGame {

namespace {
// Keep the rows in ascending type order, which BlockTypeRows promises, and give each type one row,
// since the lookup stops at the first match. The casts are needed because BlockType names only a
// few of these numbers; its fixed int32_t base makes the others valid values. Some numbers serve
// twice: 10 is both Grass and UnderLayer, 201 both ColorTypeA and MatchLayer. Set the kind by
// hand, as it does not follow from the class: GameObstacleBird is Normal while GameObstacleWood is
// Obstacle. A row that leaves out the last field gets factoryOnly = false.
const BlockTypeRow kRows[] = {
    {static_cast<BlockType>(-10), "Dummy", "", "", BlockKindType::Normal},
    {static_cast<BlockType>(-2), "GoldCoin", "", "", BlockKindType::Normal},
    {static_cast<BlockType>(-1), "Hole", "", "", BlockKindType::Normal},
    {static_cast<BlockType>(0), "Empty", "", "", BlockKindType::Normal},
    {static_cast<BlockType>(1), "Filled", "", "", BlockKindType::Normal},
    {static_cast<BlockType>(10), "Grass", "Prefabs/Match/Grass", "GameObstacleGrass", BlockKindType::Collect},
    {static_cast<BlockType>(11), "FlowerGround", "Prefabs/Match/FlowerGround_White", "GameObstacleFlowerGround", BlockKindType::Collect},
    {static_cast<BlockType>(201), "ColorTypeA", "Prefabs/Match/MatchItemA", "GameMatchItemA", BlockKindType::Normal},
    {static_cast<BlockType>(202), "ColorTypeB", "Prefabs/Match/MatchItemB", "GameMatchItemB", BlockKindType::Normal},
    {static_cast<BlockType>(203), "ColorTypeC", "Prefabs/Match/MatchItemC", "GameMatchItemC", BlockKindType::Normal},
    {static_cast<BlockType>(204), "ColorTypeD", "Prefabs/Match/MatchItemD", "GameMatchItemD", BlockKindType::Normal},
    {static_cast<BlockType>(205), "ColorTypeE", "Prefabs/Match/MatchItemE", "GameMatchItemE", BlockKindType::Normal},
    {static_cast<BlockType>(206), "ColorTypeF", "Prefabs/Match/MatchItemF", "GameMatchItemF", BlockKindType::Normal},
    {static_cast<BlockType>(220), "Wood", "Prefabs/Match/Wood", "GameObstacleWood", BlockKindType::Obstacle},
    {static_cast<BlockType>(221), "MailBox", "Prefabs/Match/MailBox", "GameObstacleMailBox", BlockKindType::Collect},
    {static_cast<BlockType>(222), "OwlStatue", "Prefabs/Match/OwlStatue", "GameObstacleOwlStatue", BlockKindType::Obstacle},
    {static_cast<BlockType>(223), "Egg", "Prefabs/Match/Egg", "GameObstacleEgg", BlockKindType::Obstacle},
    {static_cast<BlockType>(224), "CupBoard", "Prefabs/Match/CupBoard", "GameObstacleCupBoard", BlockKindType::Obstacle},
    {static_cast<BlockType>(225), "ColorPotions", "Prefabs/Match/ColorPotions", "GameObstacleColorPotion", BlockKindType::Obstacle},
    {static_cast<BlockType>(226), "ColorWood", "Prefabs/Match/ColorWood", "GameObstacleColorWood", BlockKindType::Obstacle},
    {static_cast<BlockType>(227), "Vase", "Prefabs/Match/Vase", "GameObstacleVase", BlockKindType::Obstacle},
    {static_cast<BlockType>(228), "Bomb", "Prefabs/Match/Bomb", "GameItemBomb", BlockKindType::Normal},
    {static_cast<BlockType>(229), "Rocket", "Prefabs/Match/Rocket", "GameItemRocket", BlockKindType::Normal},
    {static_cast<BlockType>(230), "LightBall", "Prefabs/Match/LightBall", "GameItemLightBall", BlockKindType::Normal},
    {static_cast<BlockType>(231), "ColorBall", "Prefabs/Match/ColorBall", "GameItemColorBall", BlockKindType::Normal},
    {static_cast<BlockType>(232), "SafeBox", "Prefabs/Match/SafeBox", "GameObstacleSafeBox", BlockKindType::Obstacle},
    {static_cast<BlockType>(233), "Bush", "Prefabs/Match/Bush", "GameObstacleBush", BlockKindType::Obstacle},
    {static_cast<BlockType>(234), "Fly", "Prefabs/Match/Fly", "GameItemFly", BlockKindType::Normal},
    {static_cast<BlockType>(235), "Pig", "Prefabs/Match/Pig", "GameObstaclePig", BlockKindType::Obstacle},
    {static_cast<BlockType>(236), "PowerHammer", "Prefabs/Match/PowerHammer", "GamePowerHammer", BlockKindType::Prop},
    {static_cast<BlockType>(237), "PowerHorizon", "Prefabs/Match/PowerHorizon", "GamePowerHorizon", BlockKindType::Prop},
    {static_cast<BlockType>(238), "PowerVertical", "Prefabs/Match/PowerVertical", "GamePowerVertical", BlockKindType::Prop},
    {static_cast<BlockType>(239), "PowerShuffle", "Prefabs/Match/PowerShuffle", "GamePowerShuffle", BlockKindType::Prop},
    {static_cast<BlockType>(240), "Bird", "Prefabs/Match/Bird", "GameObstacleBird", BlockKindType::Normal},
    {static_cast<BlockType>(241), "RingBox", "Prefabs/Match/RingBox", "GameObstacleRingBox", BlockKindType::Obstacle},
    {static_cast<BlockType>(242), "LogCrasher", "Prefabs/Match/LogCrasher", "GameObstacleLogCrasher", BlockKindType::Obstacle},
    {static_cast<BlockType>(243), "FlowerPot", "Prefabs/Match/FlowerPot", "GameObstacleFlowerPot", BlockKindType::Obstacle},
    {static_cast<BlockType>(244), "Gramophone", "Prefabs/Match/Gramophone", "GameObstacleGramophone", BlockKindType::Collect},
    {static_cast<BlockType>(245), "CandleBomb", "Prefabs/Match/CandleBomb", "GameObstacleCandleBomb", BlockKindType::Obstacle},
    {static_cast<BlockType>(246), "WineShelf", "Prefabs/Match/WineShelf", "GameObstacleWineShelf", BlockKindType::Normal, true},
    {static_cast<BlockType>(247), "BirdNest", "", "", BlockKindType::Normal},
    {static_cast<BlockType>(1501), "LockLayer", "", "", BlockKindType::Normal},
    {static_cast<BlockType>(3001), "CoverLayer", "", "", BlockKindType::Normal},
    {static_cast<BlockType>(3002), "Honey", "Prefabs/Match/Honey", "GameObstacleHoney", BlockKindType::Cover},
    {static_cast<BlockType>(4001), "TopLayer", "", "", BlockKindType::Normal},
    {static_cast<BlockType>(4002), "Window", "Prefabs/Match/Window", "GameObstacleWindow", BlockKindType::Forbit},
    {static_cast<BlockType>(101000), "LightBallTrail", "Prefabs/MatchEffect/ep_LightBallTrail", "GameExtraLightBallTrail", BlockKindType::Normal},
};
}  // namespace

// Scans from the lowest type upward. For 201 it passes the seven rows from -10 to 11 and returns
// the eighth, ColorTypeA, which is therefore also the answer for BlockType::MatchLayer. The
// pointer leads into a constant static table, so it stays valid for the whole run, nobody has to
// free it, and two lookups of one type give the same address.
const BlockTypeRow* FindBlockTypeRow(BlockType bt) {
  // The row must be taken by reference: the address of a loop copy would dangle once the function
  // returns.
  for (const auto& row : kRows)
    if (row.type == bt) return &row;
  // The numbers have gaps, so a value such as 207 or 248 ends here. Callers must test for null
  // before reading a name or a kind.
  return nullptr;
}

// Gives the table as a pointer and a length, because the array itself is visible only here. Valid
// indexes run from 0 to count - 1.
const BlockTypeRow* BlockTypeRows(int& count) {
  // Dividing the sizes works only while kRows is a real array in this scope; on a pointer it would
  // give a wrong count. The result follows the table, 47 rows now, so adding a row needs no change
  // here.
  count = static_cast<int>(sizeof(kRows) / sizeof(kRows[0]));
  // Points at the first row, the one for -10. No end marker follows the last row, so a caller must
  // stop by count.
  return kRows;
}

}  // namespace MatchGame
