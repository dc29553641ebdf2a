// The main and user-interface cameras, extra cameras, re-rendering, the room snapshot, and the room camera's page slide.
#pragma once
#include <memory>
#include <string>

#include "engine/assets/RenderTexture.h"
#include "engine/assets/Texture2D.h"
#include "engine/core/Camera.h"
#include "engine/routines/Routine.h"
#include "ui/SlideCompanion.h"

namespace Framework {

class CameraManager {
 public:
  static constexpr int32_t MainCameraZ = -5;
  // Looked up again whenever the cached one is gone.
  static engine::Camera* MainCamera();
  static engine::Camera* UICamera();
  static engine::Camera* CreateCamera(const std::string& name);
  static void DestroyCamera(engine::Camera* camera);
  static void ReRenderAll();
  // Renders the main camera into a half-screen target and reads it into BGTexture.
  static void SaveRoom2Tex();
  static std::shared_ptr<engine::Texture2D> BGTexture();
  static std::shared_ptr<engine::RenderTexture> RoomRT();
};

// Moves the main camera sideways with the home screen's pages, following the currency bar's own motion.
class RoomCameraSlideCampanion : public SlideCompanion {
 public:
  ~RoomCameraSlideCampanion() override;
  void SlideX(float dest, float duration, bool instantly) override;

 private:
  engine::Routine Move();
  engine::Coroutine _cr_move;
  float _start = 0.0f;
  float _end = 0.0f;
  float _duration = 0.0f;
  float _dest = 0.0f;
  float _rstart = 0.0f;
};

}  // namespace Framework
