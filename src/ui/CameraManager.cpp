// Cameras and the room camera's slide.
#include "ui/CameraManager.h"

#include "economy/CurrencyUtils.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/routines/Wait.h"
#include "engine/ui/Screen.h"
#include "framework/core/CoroutineManager.h"
#include "framework/scene/RenderTextureFactory.h"
#include "framework/scene/GameObjectFactory.h"
#include "framework/utils/CommonUtilsLog.h"
#include "framework/utils/TextFormat.h"
#include "ui/UIRoot.h"

namespace Framework {

namespace {
struct CameraState {
  engine::Ref<engine::Camera> mainCamera;
  std::shared_ptr<engine::Texture2D> bgTexture;
  std::shared_ptr<engine::RenderTexture> roomRT;
};
CameraState& state() {
  static CameraState s;
  // The static initialiser runs once, so the reset hook is registered on the first call and not
  // again. The hook puts a fresh CameraState in place, which lets go of the camera and both
  // textures.
  static bool hooked = (engine::Application::AddResetHook([] { s = CameraState{}; }), true);
  (void)hooked;
  return s;
}

// A missing currency bar, or one without a rect transform, reads as position 0.
float BarX() {
  auto* bar = CurrencyUtils::InsUi.get();
  auto* rt = bar ? bar->rectTransform() : nullptr;
  return rt ? rt->anchoredPosition().x : 0.0f;
}
}  // namespace

engine::Camera* CameraManager::MainCamera() {
  auto& s = state();
  // The camera is looked up again whenever the kept reference tests empty.
  if (!s.mainCamera) s.mainCamera = engine::Camera::main();
  return s.mainCamera.get();
}

engine::Camera* CameraManager::UICamera() { return UIRoot::Instance()->mUICamera.get(); }

engine::Camera* CameraManager::CreateCamera(const std::string& name) {
  auto go = GameObjectFactory::Create(true);
  if (!go) return nullptr;
  go->name = name;
  return go->AddComponent<engine::Camera>().get();
}

void CameraManager::DestroyCamera(engine::Camera* camera) {
  engine::Ref<engine::Camera> cam(camera);
  if (cam) GameObjectFactory::Destroy(cam->gameObject());
}

void CameraManager::ReRenderAll() { ReRenderAllCameras(); }

void CameraManager::SaveRoom2Tex() {
  auto& s = state();
  int32_t w = engine::Screen::width(), h = engine::Screen::height();
  CommonUtils::Log(TextFormat::Format("{0} X {1}", w, h), ColorOfLog::magenta);
  // Both textures are made once, at half the screen size (1080 x 1920 gives 540 x 960), and
  // reused. A later change of screen size does not resize them.
  if (!s.roomRT) {
    s.roomRT = std::make_shared<engine::RenderTexture>(w / 2, h / 2, 16, engine::RenderTextureFormat::ARGB32);
    s.roomRT->Create();
    s.bgTexture = std::make_shared<engine::Texture2D>(s.roomRT->width, s.roomRT->height,
                                                      engine::TextureFormat::ARGB32, false);
  }
  if (auto* cam = MainCamera()) {
    cam->targetTexture = s.roomRT;
    cam->Render();
    cam->targetTexture = nullptr;
  }
  // ReadPixels is given no source and reads the active render texture, so roomRT has to be active
  // during the copy; the former one is put back afterwards.
  auto previous = engine::RenderTexture::active();
  engine::RenderTexture::SetActive(s.roomRT);
  s.bgTexture->ReadPixels(engine::Rect(0.0f, 0.0f, static_cast<float>(s.roomRT->width),
                                       static_cast<float>(s.roomRT->height)),
                          0, 0);
  s.bgTexture->Apply();
  engine::RenderTexture::SetActive(previous);
}

std::shared_ptr<engine::Texture2D> CameraManager::BGTexture() { return state().bgTexture; }
std::shared_ptr<engine::RenderTexture> CameraManager::RoomRT() { return state().roomRT; }

// ---- RoomCameraSlideCampanion ----

RoomCameraSlideCampanion::~RoomCameraSlideCampanion() {
  // Move uses this object's fields, so it must not go on running once the object is gone.
  if (_cr_move && CoroutineManager::HasInstance()) CoroutineManager::Instance()->StopCoroutine(_cr_move);
}

void RoomCameraSlideCampanion::SlideX(float dest, float duration, bool instantly) {
  engine::Camera* cam = CameraManager::MainCamera();
  if (!cam) return;
  // An earlier slide is stopped first, or two routines would move the camera at once. The new
  // slide starts from wherever the camera stands.
  if (_cr_move) {
    CoroutineManager::Instance()->StopCoroutine(_cr_move);
    _cr_move = {};
  }
  // Both sides are cast because whole-number division would turn 1080 / 1920 into 0.
  float aspect = static_cast<float>(engine::Screen::width()) / static_cast<float>(engine::Screen::height());
  // Turns bar units into world units, 1080 of them being one view width, with the sign reversed.
  // At aspect 0.5625 and orthographic size 10 the view is 11.25 wide, so a dest of -540 gives
  // 5.625.
  float end = dest / 1080.0f * (aspect * cam->orthographicSize * -2.0f);
  if (instantly) {
    cam->transform()->SetPosition({end, 0.0f, static_cast<float>(CameraManager::MainCameraZ)});
    return;
  }
  _start = cam->transform()->position().x;
  _end = end;
  _duration = duration;
  _dest = dest;
  _rstart = BarX();
  _cr_move = CoroutineManager::Instance()->StartCoroutine(Move());
}

// The camera follows the currency bar's actual travel; the duration only decides when the slide
// ends.
engine::Routine RoomCameraSlideCampanion::Move() {
  constexpr float z = static_cast<float>(CameraManager::MainCameraZ);
  float elapsed = 0.0f;
  bool first = true;
  while (true) {
    engine::Camera* cam = CameraManager::MainCamera();
    if (!cam) co_return;
    if (!first) {
      elapsed += engine::Time::deltaTime();
      // The share of the way the bar has covered: from 0 towards -1080, a bar at -270 gives 0.25.
      // Equal start and destination would divide by zero, so they count as complete.
      float fraction = _dest == _rstart ? 1.0f : (BarX() - _rstart) / (_dest - _rstart);
      cam->transform()->SetPosition({_start + fraction * (_end - _start), 0.0f, z});
    }
    first = false;
    // Tested before the wait, so a duration of 0 ends without waiting for a frame.
    if (elapsed >= _duration) break;
    co_await engine::NextFrame{};
  }
  // Sets the exact end position, wherever the bar stands when the time is up.
  if (auto* cam = CameraManager::MainCamera()) cam->transform()->SetPosition({_end, 0.0f, z});
  _cr_move = {};
}

}  // namespace Framework
