// Taking and giving back the board's holds.
#include "match3/BoardLocks.h"

#include "engine/core/Log.h"

namespace MatchGame {

bool BoardLocks::Hold(Framework::StackLock& lock, bool take, const char* holder) {
  if (take) {
    lock.Lock(holder);
    return true;
  }
  if (lock.UnLock(holder)) return true;
  engine::Debug::LogError(lock.Name() + " released by " + holder + ", which holds none");
  return false;
}

}  // namespace MatchGame
