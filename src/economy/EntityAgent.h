// Lets a feature that is not a server-driven activity stand in the activity framework as an entity, answering
// through four functions; everything else does nothing or answers no.
#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "framework/core/IActivityEntity.h"

// Adapts four callables to the activity interface. The constructor takes them over and the methods
// forward to them on every call, with no result cached, so whatever they capture must stay valid
// as long as the agent can be called. An empty callable is accepted: opening then does nothing,
// and the alive question answers false. The finish time is separate from the end-time function,
// being simply the last value given to SetFinishTime.
class EntityAgent : public Activity::IActivityEntity {
 public:
  EntityAgent(std::function<void()> onOpen, std::function<void()> onPurchase, std::function<bool()> isAlive,
              std::function<uint64_t()> getEndTime)
      : _onOpenActivityMainUI(std::move(onOpen)),
        _onOpenActivityBuyPurchase(std::move(onPurchase)),
        _isActivityAlive(std::move(isAlive)),
        _getEndTime(std::move(getEndTime)) {}

  // An empty optional stands for no type, so a caller must test it before reading the string.
  std::optional<std::string> ActivityType() const override { return _activityType; }
  bool Init() override { return true; }
  void Dispose() override {}
  // The argument is ignored; the callable alone decides, and without one the entity counts as not
  // alive.
  bool IsActivityAlive(bool) const override { return _isActivityAlive ? _isActivityAlive() : false; }
  // Without an end-time function the reward phase has no end to give: 0.
  uint64_t RewardEndTime() const override { return _getEndTime ? _getEndTime() : 0; }
  uint64_t FinishTime() const override { return _finishTime; }
  void SetFinishTime(uint64_t v) override { _finishTime = v; }
  void ShowMainUI() override {
    if (_onOpenActivityMainUI) _onOpenActivityMainUI();
  }
  bool IsActivityInReward(bool) const override { return false; }
  std::optional<std::vector<std::string>> AdditionalResourcesToDownload() const override { return std::nullopt; }
  // Server data is accepted and dropped, so the times passed here do not reach FinishTime or
  // RewardEndTime.
  void SetupFromServerData(const std::string&, const std::string&, uint64_t, uint64_t, uint64_t, bool,
                           const std::string&, const std::string&, int32_t, const std::string&) override {}
  void Prepare2Download(bool) override {}
  void OnDownloadVersionFileFailed() override {}
  void OnDownloadResFailed() override {}
  void OnDownloadFinished() override {}
  void OnDownloading(float) override {}

  void OpenActivityBuyPurchase() {
    if (_onOpenActivityBuyPurchase) _onOpenActivityBuyPurchase();
  }

 private:
  // Any of the four may be empty, and calling an empty std::function throws, hence the test before
  // each call above.
  std::function<void()> _onOpenActivityMainUI;
  std::function<void()> _onOpenActivityBuyPurchase;
  std::function<bool()> _isActivityAlive;
  std::function<uint64_t()> _getEndTime;
  std::optional<std::string> _activityType;
  uint64_t _finishTime = 0;
};
