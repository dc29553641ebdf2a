// Placement monitors: components on the buttons that offer an ad. Each reports one "should display" event per
// period in which its placement is really available to the player; they never change the button.
#pragma once
#include <functional>
#include <string>

#include "engine/core/Behaviour.h"
#include "monetisation/AdLogicManager.h"

namespace engine {
class Camera;
class GameObject;
}  // namespace engine

// The parts both kinds share: binding, the throttle and the availability walk.
class AdPlacementMonitorBase : public engine::Behaviour, public AdPlacementMonitor {
 public:
  using CustomCheck = std::function<bool()>;
  void Bind(const std::string& placementId, CustomCheck customCheck);
  void Awake() override;
  void OnDestroy() override;

  bool Interactable() const;
  // The object and every ancestor up to the root are active themselves.
  bool ActiveInTree() const;
  bool Custom() const { return !customCheck || customCheck(); }

  std::string placementId;
  CustomCheck customCheck;
  bool validShould = false;
  float lastCheckTime = 0;

 protected:
  // True once per 0.1 s of real time.
  bool Due();
  // Moves validShould with availability; true when a new period of availability starts.
  bool Became(bool available);
};

class AdRewardedVideoPlacementMonitor : public AdPlacementMonitorBase {
 public:
  static AdRewardedVideoPlacementMonitor* Bind(engine::GameObject* object, const std::string& placementId,
                                               CustomCheck customCheck);
  using AdPlacementMonitorBase::Bind;
  static void BindUICamera(engine::Camera* uiCamera) { camera = uiCamera; }
  void Check() override;
  // The button's position on screen lies strictly inside the screen.
  bool InsideScree() const;
  static inline engine::Camera* camera = nullptr;
};

class AdOfferWallPlacementMonitor : public AdPlacementMonitorBase {
 public:
  static AdOfferWallPlacementMonitor* Bind(engine::GameObject* object, const std::string& placementId,
                                           CustomCheck customCheck);
  using AdPlacementMonitorBase::Bind;
  void Check() override;
};
