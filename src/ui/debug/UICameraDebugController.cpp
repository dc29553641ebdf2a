// The camera debug window.
#include "ui/debug/UICameraDebugController.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "framework/utils/CommonUtilsLog.h"
#include "ui/CameraManager.h"
#include "ui/widgets/input/ButtonLongPress.h"

// Saves the main camera's pose and on/off state, switches it on and lets hold buttons move it by a
// frame's share of a fixed speed. Leaving by button, back press or an outside close ends in
// Restore, which works once per saved state.
ENGINE_REGISTER_COMPONENT(UICameraDebugController, UIWindow);

void UICameraDebugController::PrivateAwake() {
  if (engine::Camera* camera = Framework::CameraManager::MainCamera()) {
    engine::GameObject* go = camera->gameObject();
    _camera = engine::Ref<engine::Camera>(camera);
    // The state has to be read before the camera is switched on below, or Restore would put back
    // the forced values.
    _cameraActive = go->activeSelf();
    _cameraEnable = camera->enabled();
    _cameraPos = camera->transform()->position();
    _cameraRot = camera->transform()->rotation();
    _stored = true;
    go->SetActive(true);
    camera->SetEnabled(true);
  }
  engine::GameObject* self = gameObject();
  // The camera's own axes apply: x is right, y up and z forward, so opposite buttons differ only
  // in sign.
  BindLongPress("ButtonLeft", self, [this](engine::GameObject*) { Move(engine::Vector3(-kMoveSpeed, 0, 0)); });
  BindLongPress("ButtonRight", self, [this](engine::GameObject*) { Move(engine::Vector3(kMoveSpeed, 0, 0)); });
  BindLongPress("ButtonForward", self, [this](engine::GameObject*) { Move(engine::Vector3(0, 0, kMoveSpeed)); });
  BindLongPress("ButtonBack", self, [this](engine::GameObject*) { Move(engine::Vector3(0, 0, -kMoveSpeed)); });
  BindLongPress("ButtonDown", self, [this](engine::GameObject*) { Move(engine::Vector3(0, -kMoveSpeed, 0)); });
  BindLongPress("ButtonUp", self, [this](engine::GameObject*) { Move(engine::Vector3(0, kMoveSpeed, 0)); });
  BindLongPress("ButtonRotateLeft", self, [this](engine::GameObject*) { Turn(-kTurnSpeed); });
  BindLongPress("ButtonRotateRight", self, [this](engine::GameObject*) { Turn(kTurnSpeed); });
  BindEvent(kExit, [this] { OnExit(); });
}

// A missing button costs only its own action; the remaining ones are still bound.
engine::GameObject* UICameraDebugController::BindLongPress(const std::string& target, engine::GameObject* par,
                                                           std::function<void(engine::GameObject*)> action) {
  engine::Transform* found = par ? par->transform()->Find(target) : nullptr;
  if (!found) {
    CommonUtils::LogError("未找到　" + gameObject()->name + "/" + target);
    return nullptr;
  }
  engine::GameObject* button = found->gameObject();
  // A child without the hold component is still returned, with nothing bound, so a non-null result
  // only proves that the child exists.
  if (auto press = button->GetComponent<ButtonLongPress>())
    press->onPress.AddListener([button, action = std::move(action)] { action(button); });
  return button;
}

void UICameraDebugController::Move(const engine::Vector3& perSecond) {
  engine::Camera* camera = Framework::CameraManager::MainCamera();
  if (!camera) return;
  // A frame of 0.02 s moves 0.02 units. Space::Self makes forward follow the way the camera has
  // been turned.
  camera->transform()->Translate(perSecond * engine::Time::deltaTime(), engine::Space::Self);
}

void UICameraDebugController::Turn(float degreesPerSecond) {
  engine::Camera* camera = Framework::CameraManager::MainCamera();
  if (!camera) return;
  // Turns about the camera's own y axis: 100 degrees per second gives 2 degrees in a frame of 0.02
  // s.
  camera->transform()->Rotate(engine::Vector3(0, degreesPerSecond * engine::Time::deltaTime(), 0), engine::Space::Self);
}

void UICameraDebugController::Restore() {
  if (!_stored) return;
  // Cleared first, so that the second call, from OnCloseWindow after OnExit, leaves the camera
  // alone.
  _stored = false;
  engine::Camera* camera = _camera.get();
  // The stored camera may have gone with its scene; there is then nothing to put back.
  if (!camera) return;
  camera->transform()->SetPositionAndRotation(_cameraPos, _cameraRot);
  camera->gameObject()->SetActive(_cameraActive);
  camera->SetEnabled(_cameraEnable);
}

void UICameraDebugController::OnExit() {
  // Further presses are ignored once closing has begun, so the close is requested once from here.
  if (_closing) return;
  _closing = true;
  Restore();
  CloseWindowWithinUIMgr(true);
}

bool UICameraDebugController::OnBack() {
  OnExit();
  // True marks the press as handled, so it doesn't reach the window beneath.
  return true;
}

// A close by any other road (a scene change, every window closed) restores the camera too.
void UICameraDebugController::OnCloseWindow(bool destroy) {
  Restore();
  UIWindowController::OnCloseWindow(destroy);
}
