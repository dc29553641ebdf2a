// Scene questions and requests, handed to whoever runs the scenes.
#include "framework/scene/SceneNavigator.h"

#include <utility>

#include "engine/core/Installed.h"

const char* SceneTypeName(SceneType type) {
  switch (type) {
    case SceneType::Loading: return "Loading";
    case SceneType::Login: return "Login";
    case SceneType::Home: return "Home";
    case SceneType::MatchGame: return "MatchGame";
    case SceneType::TMLobby: return "TMLobby";
    case SceneType::TMGame: return "TMGame";
    default: return "Non";
  }
}

namespace Framework {

namespace {
// The app serves at start-up; a test that serves its own gets that one back at the reset.
SceneNavigator::Server& Served() {
  static engine::Installed<SceneNavigator::Server> server;
  return server.Get();
}
}  // namespace

void SceneNavigator::Serve(Server server) { Served() = std::move(server); }

bool SceneNavigator::Running() { return Served().running && Served().running(); }

SceneType SceneNavigator::CurrentScene() { return Served().current ? Served().current() : SceneType::Non; }

void SceneNavigator::ChangeScene(SceneType type) {
  if (Served().change) Served().change(type);
}

void SceneNavigator::BeforeEnterWorld(std::shared_ptr<::EnterWorldParm> parm, bool enterWorld) {
  if (Served().beforeEnterWorld) Served().beforeEnterWorld(std::move(parm), enterWorld);
}

void SceneNavigator::BackToLogin() {
  if (Served().backToLogin) Served().backToLogin();
}

std::shared_ptr<::EnterWorldParm> SceneNavigator::LastEnterWorldParm() {
  return Served().enterWorldParm ? Served().enterWorldParm() : nullptr;
}

}  // namespace Framework
