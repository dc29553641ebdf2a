// The store's in-app review in two steps: prepare (a review ticket) and open (one launch per ticket). The
// desktop's review client logs what it would ask the store and answers on a later frame.
#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/routines/Routine.h"
#include "framework/core/Manager.h"

class GooglePlayReviewManager : public Framework::Manager<GooglePlayReviewManager> {
 public:
  // Error names as the store's client reports them; empty: none.
  class IReviewClient {
   public:
    virtual ~IReviewClient() = default;
    virtual void RequestReviewFlow(std::function<void(const std::string& error, std::optional<std::string> ticket)> done) = 0;
    virtual void LaunchReviewFlow(const std::string& ticket, std::function<void(const std::string& error)> done) = 0;
  };
  // The client the next manager creates (a test puts a double in; null: the desktop's).
  static void SetClientFactory(std::function<std::shared_ptr<IReviewClient>()> factory);

  void InitImmediately() override;
  void Prepare();
  void OpenReview();
  bool HasTicket() const { return _playReviewInfo.has_value(); }

 private:
  engine::Routine PrepareRoutine();
  engine::Routine OpenRoutine();

  std::shared_ptr<IReviewClient> _reviewManager;
  std::optional<std::string> _playReviewInfo;
};
