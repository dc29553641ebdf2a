// "UICameraDebug": a tester flies the main camera through the scene with hold-to-move buttons (1 unit and 100
// degrees per second of holding, whatever the frame rate); leaving puts the camera back exactly as it was.
#pragma once
#include <functional>
#include <string>

#include "engine/core/Camera.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "ui/UIWindow.h"

class UICameraDebugController : public UIWindowController {
 public:
  static constexpr float kMoveSpeed = 1.0f;
  static constexpr float kTurnSpeed = 100.0f;
  static constexpr const char* kExit = "ButtonExit";

  // Binds `action` to the press event of the hold button `target` under `par`; null, with an error line, when
  // the child is missing.
  engine::GameObject* BindLongPress(const std::string& target, engine::GameObject* par,
                                    std::function<void(engine::GameObject*)> action);
  void OnExit();

 protected:
  void PrivateAwake() override;
  void OnCloseWindow(bool destroy) override;
  // Leaves like the exit button.
  bool OnBack() override;

 private:
  void Move(const engine::Vector3& perSecond);
  void Turn(float degreesPerSecond);
  void Restore();

  bool _cameraActive = false;
  bool _cameraEnable = false;
  engine::Vector3 _cameraPos;
  engine::Quaternion _cameraRot;
  // The camera stored at opening; restoring touches no other camera.
  engine::Ref<engine::Camera> _camera;
  bool _stored = false;
  bool _closing = false;
};
