// Play: turns touches into picks and releases into collections, until the level is won or failed.
#pragma once
#include <cstdint>
#include <deque>
#include <memory>

#include "engine/core/Ray.h"
#include "engine/math/Vector2.h"
#include "framework/core/EventDispatcher.h"
#include "triplematch/level/TMatchBaseItem.h"
#include "triplematch/level/TMatchBaseState.h"

namespace TMatch {

class TMatchPlayState : public TMatchBaseState {
 public:
  static constexpr float kRayDistance = 100.0f;

  // The finger as the level reads it from logic frame `frame` on: down at a screen point, or lifted.
  struct Touch {
    int64_t frame = 0;
    bool down = false;
    engine::Vector2 point;
  };

  TMatchPlayState();
  TMatchStateType Type() const override { return TMatchStateType::Play; }
  TMatchTaskPtr Enter(std::shared_ptr<TMatchStateParam> param) override;
  void Update(float deltaTime) override;
  TMatchTaskPtr Exit() override;
  // The drawn frame's finger (a touch, else the mouse), served at logic frame `frame` when it changed.
  void SampleInput(int64_t frame);
  // A finger change at a logic frame, as a replay gives it; served in order with the sampled ones.
  void QueueTouch(const Touch& touch) { _touches.push_back(touch); }
  // A booster bar tap on `itemId`, served at logic frame `frame` after that frame's touches.
  struct BoostTap {
    int64_t frame = 0;
    int32_t itemId = 0;
  };
  void QueueBoost(const BoostTap& tap) { _boosts.push_back(tap); }
  // The bar tap of this drawn frame, served at the next logic frame; false outside a level's play.
  static bool TapBoost(int32_t itemId);
  // A tap on the guide's window that answers its step (the mask's own tap, not one passing through its hole),
  // served at logic frame `frame` after that frame's bar taps.
  void QueueGuideTap(int64_t frame) { _guideTaps.push_back(frame); }
  // The guide tap of this drawn frame, served at the next logic frame; false outside a level's play.
  static bool TapGuide();

  // Casts the ray against the items and holds the one hit, when it may be picked.
  void HitTest(const engine::Ray& ray, int layerMask);
  TMatchBaseItem* hitItem() const { return _hitItem.lock().get(); }

 private:
  void Release(const std::shared_ptr<TMatchBaseItem>& item);
  void OnGameEnd(Framework::BaseEvent&);
  // One reading of the finger: the held item picked again, the one under a finger picked, a lifted one collected.
  void Step(const Touch& touch);
  std::weak_ptr<TMatchBaseItem> _hitItem;
  std::deque<Touch> _touches;
  std::deque<BoostTap> _boosts;
  std::deque<int64_t> _guideTaps;
  Touch _finger;   // as last served
  Touch _sampled;  // as last sampled
  Framework::EventListener _onEnd;
};

}  // namespace TMatch
