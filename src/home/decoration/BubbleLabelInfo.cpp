// The quadrant, corner, label point and button offset of the purchase panel.
#include "home/decoration/BubbleLabelInfo.h"

#include <cmath>
#include <stdexcept>

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace Home::Story {

namespace {
// Picks a quadrant from the signs of the panel's local position, then uses the direction from that
// quadrant's corner to the panel for an angle and a label offset of length L. The button offset
// and Angle45 depend on the quadrant alone.
constexpr float kDeg = 57.29578f;
// The clamp keeps a unit component that rounding pushed just past 1 from giving NaN.
float AcosDeg(float v) { return std::acos(std::fmax(-1.0f, std::fmin(1.0f, v))) * kDeg; }
}  // namespace

BubbleLabelInfo::BubbleLabelInfo(const engine::GameObject* ui, const engine::GameObject* rootArea) {
  auto* rect = rootArea ? dynamic_cast<const engine::RectTransform*>(rootArea->transform()) : nullptr;
  if (!ui || !ui->transform() || !rect)
    throw std::invalid_argument("BubbleLabelInfo: needs a panel with a transform and a root area with a UI rectangle");
  *this = BubbleLabelInfo(rect->InverseTransformPoint(ui->transform()->position()), rect->rect().width,
                          rect->rect().height);
}

BubbleLabelInfo::BubbleLabelInfo(engine::Vector3 p, float w, float h) {
  const float x = p.x, y = p.y;
  if (x < 0 && y > 0) {
    bubbleArea = BubbleArea::LeftTop;
    // Corners lie half the size away from the local origin, which is therefore taken as the area's
    // centre.
    CornerPos = {-w / 2, h / 2, 0};
  } else if (x > 0 && y > 0) {
    bubbleArea = BubbleArea::RightTop;
    CornerPos = {w / 2, h / 2, 0};
  } else if (x < 0 && y < 0) {
    bubbleArea = BubbleArea::LeftBottom;
    CornerPos = {-w / 2, -h / 2, 0};
  } else {
    // The tests above are strict, so a panel exactly on an axis lands here too, such as (0, 50).
    bubbleArea = BubbleArea::RightBottom;
    CornerPos = {w / 2, -h / 2, 0};
  }
  engine::Vector3 d = p - CornerPos;
  const float dist = d.magnitude();
  // A panel on its corner has no direction to it: the label stays on the corner.
  const engine::Vector3 n = dist > 0 ? d / dist : engine::Vector3{};
  const float dx = w / 2 - std::fabs(x), dy = h / 2 - std::fabs(y);
  // With w 1000, h 800 and p (-300, 200), dx and dy are 200 and dist is about 282.8, so both
  // offsets are about 155.6.
  const float ox = dist > 0 ? dx * L / dist : 0, oy = dist > 0 ? dy * L / dist : 0;
  switch (bubbleArea) {
    case BubbleArea::LeftTop:
      // Angle runs counter-clockwise from straight down: that same panel gives 45, and its mirror
      // images give 315 at right top, 135 at left bottom and 225 at right bottom.
      Angle = AcosDeg(-n.y);
      LabelPos = {ox, -oy, 0};
      DragOrgPos = {L, -L, 0};
      Angle45 = -45;
      break;
    case BubbleArea::RightTop:
      Angle = 360 - AcosDeg(-n.y);
      LabelPos = {-ox, -oy, 0};
      DragOrgPos = {-L, -L, 0};
      Angle45 = 45;
      break;
    case BubbleArea::LeftBottom:
      Angle = 180 - AcosDeg(n.y);
      LabelPos = {ox, oy, 0};
      DragOrgPos = {L, L, 0};
      Angle45 = -135;
      break;
    case BubbleArea::RightBottom:
      Angle = 180 + AcosDeg(n.y);
      LabelPos = {-ox, oy, 0};
      DragOrgPos = {-L, L, 0};
      Angle45 = 135;
      break;
  }
}

}  // namespace Home::Story
