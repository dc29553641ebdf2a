// The ad notice hub between the ad providers and the ads manager: six multicast events that may be subscribed
// and raised from any thread.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

#include "sdk/ads/AdsUnitDefine.h"

namespace Pluvex {

// A multicast event whose handler list is replaced whole on each change, so a raise works on the list it saw.
template <typename... Args>
class AdsEvent {
 public:
  using Handler = std::function<void(Args...)>;
  using Token = uint64_t;
  // Copies the list, extends the copy and swaps it in, so a Raise already walking the old list is
  // not disturbed. Tokens count up from 1, which leaves 0 free to mean no subscription.
  Token Add(Handler handler) {
    std::lock_guard<std::mutex> guard(lock_);
    auto next = std::make_shared<List>(handlers_ ? *handlers_ : List{});
    next->push_back({++lastToken_, std::move(handler)});
    handlers_ = std::move(next);
    return lastToken_;
  }
  // An unknown token changes nothing. A Raise that took its list earlier may still call the
  // removed handler after this returns, so whatever the handler uses must outlive that call.
  void Remove(Token token) {
    std::lock_guard<std::mutex> guard(lock_);
    if (!handlers_) return;
    auto next = std::make_shared<List>();
    for (const auto& entry : *handlers_)
      if (entry.first != token) next->push_back(entry);
    // An empty list is stored as null, which is what HasSubscribers tests.
    handlers_ = next->empty() ? nullptr : std::move(next);
  }
  bool HasSubscribers() const {
    std::lock_guard<std::mutex> guard(lock_);
    return handlers_ != nullptr;
  }
  // Handlers run on the raising thread in order of subscription, with the lock released. They may
  // therefore add or remove handlers on the same event without deadlocking; such changes count
  // from the next Raise.
  void Raise(Args... args) const {
    std::shared_ptr<const List> seen;
    {
      std::lock_guard<std::mutex> guard(lock_);
      seen = handlers_;
    }
    if (!seen) return;
    // The arguments are passed as they are, not moved, because every handler needs them intact. An
    // exception from one handler reaches the raiser and skips the rest.
    for (const auto& entry : *seen) entry.second(args...);
  }

 private:
  using List = std::vector<std::pair<Token, Handler>>;
  mutable std::mutex lock_;
  std::shared_ptr<const List> handlers_;
  Token lastToken_ = 0;
};

using SDKErrorPtr = std::shared_ptr<const PluginStructs::SDKError>;

class AdsEventDispatcher {
 public:
  AdsEvent<AdsUnitPtr, SDKErrorPtr> onAdsLoadFinish;
  AdsEvent<AdsUnitPtr, bool> onAdsAvailabilityChanged;
  AdsEvent<AdsUnitPtr> onAdsImpression;
  AdsEvent<AdsUnitPtr> onAdsWatched;
  AdsEvent<AdsUnitPtr, SDKErrorPtr> onAdsPlayFinish;
  AdsEvent<AdsUnitPtr> onAdsClick;

  void ProcessAdsLoaded(AdsUnitPtr unit, SDKErrorPtr error) { onAdsLoadFinish.Raise(std::move(unit), std::move(error)); }
  void ProcessAdsAvailabilityChanged(AdsUnitPtr unit, bool newState) {
    onAdsAvailabilityChanged.Raise(std::move(unit), newState);
  }
  void ProcessAdsImpression(AdsUnitPtr unit) { onAdsImpression.Raise(std::move(unit)); }
  void ProcessAdsWatched(AdsUnitPtr unit) { onAdsWatched.Raise(std::move(unit)); }
  void ProcessAdsPlayFinished(AdsUnitPtr unit, SDKErrorPtr error) {
    onAdsPlayFinish.Raise(std::move(unit), std::move(error));
  }
  void ProcessAdsClick(AdsUnitPtr unit) { onAdsClick.Raise(std::move(unit)); }
};

}  // namespace Pluvex
