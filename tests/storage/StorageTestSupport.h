// Save-data test helpers: a fixture with the eight records registered, a scripted server, and a full-save filler.
#pragma once
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <exception>
#include <deque>
#include <fstream>
#include <iterator>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <thread>
#include <type_traits>
#include <vector>

#include "engine/core/Application.h"
#include "engine/platform/Prefs.h"
#include "network/APIManager.h"
#include "sdk/account/AccountManager.h"
#include "tests/storage/SaveFiller.h"
#include "storage/StorageManager.h"
#include "storage/StorageSubSystem.h"
#include "support/ApiTesting.h"
#include "support/EngineTest.h"

namespace storage_testing {

using namespace QuenlowSDK::Storage;

// Answers requests only when the test says so.
using ScriptedTransport = engine::testing::ApiServerDouble;

// Commits in the store's write-ahead log since it was last emptied (each new run starts one):
// the frames that end a transaction, up to the first frame of an older log generation.
inline int CommitsInLog() {
  std::ifstream in(engine::Prefs::storePath() + "-wal", std::ios::binary);
  std::string log((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  auto word = [&](size_t at) {
    auto b = [&](size_t i) { return static_cast<uint32_t>(static_cast<unsigned char>(log[at + i])); };
    return b(0) << 24 | b(1) << 16 | b(2) << 8 | b(3);
  };
  if (log.size() < 32) return 0;
  size_t frame = 24 + word(8);
  int commits = 0;
  for (size_t at = 32; at + frame <= log.size(); at += frame) {
    if (word(at + 8) != word(16) || word(at + 12) != word(20)) break;
    if (word(at + 4) != 0) ++commits;
  }
  return commits;
}

class StorageTest : public engine::testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    transport = ScriptedTransport::Install();
  }
  StorageManager* Manager() { return StorageManager::Instance(); }
  void InitManager() {
    records = StorageSubSystem::CreateTopLevelRecords();
    Manager()->Init(records);
  }
  void Login(bool on = true) {
    QuenlowSDK::Account::AccountManager::Instance()->SetLoginStatus(on ? QuenlowSDK::Account::LoginStatus::LOGIN
                                                                       : QuenlowSDK::Account::LoginStatus::LOGOUT);
  }
  template <typename T>
  T* Get() {
    return Manager()->GetStorage<T>();
  }
  // A new run over the store that an earlier one left.
  void ReopenAsNewRun() {
    engine::Application::ResetForTests();
    log.clear();
    transport->Reinstall();
    InitManager();
  }

  using ChildBody = std::function<void(const std::function<void()>& ready)>;
  // Runs `body` in a child process over the same store, on a fresh engine; returns the child's id
  // once the body has called `ready`, or -1 if it ended without doing so.
  pid_t StartChild(const ChildBody& body) {
    // No store connection and no commit thread crosses the fork.
    if (Framework::Manager<StorageManager>::HasInstance()) StorageManager::Instance()->WaitForSaves();
    engine::Prefs::Close();
    int fds[2];
    if (pipe(fds) != 0) return -1;
    pid_t pid = fork();
    if (pid == 0) {
      close(fds[0]);
      // The child never returns into the test program: a body that throws ends it too, so the child
      // cannot go on to run the rest of the suite.
      int code = 0;
      try {
        engine::Application::ResetForTests();
        bool told = false;
        body([&] {
          if (told) return;
          char byte = 1;
          (void)!write(fds[1], &byte, 1);
          told = true;
        });
      } catch (const std::exception& e) {
        std::fprintf(stderr, "child %d: %s\n", static_cast<int>(getpid()), e.what());
        code = 3;
      } catch (...) {
        code = 3;
      }
      _exit(code);  // no exit-time commit: only what the body committed counts
    }
    close(fds[1]);
    char byte = 0;
    bool ready = pid > 0 && read(fds[0], &byte, 1) == 1;
    close(fds[0]);
    if (pid > 0 && !ready) WaitChild(pid);
    return ready ? pid : -1;
  }
  static int WaitChild(pid_t pid) {
    int status = 0;
    waitpid(pid, &status, 0);
    return status;
  }
  // Kills a child that keeps writing at a random moment after its first `ready`, then reopens the
  // store as a new run and lets `check` judge it; `rounds` times, and while `far` (if given) says the
  // writing has not got far enough yet, up to four times as many: a slow or loaded machine writes less
  // before each kill.
  // Each child is killed between 0.2 ms and `maxDelayMicros` after it is ready.
  void KillWhileWriting(int rounds, uint32_t seed, const ChildBody& writer, const std::function<void(int)>& check,
                        int maxDelayMicros = 15000, const std::function<bool()>& far = nullptr) {
    std::mt19937 rng(seed);
    for (int round = 0; (round < rounds || (far && !far() && round < 4 * rounds)) && !HasFatalFailure(); ++round) {
      pid_t pid = StartChild(writer);
      ASSERT_GT(pid, 0) << "round " << round;
      std::this_thread::sleep_for(std::chrono::microseconds(std::uniform_int_distribution<int>(200, maxDelayMicros)(rng)));
      kill(pid, SIGKILL);
      WaitChild(pid);
      ReopenAsNewRun();
      check(round);
    }
  }

  std::shared_ptr<ScriptedTransport> transport;
  std::vector<std::shared_ptr<StorageBase>> records;
};

}  // namespace storage_testing

