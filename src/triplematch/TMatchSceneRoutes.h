// How the mode model reaches the windows and the scene state machine above it for its scene transitions
// and canvas settings. The game's start-up serves them; unserved, a transition covers nothing, its next
// step runs at once, and a scene change is refused with a line.
#pragma once
#include <any>
#include <functional>

#include "framework/scene/SceneNavigator.h"

namespace engine {
class GameObject;
}

struct TMatchSceneRoutes {
  // The window manager notes the open windows, to reopen them when the player comes back.
  std::function<void()> saveExistWindows;
  // The common transition window; `start` runs once it covers the screen.
  std::function<void(std::function<void()> start)> showTransition;
  // The mode's own transition window; `finish` runs once it covers the screen.
  std::function<void(std::function<void()> finish)> showTMatchTransition;
  // The scene state machine changes to `type` with `param` (a shared parameter record) as its single argument.
  std::function<void(SceneType type, std::any param)> changeScene;
  // The window root's canvas (with its scaler), or null.
  std::function<engine::GameObject*()> rootCanvas;
  // Fits the mode's safe area of the root canvas's "EnvGroup" again, when there is one.
  std::function<void()> fixEnvSafeArea;

  static TMatchSceneRoutes& Served();
};
