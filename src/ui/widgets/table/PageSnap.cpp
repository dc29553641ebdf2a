// The paging rule shared by paged scroll views.
#include "ui/widgets/table/PageSnap.h"

#include <algorithm>
#include <cmath>

#include "engine/math/Mathf.h"

namespace PageSnap {

// Spreads the pages evenly over 0 to 1: five pages give 0, 0.25, 0.5, 0.75 and 1. A single page
// stays at 0, which avoids dividing by zero.
void BuildPositions(std::vector<float>& positions, int32_t pageCount) {
  positions.assign(static_cast<size_t>(std::max(pageCount, 0)), 0.0f);
  if (pageCount < 2) return;
  for (int32_t i = 0; i < pageCount; ++i)
    positions[static_cast<size_t>(i)] = static_cast<float>(i) / static_cast<float>(pageCount - 1);
}

// With five pages and a limit of 0.3, a drag of 0.06 or more turns one page. The result is not
// clamped.
int32_t DragEndPage(int32_t currentPage, float delta, int32_t pageCount, float maxDeltaOfScreen) {
  if (maxDeltaOfScreen <= std::fabs(delta) * static_cast<float>(pageCount))
    return currentPage + static_cast<int32_t>(engine::Mathf::Sign(delta));
  return currentPage;
}

// With smoothing 4 the factor runs 0.2, 0.4, 0.6, 0.8, 1, so the fifth call lands on the target.
float Step(float& startTime, float smoothing, float position, float target, bool& done) {
  startTime += 0.05f;
  const float k = std::min(startTime * smoothing, 1.0f);
  done = k >= 1.0f;
  return engine::Mathf::Lerp(position, target, k);
}

}  // namespace PageSnap
