// In-app review.
#include "sdk/plugins/GooglePlayReviewManager.h"

#include "engine/core/Application.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/routines/Wait.h"
#include "engine/platform/net/MainThreadQueue.h"
#include "sdk/plugins/PluginOutbox.h"
#include "sdk/util/DebugUtil.h"

namespace {
// Runs the two steps of a store review as coroutines over a replaceable client. InitImmediately
// picks the client once, from the installed factory or else this desktop one, and must run before
// either step. The prepare routine stores the ticket it is given, and the open routine takes that
// ticket out and spends it on one launch. Desktop answers are posted to the main-thread queue, so
// callers meet the same delayed answer that a real store gives.
class DesktopReviewClient : public GooglePlayReviewManager::IReviewClient {
 public:
  void RequestReviewFlow(std::function<void(const std::string&, std::optional<std::string>)> done) override {
    Pluvex::PluginOutbox::Write("review: request a review flow");
    engine::net::MainThreadQueue::Post([done] { done("", std::string("desktop-review")); });
  }
  void LaunchReviewFlow(const std::string&, std::function<void(const std::string&)> done) override {
    Pluvex::PluginOutbox::Write("review: launch the review flow");
    engine::net::MainThreadQueue::Post([done] { done(""); });
  }
};

// The initialiser runs once, at the first call, and registers a reset hook that clears the
// factory, so a factory set before an application reset does not reach the managers created after
// it.
std::function<std::shared_ptr<GooglePlayReviewManager::IReviewClient>()>& Factory() {
  static std::function<std::shared_ptr<GooglePlayReviewManager::IReviewClient>()> factory = [] {
    engine::Application::AddResetHook([] { Factory() = nullptr; });
    return nullptr;
  }();
  return factory;
}
}  // namespace

void GooglePlayReviewManager::SetClientFactory(std::function<std::shared_ptr<IReviewClient>()> factory) {
  Factory() = std::move(factory);
}

void GooglePlayReviewManager::InitImmediately() {
  _reviewManager = Factory() ? Factory()() : nullptr;
  // Covers both having no factory and a factory that returns null, so the routines can use the
  // client without a check.
  if (!_reviewManager) _reviewManager = std::make_shared<DesktopReviewClient>();
}

void GooglePlayReviewManager::Prepare() { StartCoroutine(PrepareRoutine()); }
void GooglePlayReviewManager::OpenReview() { StartCoroutine(OpenRoutine()); }

engine::Routine GooglePlayReviewManager::PrepareRoutine() {
  // The answer lives in shared objects, not in the coroutine's locals, because the client keeps
  // the callback and may call it after this routine has been destroyed.
  auto answered = std::make_shared<bool>(false);
  auto error = std::make_shared<std::string>();
  auto ticket = std::make_shared<std::optional<std::string>>();
  _reviewManager->RequestReviewFlow([answered, error, ticket](const std::string& e, std::optional<std::string> t) {
    *error = e;
    *ticket = std::move(t);
    *answered = true;
  });
  co_await engine::WaitUntil{[answered] { return *answered; }};
  // An answer without an error but also without a ticket counts as a failure, logged as
  // "NoTicket". Either way a ticket from an earlier prepare stays in place.
  if (!error->empty() || !*ticket) {
    QuenlowSDK::DebugUtil::Log("In App Review Prepare Error : {0}", error->empty() ? std::string("NoTicket") : *error);
    co_return;
  }
  _playReviewInfo = std::move(*ticket);
}

engine::Routine GooglePlayReviewManager::OpenRoutine() {
  if (!_playReviewInfo) {
    QuenlowSDK::DebugUtil::LogError("In App Review Launch Error : _playReviewInfo is null (没有拉到信息)!");
    co_return;
  }
  // The ticket is taken out before the launch, so a second open during the wait finds none, and a
  // failed launch needs a new prepare.
  auto ticket = *std::exchange(_playReviewInfo, std::nullopt);
  auto answered = std::make_shared<bool>(false);
  auto error = std::make_shared<std::string>();
  _reviewManager->LaunchReviewFlow(ticket, [answered, error](const std::string& e) {
    *error = e;
    *answered = true;
  });
  co_await engine::WaitUntil{[answered] { return *answered; }};
  if (!error->empty()) QuenlowSDK::DebugUtil::LogError("In App Review Launch Error : {0}", *error);
}

ENGINE_REGISTER_COMPONENT(GooglePlayReviewManager);
