// One cell of a wine shelf.
#include "match3/objects/GameObstacleWineShelf.h"

#include <algorithm>
#include <iterator>

#include "match3/MatchGameMain.h"
#include "match3/objects/ObstacleSupport.h"

namespace MatchGame {

namespace {
// Handles one shelf cell from its standing bottle to its release. Init stores the shelf id, by
// which UpdateShelfBG joins the drawn tiles of neighbouring cells. The first hit runs Broke, which
// sets IsClear, hides the bottle, shakes connected shelves and asks the board to check that id.
// The broken cell keeps its place until ReleaseBoardBlocks is called.
constexpr const char* kBottleEffect = "Prefabs/MatchEffect/WineShelf_Effect";
constexpr const char* kDoorEffect = "Prefabs/MatchEffect/WineShelf_Door_Effect";
constexpr const char* kBottleNodes[] = {"Group/wine/Item_wine_board_bottle", "Group/wine/Item_wine_board_hanger_1",
                                        "Group/wine/Item_wine_board_hanger_2", "Group/wine/Item_wine_board_nail"};

using namespace Obstacle;
// The first mask lists neighbours that must be there, the second those that must be missing. A
// cell joined only on its right thus shows "bottom_right", "top_right", "lb" and "lt".
const Tile kShelfTiles[] = {
    {"center_rb", R | D | DR, 0}, {"center_rt", R | U | UR, 0}, {"center_lb", L | D | DL, 0}, {"center_lt", L | U | UL, 0},
    {"left_bottom", D, L},        {"right_bottom", D, R},       {"out_rb", D | R, DR},        {"out_lb", D | L, DL},
    {"bottom_left", L, D},        {"lb", 0, D | L},             {"bottom_right", R, D},       {"rb", 0, D | R},
    {"top_left", L, U},           {"lt", 0, U | L},             {"top_right", R, U},          {"rt", 0, U | R},
    {"left_top", U, L},           {"right_top", U, R},          {"out_rt", U | R, UR},        {"out_lt", U | L, UL},
};
const Tile kCorners[] = {{"lt", 0, 0}, {"rt", 0, 0}, {"lb", 0, 0}, {"rb", 0, 0}};
}  // namespace

void GameObstacleWineShelf::Init(MatchGameMain& main, int32_t x, int32_t y, const MatchDataInBlockJson& data,
                                 GameBaseObjectAppearState aps) {
  GameGroundItemOne::Init(main, x, y, data, aps);
  IsClear = false;
  m_ID = data.data_id;
  ShelfID = m_ID;  // what the board's shelf check reads
}

void GameObstacleWineShelf::UpdateShelfBG(const MatchGameMain& main) {
  engine::GameObject* base = Node(*this, "Group/base");
  if (!base) return;
  ShowOnlyChild(base, "non");
  // Only cells of the same id join, so two shelves standing side by side keep separate borders.
  const uint32_t near = Neighbours(m_CurBoardX, m_CurBoardY, [&main, this](int32_t x, int32_t y) {
    auto* other = dynamic_cast<GameObstacleWineShelf*>(KindAt(main, x, y, BlockType::WineShelf));
    return other && other->m_ID == m_ID;
  });
  // Diagonal neighbours don't count here: a cell that touches its shelf only at a corner is drawn
  // as a single one.
  if ((near & (L | R | U | D)) == 0)
    ShowTiles(base, kCorners, std::size(kCorners), 0);
  else
    ShowTiles(base, kShelfTiles, std::size(kShelfTiles), near);
}

std::vector<std::pair<int32_t, int32_t>> GameObstacleWineShelf::FindAllConnnectedWinfShelves(const MatchGameMain& main) const {
  // Serves as both the queue and the list of visited cells, so the walk ends once no new cell is
  // appended.
  std::vector<std::pair<int32_t, int32_t>> reached{{m_CurBoardX, m_CurBoardY}};
  static constexpr int32_t kSides[4][2] = {{-1, 0}, {0, -1}, {0, 1}, {1, 0}};  // left, down, up, right
  for (size_t next = 0; next < reached.size(); ++next) {
    // Copies the pair, because push_back below may move the vector's storage and leave a reference
    // dangling.
    auto [cx, cy] = reached[next];
    for (const auto& s : kSides) {
      std::pair<int32_t, int32_t> cell{cx + s[0], cy + s[1]};
      if (std::find(reached.begin(), reached.end(), cell) != reached.end()) continue;
      BoardBlock* bb = main.GetBlock(cell.first, cell.second);
      if (!bb || bb->IsHole || bb->IsEmpty()) continue;
      GameBaseObject* top = bb->GetFilledObjectFromTop();
      if (!top || top->ObjectType != BlockType::WineShelf || top->CurState != GameBaseObjectCurrentState::Normal) continue;
      reached.push_back(cell);
    }
  }
  return reached;
}

void GameObstacleWineShelf::Broke(MatchGameMain& main) {
  // Set before everything else: further hits are then ignored, and the loop below leaves this cell
  // out of the shaking.
  IsClear = true;
  for (const char* path : kBottleNodes) Show(Node(*this, path), false);
  Effect(main, kBottleEffect, CellPos(m_CurBoardX, m_CurBoardY));
  // The walk ignores ids, so intact bottles of an adjoining shelf shake too.
  for (auto [x, y] : FindAllConnnectedWinfShelves(main)) {
    GameBaseObject* p = main.GetBlock(x, y)->GetFilledObjectFromTop();
    if (p && p->ObjectType == BlockType::WineShelf && !p->IsClear) p->PlayAni("shaking");
  }
  main.PlaySound("Sfx_wine_board_bottle_2");
  CountAtOnce(main, BlockType::WineShelf);
  // Comes last, since the check may release the whole shelf, this cell included.
  main.CheckWineShelfRelease(m_ID);
}

void GameObstacleWineShelf::ReleaseBoardBlocks(MatchGameMain& main) {
  // When the whole board is being released, the door effect and sound are skipped.
  if (main.IsReleasing) return GameGroundItemOne::ReleaseBoardBlocks(main);
  Effect(main, kDoorEffect, CellPos(m_CurBoardX, m_CurBoardY));
  main.PlaySound("Sfx_wine_board_hanger_1");
  GameGroundItemOne::ReleaseBoardBlocks(main);
}

void GameObstacleWineShelf::OnTapped(MatchGameMain& main) {
  PlayAni("Click");
  main.PlaySound("Sfx_wine_board_bottle_1");
}

void GameObstacleWineShelf::CacheRes(MatchGameMain& main, BlockType) {
  CacheEffects(main, {kBottleEffect, kDoorEffect});
  CacheSounds(main, {"Sfx_wine_board_bottle_1", "Sfx_wine_board_bottle_2", "Sfx_wine_board_hanger_1"});
}

}  // namespace MatchGame
