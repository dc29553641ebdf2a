// The analytics queue in its least form: common game events are recorded in order (batching and sending come later).
#pragma once
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

#include "framework/core/Manager.h"

namespace QuenlowSDK::Network::BI {

// Common game event types that the save data sends.
enum class CommonGameEventType : int32_t {
  NativeVersionChanged = 22,
  ProfileConflict = 23,
  ProfileConflictResolved = 24,
  ProfileCreateStart = 25,
  ProfileCreateSuccess = 26,
  ProfileCreateFailure = 27,
  ProfileGetStart = 28,
  ProfileGetSucess = 29,
  ProfileGetFailure = 30,
  ProfileReplaced = 31,
};

struct QueuedGameEvent {
  CommonGameEventType type;
  std::vector<std::string> args;
};

class BIManager : public Framework::Manager<BIManager> {
 public:
  // Safe from any thread: the queue takes one lock for every access.
  void SendCommonGameEvent(CommonGameEventType commonGameEventType, std::vector<std::string> args = {});
  std::vector<QueuedGameEvent> QueuedEvents() const;
  void ClearQueue();

 private:
  mutable std::mutex lock_;
  std::vector<QueuedGameEvent> queue_;
};

}  // namespace QuenlowSDK::Network::BI
