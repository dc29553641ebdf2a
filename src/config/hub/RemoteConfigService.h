// The outside remote-configuration service: fetch, activate and read values. The desktop build's
// service has no remote values: each fetch completes with nothing new, so the defaults stay; tests
// install a double.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Clock.h"

enum class RemoteFetchTaskState { Completed, Canceled, Faulted };
enum class RemoteLastFetchStatus { Success, Failure, Pending, Other };
enum class RemoteFetchFailureReason { Unknown, Error, Throttled, Other };

struct RemoteFetchResult {
  RemoteFetchTaskState task = RemoteFetchTaskState::Completed;
  RemoteLastFetchStatus status = RemoteLastFetchStatus::Failure;
  RemoteFetchFailureReason reason = RemoteFetchFailureReason::Error;
  std::string reasonName;          // the reason's name for the "other" reason
  int64_t throttledEndTime = 0;    // UTC ms
  int64_t fetchTime = 0;           // UTC ms of the last fetch
};

class IRemoteConfigService {
 public:
  virtual ~IRemoteConfigService() = default;
  // `done` may run on any thread.
  virtual void FetchAsync(int64_t cacheExpirationMs, std::function<void(RemoteFetchResult)> done) = 0;
  // Makes the fetched values the ones read.
  virtual void ActivateFetched() = 0;
  // The activated value, empty when there is none.
  virtual std::string GetString(const std::string& key) const = 0;
  virtual bool GetBool(const std::string& key) const = 0;
};

class DesktopRemoteConfigService : public IRemoteConfigService {
 public:
  void FetchAsync(int64_t, std::function<void(RemoteFetchResult)> done) override {
    if (done) done(RemoteFetchResult{RemoteFetchTaskState::Completed, RemoteLastFetchStatus::Success,
                                     RemoteFetchFailureReason::Unknown, {}, 0, engine::WallClock::NowUtcMs()});
  }
  void ActivateFetched() override {}
  std::string GetString(const std::string&) const override { return {}; }
  bool GetBool(const std::string&) const override { return false; }
};
