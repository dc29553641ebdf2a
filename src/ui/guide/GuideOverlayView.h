// The guide's overlay as the window layer draws it: mask, hole, arrow, the guide's speech and the touch catcher.
#pragma once
#include <memory>

#include "progress/guide/GuideOverlay.h"

std::unique_ptr<Quenlow::GuideOverlay> MakeGuideOverlayView();
