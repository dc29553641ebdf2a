// The background commit of the settings store.
#include "storage/SaveCommitter.h"

#include <system_error>
#include <utility>

#include "engine/platform/Prefs.h"

namespace QuenlowSDK::Storage {

void SaveCommitter::Request(std::string storePath) {
  std::unique_lock<std::mutex> lock(mutex_);
  failed_ = false;
  requested_ = true;
  storePath_ = std::move(storePath);
  if (running_) return;
  std::thread finished = std::move(thread_);
  running_ = true;
  try {
    thread_ = std::thread([this] { Run(); });
  } catch (const std::system_error&) {
    // No thread to be had: commit here rather than not at all.
    requested_ = false;
    running_ = false;
    std::string path = storePath_;
    lock.unlock();
    failed_ = !CommitOnce(path);
  }
  if (lock.owns_lock()) lock.unlock();
  if (finished.joinable()) finished.join();
}

bool SaveCommitter::Wait() {
  std::unique_lock<std::mutex> lock(mutex_);
  idle_.wait(lock, [this] { return !running_; });
  std::thread finished = std::move(thread_);
  lock.unlock();
  if (finished.joinable()) finished.join();
  return !failed_;
}

void SaveCommitter::Run() {
  for (;;) {
    std::string path;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      if (!requested_) {
        running_ = false;
        idle_.notify_all();
        return;
      }
      requested_ = false;
      path = storePath_;
    }
    failed_ = !CommitOnce(path);
  }
}

bool SaveCommitter::CommitOnce(const std::string& storePath) {
  std::lock_guard<std::mutex> gate(gate_);
  // A store closed since the request (a test reset, a moved data folder) committed the values
  // as it closed; a commit now would only open it again.
  if (engine::Prefs::storePath() != storePath) return true;
  return engine::Prefs::Save();
}

}  // namespace QuenlowSDK::Storage
