// Where the purchase panel puts its drag-to-buy button and arrow: diagonally inwards, away from the corner of the
// root area's quadrant that holds the panel. Computed once, at creation.
#pragma once
#include <cstdint>

#include "engine/math/Vector3.h"

namespace engine {
class GameObject;
}

namespace Home::Story {

enum class BubbleArea : int32_t { LeftTop = 1, RightTop = 2, LeftBottom = 3, RightBottom = 4 };

class BubbleLabelInfo {
 public:
  // Throws std::invalid_argument unless both objects exist and rootArea carries a UI rectangle.
  BubbleLabelInfo(const engine::GameObject* ui, const engine::GameObject* rootArea);
  // From the panel's position p in the root area's local space and the area's size.
  BubbleLabelInfo(engine::Vector3 p, float width, float height);

  BubbleArea bubbleArea = BubbleArea::RightBottom;
  engine::Vector3 CornerPos;
  float Angle = 0;  // degrees
  engine::Vector3 LabelPos;
  float L = 220;
  engine::Vector3 DragOrgPos;
  float Angle45 = 0;  // degrees
};

}  // namespace Home::Story
