// Reachability from the machine's interfaces: up, running, not loopback and holding an address. The player
// loop asks again every few seconds; a thread of its own reads the interfaces, which allocates and asks the
// kernel, so the main thread only hands the question over and takes the answer.
#include "engine/platform/net/Reachability.h"

#include <ifaddrs.h>
#include <net/if.h>
#include <sys/socket.h>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "engine/core/Application.h"
#include "engine/core/Time.h"

namespace engine {

namespace {
constexpr float kAskEverySeconds = 0.5f;

struct ReachState {
  bool read = false;
  NetworkReachability value = NetworkReachability::NotReachable;
  std::optional<NetworkReachability> override;
  float lastRead = 0;
};
ReachState& state() {
  static ReachState s;
  return s;
}

NetworkReachability ReadInterfaces() {
  ifaddrs* list = nullptr;
  if (getifaddrs(&list) != 0) return NetworkReachability::NotReachable;
  bool up = false;
  for (ifaddrs* i = list; i && !up; i = i->ifa_next) {
    if (!i->ifa_addr || (i->ifa_flags & IFF_LOOPBACK) || !(i->ifa_flags & IFF_UP) || !(i->ifa_flags & IFF_RUNNING))
      continue;
    up = i->ifa_addr->sa_family == AF_INET || i->ifa_addr->sa_family == AF_INET6;
  }
  freeifaddrs(list);
  return up ? NetworkReachability::ReachableViaLocalAreaNetwork : NetworkReachability::NotReachable;
}

// The thread that reads the interfaces when asked; started with the first question, stopped when the program
// ends. A question asked while one is being read is answered by the reading after it.
class InterfaceReader {
 public:
  static InterfaceReader& Get() {
    static InterfaceReader reader;
    return reader;
  }
  void Ask() {
    std::lock_guard lock(mutex_);
    asked_ = true;
    if (!thread_.joinable()) thread_ = std::thread([this] { Work(); });
    wake_.notify_one();
  }
  // The answer read since the last one taken, if any.
  std::optional<NetworkReachability> Take() {
    const uint32_t made = made_.load(std::memory_order_acquire);
    if (made == taken_) return std::nullopt;
    taken_ = made;
    return static_cast<NetworkReachability>(value_.load(std::memory_order_relaxed));
  }
  // Answers to questions asked before now are not taken.
  void Forget() { taken_ = made_.load(std::memory_order_acquire); }
  ~InterfaceReader() {
    {
      std::lock_guard lock(mutex_);
      stop_ = true;
      wake_.notify_one();
    }
    if (thread_.joinable()) thread_.join();
  }

 private:
  void Work() {
    for (;;) {
      {
        std::unique_lock lock(mutex_);
        wake_.wait(lock, [this] { return stop_ || asked_; });
        if (stop_) return;
        asked_ = false;
      }
      value_.store(static_cast<int32_t>(ReadInterfaces()), std::memory_order_relaxed);
      made_.fetch_add(1, std::memory_order_release);
    }
  }

  std::mutex mutex_;
  std::condition_variable wake_;
  std::thread thread_;
  bool asked_ = false, stop_ = false;
  std::atomic<int32_t> value_{0};
  std::atomic<uint32_t> made_{0};
  uint32_t taken_ = 0;  // main thread only
};

const bool hooked = [] {
  Application::AddLoopHook(LoopPhase::Input, [] {
    auto& s = state();
    if (!s.read) return;
    if (auto answer = InterfaceReader::Get().Take(); answer && !s.override) s.value = *answer;
    if (Time::realtimeSinceStartup() - s.lastRead < kAskEverySeconds) return;
    s.lastRead = Time::realtimeSinceStartup();
    if (s.override)
      s.value = *s.override;
    else
      InterfaceReader::Get().Ask();
  });
  Application::AddResetHook([] {
    state() = ReachState{};
    InterfaceReader::Get().Forget();
  });
  return true;
}();
}  // namespace

NetworkReachability Reachability::internetReachability() {
  if (!state().read) Refresh();
  return state().value;
}

void Reachability::Refresh() {
  auto& s = state();
  s.value = s.override ? *s.override : ReadInterfaces();
  s.read = true;
  s.lastRead = Time::realtimeSinceStartup();
  // An answer to an earlier question is older than this reading.
  InterfaceReader::Get().Forget();
}

void Reachability::SetOverride(std::optional<NetworkReachability> value) { state().override = value; }

}  // namespace engine
