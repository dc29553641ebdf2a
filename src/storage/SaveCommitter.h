// Commits the settings store on a thread of its own, so that the disk's sync never stalls a frame.
#pragma once
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

namespace QuenlowSDK::Storage {

// The values are set in the store on the main thread, so the store serves them at once; only
// the commit (the transaction and its sync to the disk) runs here. A thread runs only while
// commits are asked for, so none is left over when nothing is being saved.
class SaveCommitter {
 public:
  SaveCommitter() = default;
  SaveCommitter(const SaveCommitter&) = delete;
  SaveCommitter& operator=(const SaveCommitter&) = delete;
  ~SaveCommitter() { Wait(); }

  // Held while a group of values that must reach the disk together is set: no commit of this
  // committer can fall between them.
  [[nodiscard]] std::unique_lock<std::mutex> HoldCommits() { return std::unique_lock<std::mutex>(gate_); }
  // A commit of everything set so far in the store at `storePath` follows; requests made while
  // one runs share the next commit.
  void Request(std::string storePath);
  // Blocks until every requested commit has run; false when the last one failed.
  bool Wait();
  // The last commit failed and no request has been made since.
  bool Failed() const { return failed_.load(); }

 private:
  void Run();
  bool CommitOnce(const std::string& storePath);

  std::mutex gate_;
  std::mutex mutex_;
  std::condition_variable idle_;
  std::thread thread_;
  bool requested_ = false;
  bool running_ = false;
  std::string storePath_;
  std::atomic<bool> failed_{false};
};

}  // namespace QuenlowSDK::Storage
