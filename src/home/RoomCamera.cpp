// The room camera: whole-room fit, focus on a node and back, and the node under a tap.
#include <algorithm>
#include <cmath>

#include "engine/core/Transform.h"
#include "engine/routines/Tween.h"
#include "engine/routines/TweenShortcuts.h"
#include "engine/routines/Wait.h"
#include "framework/core/CoroutineManager.h"
#include "framework/utils/CommonUtilsLog.h"
#include "framework/utils/TextFormat.h"
#include "home/Room.h"
#include "home/model/HomeDataConfigManager.h"

// Frames the room by moving one orthographic camera and by keeping, in statics, the centre and
// size in pixels of the design area in view. initCamera() comes first, because it stores the
// whole-room size that FocusOff() returns to. TapTest() picks the top node under a point and hands
// it to FocusOn(), which starts half-second tweens but sets the statics at once to the final
// frame. Code that turns design offsets into screen points reads those statics, so they must
// change together with the camera.
engine::Vector2 Room::_dynamicCenterPosition;
float Room::_dynamicDesignWidth = 864.0f;
float Room::_dynamicDesignHeight = 1720.0f;

namespace {
[[maybe_unused]] const bool kStaticsReset = [] {
  engine::Application::AddResetHook([] { Room::ResetStatics(); });
  return true;
}();

void TweenCamera(engine::Camera* camera, engine::Vector3 position, float size) {
  engine::tween::DOMove(camera->transform(), position, 0.5f);
  // The tween holds a Ref and tests it on each read and write, because the camera can be gone
  // before the half second is over.
  engine::Ref<engine::Camera> ref(camera);
  engine::Tween::To<float>([ref] { return ref ? ref->orthographicSize : 0.0f; },
                           [ref](float v) {
                             if (ref) ref->orthographicSize = v;
                           },
                           size, 0.5f);
}
}  // namespace

void Room::ResetStatics() { resetCamera(); }

void Room::resetCamera() {
  _dynamicCenterPosition = engine::Vector2();
  _dynamicDesignWidth = 864.0f;
  _dynamicDesignHeight = 1720.0f;
}

void Room::initCamera() {
  resetCamera();
  _cameraOrthographicSize = CalculateOrthographicSize(DESIGN_WIDTH, DESIGN_HEIGHT);
  if (engine::Camera* camera = Camera()) {
    camera->orthographic = true;
    camera->orthographicSize = _cameraOrthographicSize;
  }
}

// Takes the smaller of the two fits, so the view never shows more than the given area and crops
// one side. With a camera aspect equal to the screen's, 864 by 1720 on a 1080 by 1920 screen gives
// 4.32 / 0.5625 = 7.68; on 1080 by 2400 it gives 8.6.
float Room::CalculateOrthographicSize(float width, float height) const {
  const float screenAspect =
      static_cast<float>(engine::Camera::screenWidth()) / static_cast<float>(engine::Camera::screenHeight());
  const float designAspect = width / height;
  if (screenAspect > designAspect) {
    const float cameraAspect = Camera() ? Camera()->aspect() : screenAspect;
    return (width / 100.0f * 0.5f) / cameraAspect;
  }
  return height / 100.0f * 0.5f;
}

void Room::FocusOn(RoomNode* node, std::function<void()> callback) {
  engine::Camera* camera = Camera();
  if (!node || !camera) {
    // Nothing to move: what waits on the focus (a host layer entered under the touch mask) goes on.
    if (callback) callback();
    return;
  }
  const engine::Vector3 c3 = camera->transform()->position();
  const engine::Vector2 c(c3.x, c3.y);
  RoomItem* item = node->CurrentItem();
  if (!item && !node->ItemListWithOutOld().empty()) item = node->ItemListWithOutOld().front();
  engine::Vector2 p = c;
  if (item) {
    item->UpdateWorldPos();
    const engine::Vector3 w = item->WorldPosition();
    p = engine::Vector2(w.x, w.y);
  }
  float s = 1.0f / 3.0f;
  if (node->FocusScale() > 0.01f) {
    s = node->FocusScale();
    CommonUtils::Log(TextFormat::Format("Use Custome Focus Scale {0} on {1}", s, node->Id()));
  }
  // Toward the item by s of the way, never past it.
  const engine::Vector2 target = c + (p - c) * std::min(s, 1.0f);
  const engine::Vector2 o = node->Offset();
  const float halfWidth = _data->RoomConfig().isWideRes == 1 ? 500.0f : DESIGN_WIDTH * 0.5f;
  // The frame shrinks by the shift on both sides, so it still ends at the room's edge. In a wide
  // room with s = 0.5 and o.x = 200 the width is (500 - 100) * 2 = 800, and the far edge lies at
  // 100 + 400 = 500.
  _dynamicDesignWidth = (halfWidth - std::fabs(s * o.x)) * 2.0f;
  _dynamicDesignHeight = (DESIGN_HEIGHT * 0.5f - std::fabs(s * o.y)) * 2.0f;
  const float size = CalculateOrthographicSize(_dynamicDesignWidth, _dynamicDesignHeight);
  TweenCamera(camera, engine::Vector3(target.x, target.y, -5.0f), size);
  _dynamicCenterPosition = engine::Vector2(s * o.x, s * o.y);
  if (callback) {
    // The callback is a parameter, not a capture, so it lives on in the coroutine's frame after
    // this lambda object is gone.
    auto later = [](std::function<void()> cb) -> engine::Routine {
      co_await engine::WaitForSeconds{0.5f};
      cb();
    };
    Framework::CoroutineManager::Instance()->StartCoroutine(later(std::move(callback)));
  }
}

void Room::FocusOff() {
  if (engine::Camera* camera = Camera()) TweenCamera(camera, engine::Vector3(0.0f, 0.0f, -5.0f), _cameraOrthographicSize);
  resetCamera();
}

RoomNode* Room::TapTest(engine::Vector3 point) {
  RoomNode* best = nullptr;
  for (const auto& [id, node] : _nodeDic) {
    const auto& row = node->Config();
    if (!row->autoInstallItem.empty() || row->IsBindGiveNode() || row->hostID > 0) continue;
    if (row->hostGroup != m_CurHostLayer || !node->TouchTest(engine::Vector2(point.x, point.y))) continue;
    // On equal render queues the node met first stays.
    if (!best || node->RenderQueue() > best->RenderQueue()) best = node.get();
  }
  if (best) FocusOn(best, nullptr);
  return best;
}

engine::Vector3 Room::GetRoomNodeScreenPos(int64_t nodeId) const {
  RoomNode* node = GetNode(nodeId);
  return node ? node->ScreenPos() : engine::Vector3();
}
