// A piece flying into the window obstacle that took it, following the window's collect node as it moves.
#pragma once
#include <optional>

#include "engine/core/GameObject.h"
#include "match3/effects/FlyEffectSupport.h"

namespace MatchGame {

class CollectiveGameBaseObject;

class WindowFlyEffect : public ManualEffect {
 public:
  void SetMatchType(BlockType bt);
  // From pos to the tag node's position when each point is used.
  void FlyTo(CollectiveGameBaseObject* window, engine::Vector3 pos, engine::Ref<engine::GameObject> tag);
  void GameUpdate(MatchGameMain& main) override;

 private:
  std::optional<ThrowCurve> m_Curve;
  BlockType m_Type = BlockType::Empty;
  int32_t m_Window = 0;  // by id: the window may leave the board during the flight
  engine::Ref<engine::GameObject> m_Tag;
  TrailedFly m_Trail;
};

}  // namespace MatchGame
