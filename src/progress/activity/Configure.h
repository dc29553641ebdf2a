// The client-defined scheduler's way into the rest of the game: its save record, the player's match-3 level
// and the return to the login.
#pragma once
#include <cstdint>
#include <functional>

#include "storage/records/StorageActivity.h"

namespace engine {
class Behaviour;
}

namespace Activity {

class Configure {
 public:
  static QuenlowSDK::Storage::StorageActivity* GetData();
  // The open debug window, or null when it is closed.
  static engine::Behaviour* GetDebugWin();
  // Played match-3 levels ≥ levelId.
  static bool IsPassLevel(int32_t levelId);
  // Played match-3 levels + 1.
  static int32_t GetCurLevelId();
  // Back to the login; start-up registers how (the scene machine sits above this layer).
  static void ReloadGame();
  static std::function<void()>& ReloadGameHandler();
};

}  // namespace Activity
