// An obstacle that takes pieces of one type offered by the goal manager until it is satisfied.
#pragma once
#include <stdexcept>

#include "match3/objects/GameBaseObject.h"

namespace MatchGame {

class CollectiveGameBaseObject : public GameBaseObject {
 public:
  explicit CollectiveGameBaseObject(BlockType type) : GameBaseObject(type) {}
  // Never asked again once gone.
  ~CollectiveGameBaseObject() override;

  // Asked in ascending order.
  virtual int32_t GetOrder() const { return 0; }
  virtual BlockType GetCollectTarget() const { throw std::logic_error("GetCollectTarget is not implemented"); }
  // 0 not taken, 1 taken, 2 taken and now satisfied.
  virtual int32_t Collect(BlockType, engine::Vector3) { throw std::logic_error("Collect is not implemented"); }
  // A collected piece has arrived.
  virtual void CollectShow(BlockType) { throw std::logic_error("CollectShow is not implemented"); }
};

}  // namespace MatchGame
