// Play: turns touches into picks and releases into collections, until the level is won or failed.
#pragma once
#include <memory>

#include "engine/core/Ray.h"
#include "framework/core/EventDispatcher.h"
#include "triplematch/level/TMatchBaseItem.h"
#include "triplematch/level/TMatchBaseState.h"

namespace TMatch {

class TMatchPlayState : public TMatchBaseState {
 public:
  static constexpr float kRayDistance = 100.0f;

  TMatchPlayState();
  TMatchStateType Type() const override { return TMatchStateType::Play; }
  TMatchTaskPtr Enter(std::shared_ptr<TMatchStateParam> param) override;
  void Update(float deltaTime) override;
  TMatchTaskPtr Exit() override;

  // Casts the ray against the items and holds the one hit, when it may be picked.
  void HitTest(const engine::Ray& ray, int layerMask);
  TMatchBaseItem* hitItem() const { return _hitItem.lock().get(); }

 private:
  void Release(const std::shared_ptr<TMatchBaseItem>& item);
  void OnGameEnd(Framework::BaseEvent&);
  std::weak_ptr<TMatchBaseItem> _hitItem;
  Framework::EventListener _onEnd;
};

}  // namespace TMatch
