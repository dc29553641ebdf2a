// One row per named block type: name, asset path, piece class and kind (shared by the lookups and the factory).
#pragma once
#include "match3/BlockType.h"

namespace MatchGame {

struct BlockTypeRow {
  BlockType type;
  const char* name;
  const char* resPath;     // "" when the type has no asset
  const char* pieceClass;  // "" when it has no class
  BlockKindType kind;
  bool factoryOnly = false;  // the class is known to the factory only
};

// Null for a value without a row.
const BlockTypeRow* FindBlockTypeRow(BlockType bt);
// All rows in ascending type order.
const BlockTypeRow* BlockTypeRows(int& count);

}  // namespace MatchGame
