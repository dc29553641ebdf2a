// The scene modes, and how the layers below the game's start-up ask which scene runs, change it, or go
// back to the home world. The scene state machine and the client manager serve it; with nothing serving,
// the scene reads Non and requests do nothing.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>

#include "framework/scene/EnterWorldParm.h"

enum class SceneType : int32_t { Non = 0, Loading = 1, Login = 2, Home = 3, MatchGame = 4, TMLobby = 5, TMGame = 6 };

const char* SceneTypeName(SceneType type);

namespace Framework {

class SceneNavigator {
 public:
  struct Server {
    std::function<bool()> running{};
    std::function<SceneType()> current{};
    std::function<void(SceneType type)> change{};
    std::function<void(std::shared_ptr<::EnterWorldParm> parm, bool enterWorld)> beforeEnterWorld{};
    std::function<void()> backToLogin{};
    std::function<std::shared_ptr<::EnterWorldParm>()> enterWorldParm{};
  };
  static void Serve(Server server);

  // Whether a scene state machine runs to take requests.
  static bool Running();
  static SceneType CurrentScene();
  // Carried out as the scene state machine carries out its changes.
  static void ChangeScene(SceneType type);
  // A transition back to the home world (or into the next level) under the transition window.
  static void BeforeEnterWorld(std::shared_ptr<::EnterWorldParm> parm, bool enterWorld = true);
  // Back through the loading scene, every window put aside, so that the whole game is built anew.
  static void BackToLogin();
  // The record of the last transition into the home world (or the next level); none before the first.
  static std::shared_ptr<::EnterWorldParm> LastEnterWorldParm();
};

}  // namespace Framework
