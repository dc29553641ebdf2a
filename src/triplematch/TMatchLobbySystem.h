// The lobby's three-dimensional scene for the time of one lobby visit.
#pragma once
#include <memory>

#include "engine/core/GameObject.h"

class TMatchLobbySystem {
 public:
  static std::shared_ptr<TMatchLobbySystem> CreateTMatchLobbySystem() { return std::make_shared<TMatchLobbySystem>(); }
  // Instantiates the lobby scene asset; a missing asset is logged and leaves no scene.
  void Enter();
  // Destroys the lobby scene (the flag has no effect).
  void Exit(bool isReleaseSubSystem);

  engine::GameObject* lobby() const { return _lobby_go.get(); }

 private:
  engine::Ref<engine::GameObject> _lobby_go;
};
