// What the guide asks of the screen: the overlay (mask with a hole, hand, NPC panel, touch catcher), the touch
// blocker, the receiver windows and the hint windows. The window layer implements it and installs it; with
// none installed, steps that need a window are abandoned and board steps run without drawing anything.
#pragma once
#include <memory>
#include <string>

#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "progress/guide/GuideStepJson.h"

namespace engine {
class Component;
}

namespace Quenlow {

class GuideOverlay {
 public:
  virtual ~GuideOverlay() = default;

  // Overlay, created once per run; touches come back through `GuideSubSystem::OnTouchMaskEvent`.
  virtual void HideAll() = 0;
  virtual void ShowTouchAnywhere() = 0;
  virtual void HideMask() = 0;
  virtual void MaskRect(engine::Vector3 world, engine::Vector2 extent, engine::Vector2 gradient) = 0;
  virtual void MaskRound(engine::Vector3 world, float radius, float gradient) = 0;
  virtual void PointTo(engine::Vector3 world, engine::Vector2 offset, bool mirrored, float rotation) = 0;
  virtual void Drag(engine::Vector2 offset) = 0;
  virtual void HideArrow() = 0;
  virtual void NpcSay(const std::string& key, engine::Vector2 canvasPoint, bool showNext, int32_t npcType) = 0;
  virtual void HideNpc() = 0;

  // The shared touch blocker shown while a step waits for its display.
  virtual void ShowTouchBlocker() = 0;
  virtual void HideTouchBlocker() = 0;

  // Windows: whether a window class of that name exists, the open one of that class (or null), and the hint
  // window "Story/<name>" opened on the guide layer and handed the step (false when none opened).
  virtual bool WindowClassExists(const std::string& className) const = 0;
  virtual engine::Component* OpenedWindow(const std::string& className) const = 0;
  virtual bool OpenHintWindow(const std::string& name, const GuideStepJson& step) = 0;
  // Whether the step can show now: nothing else holds the screen (a story, a flight under the touch mask)
  // and its receiver window shows its target. A step waits for this after its delay.
  virtual bool ReadyFor(const GuideStepJson&) const { return true; }
  // The user-interface camera's world point for a world point seen by the camera on the named scene object;
  // throws when that object or its camera is missing.
  virtual engine::Vector3 ToUiWorld(const std::string& cameraObject, engine::Vector3 world) const = 0;
  // The screen's width and height, for the hole ratio.
  virtual engine::Vector2 ScreenSize() const = 0;

  virtual void Release() = 0;
};

}  // namespace Quenlow
