// The pieces a container of the board holds, as the guide's selectors see them.
#include "match3/BoardBlocks.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "match3/objects/GameBaseObject.h"
#include "match3/objects/GameItemBase.h"

namespace MatchGame {

std::vector<BoardPiece> PiecesUnder(const std::string& container) {
  std::vector<BoardPiece> pieces;
  if (auto root = engine::GameObject::Find(container))
    for (engine::Transform* child : root->transform()->children()) {
      if (!child) continue;
      auto logic = child->gameObject()->GetComponent<GameBaseObjectLogic>();
      auto* piece = logic ? dynamic_cast<GameItemBase*>(logic->Piece) : nullptr;
      if (piece) pieces.push_back({piece->ObjectType, child->position()});
    }
  return pieces;
}

}  // namespace MatchGame
