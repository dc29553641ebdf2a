// The recording analytics queue.
#include "config/analytics/BIManager.h"

namespace QuenlowSDK::Network::BI {

// Appends events to the queue under lock_, hands out copies of it and empties it, so a reader's
// list stays as it was while other threads keep adding.
void BIManager::SendCommonGameEvent(CommonGameEventType commonGameEventType, std::vector<std::string> args) {
  std::lock_guard<std::mutex> guard(lock_);
  queue_.push_back({commonGameEventType, std::move(args)});
}

std::vector<QueuedGameEvent> BIManager::QueuedEvents() const {
  std::lock_guard<std::mutex> guard(lock_);
  return queue_;
}

void BIManager::ClearQueue() {
  std::lock_guard<std::mutex> guard(lock_);
  queue_.clear();
}

}  // namespace QuenlowSDK::Network::BI
