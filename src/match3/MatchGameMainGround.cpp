// The board's redraws of the obstacles that join their neighbours of the same kind.
#include "match3/MatchGameMain.h"
#include "match3/objects/GameObstacleGrass.h"
#include "match3/objects/GameObstacleHoney.h"
#include "match3/objects/GameObstacleWineShelf.h"

namespace MatchGame {

namespace {
// Redraws the obstacles whose look depends on their neighbours, going through the whole piece list
// for one kind at a time. EachOf passes on only living pieces that really are of class T. It
// iterates the live list, so a draw must not add or remove pieces.
template <typename T, typename Draw>
void EachOf(const std::vector<std::unique_ptr<GameBaseObject>>& pieces, BlockType bt, Draw&& draw) {
  for (const auto& p : pieces)
    if (p->ObjectType == bt && p->IsAlive())
      if (auto* piece = dynamic_cast<T*>(p.get())) draw(*piece);
}
}  // namespace

void MatchGameMain::GroupHoney() {
  EachOf<GameObstacleHoney>(m_GameObjs, BlockType::Honey, [this](GameObstacleHoney& h) { h.UpdateBG(*this); });
}

void MatchGameMain::GroupGrass() {
  EachOf<GameObstacleGrass>(m_GameObjs, BlockType::Grass, [this](GameObstacleGrass& g) { g.UpdateConnector(*this); });
}

void MatchGameMain::GroupFlowerGround() {
  EachOf<GameObstacleFlowerGround>(m_GameObjs, BlockType::FlowerGround,
                                   [this](GameObstacleFlowerGround& f) { f.UpdateConnector(*this); });
}

void MatchGameMain::GroupWineShelf() {
  EachOf<GameObstacleWineShelf>(m_GameObjs, BlockType::WineShelf, [this](GameObstacleWineShelf& w) { w.UpdateShelfBG(*this); });
}

void MatchGameMain::RegroupGrounds() {
  // However often a redraw was requested since the last call, it runs once. The flag is cleared
  // first, so a request raised during the redraw is kept for the next call. Wine shelves have no
  // flag here and are redrawn only through GroupWineShelf.
  if (m_RegroupHoney) {
    m_RegroupHoney = false;
    GroupHoney();
  }
  if (m_RegroupGrass) {
    m_RegroupGrass = false;
    GroupGrass();
  }
  if (m_RegroupFlowerGround) {
    m_RegroupFlowerGround = false;
    GroupFlowerGround();
  }
}

}  // namespace MatchGame
