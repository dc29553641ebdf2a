// The 3D stage of a triple-match level: the walled scene, the level camera, the walls and collector
// fitted to the interface's anchors, the seven collector slot positions and the item bounds.
#pragma once
#include <functional>
#include <vector>

#include "engine/core/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/core/Installed.h"
#include "engine/math/Vector3.h"
#include "framework/core/SubSystem.h"

class TMatchEnvSystem : public Framework::GlobalSystem<TMatchEnvSystem>, public Framework::IInitable {
 public:
  static constexpr int kCollectorSlots = 7;
  static constexpr float kSlotSpacing = 0.825f;

  // The interface's anchor group "EnvGroup" (children "Left", "Up", "Bottom"), fitted to the safe area,
  // as the window layer provides it; none leaves the walls where the scene asset puts them.
  using AnchorSource = std::function<engine::Transform*()>;
  static void SetAnchorSource(AnchorSource source) { Anchors() = std::move(source); }

  void Init() override;
  void Release() override;

  void SetCamera();
  void SetScene();
  void SetBanner();
  void SetCameraPos();
  void SetCollect();
  void SetBound();
  void OnItemsCreate();

  engine::Vector3 SceneBoundMin, SceneBoundMax;
  engine::Vector3 SceneRandomPosMin, SceneRandomPosMax;
  engine::Ref<engine::GameObject> Root;
  engine::Ref<engine::GameObject> ItemRoot;
  engine::Vector3 CollectorTopPos;
  std::vector<engine::Vector3> CollectorPos;
  engine::Ref<engine::GameObject> sceneInstant;
  engine::Ref<engine::Camera> tMatchCamera;
  engine::Camera* tMatchUICamera = nullptr;

  // The world point on the interface's `plane` where the interface camera sees what the level camera shows at
  // `world`.
  bool ToInterface(const engine::Vector3& world, engine::Transform* plane, engine::Vector3& out) const;

  engine::Transform* Node(const char* path) const;

 private:
  // An interface point seen in the scene: its screen point by the interface camera, back out by the level camera.
  bool Carry(engine::Transform* uiNode, engine::Vector3& out) const;

  // Registered at start-up; a test's own goes at the reset.
  static AnchorSource& Anchors() {
    static engine::Installed<AnchorSource> source;
    return source.Get();
  }
  engine::Transform* envGroup = nullptr;
};
