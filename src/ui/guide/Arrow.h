// A bobbing arrow that points at a user-interface element from one of four sides.
#pragma once
#include <cstdint>

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/routines/Tween.h"
#include "engine/ui/RectTransform.h"

class Arrow : public engine::Behaviour {
 public:
  static constexpr int32_t LEFT = 1;
  static constexpr int32_t RIGHT = 2;
  static constexpr int32_t UP = 3;
  static constexpr int32_t DOWN = 4;

  void SetTarget(engine::RectTransform* target, int32_t dir, float scale);
  engine::GameObject* ArrowObject() const { return _arrow.get(); }
  bool Bobbing() const { return bob && bob->IsActive(); }

 private:
  engine::Ref<engine::RectTransform> _target;
  engine::Ref<engine::GameObject> _arrow;
  engine::TweenPtr bob;
};
