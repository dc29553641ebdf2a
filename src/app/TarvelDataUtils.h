// App helpers: back through the loading screen, the quit confirmation and a delay bound to an object's life.
#pragma once
#include <functional>

#include "engine/core/Transform.h"
#include "framework/core/Manager.h"

class TarvelDataUtils : public Framework::Manager<TarvelDataUtils> {
 public:
  // Scales the transform to 1 over `delayTime`, then runs `action`: on an object at scale 1 a pure delay
  // that ends with the object.
  static void TransformDelayWork(engine::Transform* transform, float delayTime, std::function<void()> action);
  bool IsFirstRoomCleaned() const { return true; }
  // From home or a play scene only: back through the loading scene into home.
  void BackToLogin();
  // Yes quits the game; no runs `cancelAction`.
  void OpenQuitGame(std::function<void()> cancelAction);
};
