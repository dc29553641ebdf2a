// The notice a game shows in its window when its data folder is held by another running game: in the
// device's language, from the shipped tables only (nothing in the folder is read), and its OK ends the game.
#pragma once
#include "engine/core/Behaviour.h"

class FolderInUseNotice : public engine::Behaviour {
 public:
  static constexpr const char* kScene = "FolderInUse";
  static constexpr const char* kButtonPath = "Root/Button";
  // The exit status of a game that stopped because its folder was in use.
  static constexpr int kExitCode = 1;
  // Readies the device language's texts and loads the notice's scene; false when it cannot be loaded.
  static bool Show();

 protected:
  void Awake() override;
};
