// The window root as far as the framework needs it: the camera that draws the user-interface canvas.
#pragma once
#include "engine/core/Camera.h"
#include "framework/core/Manager.h"

class UIRoot : public Framework::Manager<UIRoot> {
 public:
  // Every screen-to-canvas and world-to-canvas conversion goes through it; null means the overlay.
  engine::Ref<engine::Camera> mUICamera;
};
