// The two placement monitors.
#include "monetisation/AdPlacementMonitors.h"

#include "engine/core/Camera.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/ui/Screen.h"
#include "engine/ui/Selectable.h"
#include "sdk/util/DebugUtil.h"

using QuenlowSDK::DebugUtil;
using Bi = QuenlowSDK::Network::API::Protocol::BiEventCommon;

// Watches the buttons that offer a rewarded video or an offer wall and sends one event each time
// such an offer becomes available. The static Bind calls attach a monitor through BindOn, Awake
// registers it with AdLogicManager, and OnDestroy withdraws it. Check passes the throttle in Due,
// combines the availability tests and hands the result to Became, whose state keeps an ongoing
// offer from being reported again. Rewarded-video monitors share one static camera, which has to
// be set before their checks get past the early return.
ENGINE_REGISTER_COMPONENT(AdRewardedVideoPlacementMonitor);
ENGINE_REGISTER_COMPONENT(AdOfferWallPlacementMonitor);

namespace {
// An object that already has an M keeps it with its old placement and check. The caller gets that
// one back, so the returned monitor may be bound to another id. Only a null object gives null.
template <typename M>
M* BindOn(engine::GameObject* object, const std::string& placementId, AdPlacementMonitorBase::CustomCheck check) {
  if (!object) return nullptr;
  if (auto existing = object->GetComponent<M>()) {
    DebugUtil::LogError("[AD] {0} already has a placement monitor bound to {1}", object->name,
                        existing->placementId);
    return existing.get();
  }
  auto monitor = object->AddComponent<M>();
  monitor->Bind(placementId, std::move(check));
  return monitor.get();
}
}  // namespace

// Clearing validShould lets a rebound monitor report its new placement even if the old one was on
// offer. Both errors are only logged; Check returns early in either case.
void AdPlacementMonitorBase::Bind(const std::string& id, CustomCheck check) {
  placementId = id;
  customCheck = std::move(check);
  validShould = false;
  if (placementId.empty()) DebugUtil::LogError("[AD] a placement monitor is bound without a placement");
  if (!gameObject()->GetComponent<engine::Button>())
    DebugUtil::LogError("[AD] the placement monitor of {0} is on an object without a button", placementId);
}

void AdPlacementMonitorBase::Awake() { AdLogicManager::Instance()->RegisterPlacementMonitor(this); }

void AdPlacementMonitorBase::OnDestroy() {
  customCheck = nullptr;
  // The manager was given this raw pointer in Awake, so it has to be withdrawn here; the test
  // covers a manager that is gone first.
  if (AdLogicManager::HasInstance()) AdLogicManager::Instance()->UnregisterPlacementMonitor(this);
}

bool AdPlacementMonitorBase::Interactable() const {
  auto button = gameObject()->GetComponent<engine::Button>();
  return button && button->IsActive() && button->IsInteractable();
}

bool AdPlacementMonitorBase::ActiveInTree() const {
  for (const engine::Transform* t = transform(); t; t = t->parent())
    if (!t->gameObject()->activeSelf()) return false;
  return true;
}

// Returning true uses up the slot: after a pass at 10.00 s, a call at 10.05 is refused and leaves
// the stamp alone, and one at 10.15 passes.
bool AdPlacementMonitorBase::Due() {
  float now = engine::Time::realtimeSinceStartup();
  if (now - lastCheckTime <= 0.1f) return false;
  lastCheckTime = now;
  return true;
}

// For the readings false, true, true, false, true it returns true on the second and the fifth
// only.
bool AdPlacementMonitorBase::Became(bool available) {
  if (validShould) {
    if (!available) validShould = false;
    return false;
  }
  if (!available) return false;
  validShould = true;
  return true;
}

AdRewardedVideoPlacementMonitor* AdRewardedVideoPlacementMonitor::Bind(engine::GameObject* object,
                                                                       const std::string& placementId,
                                                                       CustomCheck customCheck) {
  return BindOn<AdRewardedVideoPlacementMonitor>(object, placementId, std::move(customCheck));
}

bool AdRewardedVideoPlacementMonitor::InsideScree() const {
  if (!camera) return false;
  auto p = camera->WorldToScreenPoint(transform()->position());
  return p.x > 0 && p.y > 0 && p.x < engine::Screen::width() && p.y < engine::Screen::height();
}

void AdRewardedVideoPlacementMonitor::Check() {
  if (!Due()) return;
  if (placementId.empty() || !gameObject()->GetComponent<engine::Button>() || !camera) return;
  // The caller's own check comes last, so it runs only when the other tests have passed.
  bool available = Interactable() && ActiveInTree() && InsideScree() &&
                   AdLogicManager::Instance()->ShouldShowRV(placementId, false) && Custom();
  if (Became(available)) {
    AdLogicManager::Instance()->SendAdEvent(Bi::COMMON_MONETIZATION_EVENT_REWARD_VIDEO_SHOULD_DISPLAY, placementId,
                                            Bi::COMMON_MONETIZATION_EVENT_REASON_AD_NONE);
    DebugUtil::Log("[AD] rewarded video {0} is on offer", placementId);
  }
}

AdOfferWallPlacementMonitor* AdOfferWallPlacementMonitor::Bind(engine::GameObject* object,
                                                               const std::string& placementId,
                                                               CustomCheck customCheck) {
  return BindOn<AdOfferWallPlacementMonitor>(object, placementId, std::move(customCheck));
}

void AdOfferWallPlacementMonitor::Check() {
  if (!Due()) return;
  if (placementId.empty() || !gameObject()->GetComponent<engine::Button>()) return;
  if (Became(Interactable() && ActiveInTree() && Custom())) {
    AdLogicManager::Instance()->SendAdEvent(Bi::COMMON_MONETIZATION_EVENT_OFFERWALL_AD_SHOULD_DISPLAY, placementId,
                                            Bi::COMMON_MONETIZATION_EVENT_REASON_AD_NONE);
    DebugUtil::Log("[AD] offer wall {0} is on offer", placementId);
  }
}
