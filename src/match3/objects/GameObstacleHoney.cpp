// Honey: a cover over a piece, cleared by the first blast beside it or special on it.
#include "match3/objects/GameObstacleHoney.h"

#include <iterator>

#include "match3/MatchGameMain.h"
#include "match3/objects/ObstacleSupport.h"

namespace MatchGame {

namespace {
// Honey is removed by a single hit, whether from a match beside it or a smash on it, and both ways
// lead to OnDown. OnDown counts the goal and releases the piece; ReleaseBoardBlocks then has the
// remaining honey regrouped and the board's groups refreshed one logic frame later. UpdateBG draws
// the blob by collecting the neighbouring honey into a bit mask and choosing tiles from a table by
// that mask.
constexpr const char* kHoneyEffect = "Prefabs/MatchEffect/Honey_Effect";

using namespace Obstacle;
// Each row names a tile, the neighbours that must be honey and the neighbours that must not be.
// With honey only above (U), the matching rows are center_up, middle_left, middle_right, lb and
// rb: the upper side runs on into the neighbour and the lower corners stay rounded.
const Tile kHoneyTiles[] = {
    {"center_up", U, 0},          {"center_lt", U | L | UL, 0}, {"out_lt", U | L, UL},       {"half_lt", U | UL, L},
    {"middle_left", U, L | UL},   {"lt", 0, U | L},             {"half_tl", L | UL, U},      {"out_rt", U | R, UR},
    {"half_rt", U | UR, R},       {"rt", 0, U | R},             {"half_tr", R | UR, U},      {"middle_up", R, U | UR},
    {"center_down", D, 0},        {"center_lb", D | L, 0},      {"out_lb", D | L, DL},       {"half_lb", D | DL, L},
    {"lb", 0, D | L},             {"half_bl", L | DL, D},       {"center_rb", D | R, 0},     {"out_rb", D | R, DR},
    {"half_rb", D, R},            {"rb", 0, D | R},             {"half_br", R | DR, D},      {"middle_down", R, D | DR},
    {"center_right", R, 0},       {"center_rt", R | U, 0},      {"middle_right", U, R | UR}, {"center_left", L, 0},
    {"connect_lt", UL, L | U},    {"connect_rt", UR, U | R},
};
const Tile kCorners[] = {{"lt", 0, 0}, {"rt", 0, 0}, {"lb", 0, 0}, {"rb", 0, 0}};
}  // namespace

// A match and a smash can both reach the same honey; the state test lets only the first one count.
// The position is read after ReleaseGameItem, so the object must still be usable then.
void GameObstacleHoney::OnDown(MatchGameMain& main) {
  if (CurState == GameBaseObjectCurrentState::Disappearing) return;
  main.PlaySound("Sfx_butter_2");
  main.GoalStepMng().TargetUpdate(BlockType::Honey);
  CurState = GameBaseObjectCurrentState::Disappearing;
  main.ReleaseGameItem(this);
  Effect(main, kHoneyEffect, CellPos(m_CurBoardX, m_CurBoardY));
}

void GameObstacleHoney::ReleaseBoardBlocks(MatchGameMain& main) {
  GameGroundItemOne::ReleaseBoardBlocks(main);
  if (main.IsReleasing) return;  // the whole board goes: nothing is counted or redrawn
  main.GoalStepMng().TargetShowUpdate(BlockType::Honey);
  main.ReGroupHoney();
  // The piece it covered may join a group once the cover is gone.
  MatchGameMain* board = &main;
  // The call carries the board and its serial but not this honey, which may be gone a frame later.
  // A rebuilt board has another serial and is left alone.
  const uint32_t serial = main.BuildSerial();
  main.DelayCall(
      [board, serial] {
        if (board->BuildSerial() == serial) board->RefreshAggregate();
      },
      1);
}

void GameObstacleHoney::OnTapped(MatchGameMain& main) {
  PlayAni("Click");
  main.PlaySound("Sfx_butter_1");
}

void GameObstacleHoney::UpdateBG(const MatchGameMain& main) {
  engine::GameObject* image = Node(*this, "image");
  if (!image) return;
  ShowOnlyChild(image, "");
  const uint32_t near = Neighbours(m_CurBoardX, m_CurBoardY, [&main](int32_t x, int32_t y) {
    return KindAt(main, x, y, BlockType::Honey) != nullptr;
  });
  if (near == 0) {
    // Honey with no neighbours is drawn from its four corners alone; "image/center" is switched on
    // only past this return.
    ShowTiles(image, kCorners, std::size(kCorners), 0);
    return;
  }
  Show(Node(*this, "image/center"), true);
  ShowTiles(image, kHoneyTiles, std::size(kHoneyTiles), near);
}

void GameObstacleHoney::CacheRes(MatchGameMain& main, BlockType) {
  main.CacheSound("Sfx_butter_2");
  main.Factory().CacheRes(kHoneyEffect);
}

}  // namespace MatchGame
