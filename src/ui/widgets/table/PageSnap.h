// The paging rule shared by paged scroll views: page positions, the page a drag ends on, and the settling step.
#pragma once
#include <cstdint>
#include <vector>

namespace PageSnap {

// Normalised horizontal position of each page; a single page sits at the start.
void BuildPositions(std::vector<float>& positions, int32_t pageCount);
// The page a drag of `delta` (normalised) settles on: the next one in its direction once the drag covers
// `maxDeltaOfScreen` of a page, else the current one (not yet clamped).
int32_t DragEndPage(int32_t currentPage, float delta, int32_t pageCount, float maxDeltaOfScreen);
// One frame of settling: the time runs a fixed 0.05 a frame; returns the new position, and sets `done` on arrival.
float Step(float& startTime, float smoothing, float position, float target, bool& done);

}  // namespace PageSnap
