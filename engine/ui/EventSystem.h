// Pointer events for the UI: handler interfaces, pointer data, raycasting over canvases and the
// event system that turns pointer down/move/up into enter, exit, down, up, click and drag events.
#pragma once
#include <cstdint>
#include <map>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace engine {

class Camera;

enum class PointerButton { Left = 0, Right = 1, Middle = 2 };
enum class PointerPhase { Down, Move, Up, Cancel };

struct RaycastResult {
  Ref<GameObject> gameObject;
  float distance = 0.0f;
  int32_t depth = 0;          // hierarchy draw order inside the canvas; higher is on top
  int32_t sortingOrder = 0;   // of the canvas the element draws with
  bool overlay = true;        // overlay canvases draw above camera canvases
  Vector2 screenPosition;
  Vector3 worldPosition;
  int32_t index = 0;          // position in the sorted list
  bool isValid() const { return static_cast<bool>(gameObject); }
};

class PointerEventData {
 public:
  int32_t pointerId = 0;
  PointerButton button = PointerButton::Left;
  Vector2 position;
  Vector2 delta;
  Vector2 pressPosition;
  Vector2 scrollDelta;
  Ref<GameObject> pointerEnter;
  Ref<GameObject> rawPointerPress;
  Ref<GameObject> lastPress;
  Ref<GameObject> pointerDrag;
  std::vector<Ref<GameObject>> hovered;
  RaycastResult pointerCurrentRaycast;
  RaycastResult pointerPressRaycast;
  bool eligibleForClick = false;
  bool dragging = false;
  bool useDragThreshold = true;
  int32_t clickCount = 0;
  float clickTime = 0.0f;
  bool used = false;
  const Camera* enterEventCamera() const;
  const Camera* pressEventCamera() const;

  Ref<GameObject> pointerPress() const { return pointerPress_; }
  // Remembers the previous press target as lastPress (double clicks compare them).
  void SetPointerPress(Ref<GameObject> target);
  bool IsPointerMoving() const { return delta.sqrMagnitude() > 0.0f; }
  void Use() { used = true; }

  bool pressed = false;  // the pointer is down

 private:
  Ref<GameObject> pointerPress_;
};

class IEventSystemHandler {
 public:
  virtual ~IEventSystemHandler() = default;
};
class IPointerEnterHandler : public virtual IEventSystemHandler {
 public:
  virtual void OnPointerEnter(PointerEventData& eventData) = 0;
};
class IPointerExitHandler : public virtual IEventSystemHandler {
 public:
  virtual void OnPointerExit(PointerEventData& eventData) = 0;
};
class IPointerDownHandler : public virtual IEventSystemHandler {
 public:
  virtual void OnPointerDown(PointerEventData& eventData) = 0;
};
class IPointerUpHandler : public virtual IEventSystemHandler {
 public:
  virtual void OnPointerUp(PointerEventData& eventData) = 0;
};
class IPointerClickHandler : public virtual IEventSystemHandler {
 public:
  virtual void OnPointerClick(PointerEventData& eventData) = 0;
};
class IInitializePotentialDragHandler : public virtual IEventSystemHandler {
 public:
  virtual void OnInitializePotentialDrag(PointerEventData& eventData) = 0;
};
class IBeginDragHandler : public virtual IEventSystemHandler {
 public:
  virtual void OnBeginDrag(PointerEventData& eventData) = 0;
};
class IDragHandler : public virtual IEventSystemHandler {
 public:
  virtual void OnDrag(PointerEventData& eventData) = 0;
};
class IEndDragHandler : public virtual IEventSystemHandler {
 public:
  virtual void OnEndDrag(PointerEventData& eventData) = 0;
};
class IDropHandler : public virtual IEventSystemHandler {
 public:
  virtual void OnDrop(PointerEventData& eventData) = 0;
};
class IScrollHandler : public virtual IEventSystemHandler {
 public:
  virtual void OnScroll(PointerEventData& eventData) = 0;
};

// Delivery of an event to the handlers of an object.
namespace ExecuteEvents {

namespace detail {
template <typename H>
H* AsHandler(Component* c) {
  auto* h = dynamic_cast<H*>(c);
  if (!h || c->IsDestroyed()) return nullptr;
  if (auto* b = dynamic_cast<Behaviour*>(c); b && !b->isActiveAndEnabled()) return nullptr;
  return h;
}
}  // namespace detail

// True when an enabled component of the object handles H.
template <typename H>
bool CanHandle(GameObject* go) {
  if (!go || go->IsDestroyed() || !go->activeInHierarchy()) return false;
  for (auto& c : go->components())
    if (detail::AsHandler<H>(c.get())) return true;
  return false;
}

// Calls every handler of H on the object; false when it has none. A handler that throws is logged.
template <typename H>
bool Execute(GameObject* go, PointerEventData& data, void (H::*fn)(PointerEventData&)) {
  if (!CanHandle<H>(go)) return false;
  std::vector<Ref<Component>> targets;
  for (auto& c : go->components())
    if (detail::AsHandler<H>(c.get())) targets.emplace_back(c.get());
  for (auto& ref : targets) {
    Component* c = ref.get();
    H* h = c ? detail::AsHandler<H>(c) : nullptr;
    if (!h) continue;
    try {
      (h->*fn)(data);
    } catch (const std::exception& e) {
      Debug::LogException(e);
    }
  }
  return true;
}

// The nearest object from `go` upwards that handles H.
template <typename H>
GameObject* GetEventHandler(GameObject* go) {
  for (Transform* t = go ? go->transform() : nullptr; t; t = t->parent())
    if (CanHandle<H>(t->gameObject())) return t->gameObject();
  return nullptr;
}

// Executes on the nearest handler upwards and returns it (null when none).
template <typename H>
GameObject* ExecuteHierarchy(GameObject* go, PointerEventData& data, void (H::*fn)(PointerEventData&)) {
  GameObject* target = GetEventHandler<H>(go);
  if (target) Execute<H>(target, data, fn);
  return target;
}

}  // namespace ExecuteEvents

class EventSystem : public Behaviour {
 public:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  // Feeds this frame's touches (or, without touches, the mouse) from engine input.
  void Update() override;

  // The enabled event system pointer input goes to (null when none).
  static EventSystem* current();

  // Blocks every pointer event while set; presses in progress end without a click.
  static void SetInputBlocked(bool blocked);
  static bool inputBlocked();

  int32_t pixelDragThreshold = 10;
  // Presses on the same target within this time count up clickCount.
  float doubleClickTime = 0.3f;

  // The scroll delta a notch of the mouse wheel gives (a scroll view at sensitivity 1 moves this many units).
  static constexpr float kScrollUnitsPerNotch = 60.0f;

  // Pointer input: touches use ids from 0, the mouse -1. Moves without a press only hover.
  void ProcessPointer(int32_t pointerId, PointerPhase phase, Vector2 screenPosition);
  void ProcessScroll(Vector2 screenPosition, Vector2 scrollDelta);
  // Down and up at one point.
  void Tap(Vector2 screenPosition, int32_t pointerId = 0);

  // Every raycast target under the screen point, top-most first.
  static std::vector<RaycastResult> RaycastAll(Vector2 screenPosition);
  void RaycastAll(const PointerEventData& data, std::vector<RaycastResult>& results) const;

  // Whether the pointer (any pointer for -1 with no mouse data) is over a UI element.
  bool IsPointerOverGameObject(int32_t pointerId = -1) const;
  const PointerEventData* GetPointerData(int32_t pointerId) const;

  bool sendMouseEvents = true;

  GameObject* currentSelectedGameObject() const { return selected_.get(); }
  void SetSelectedGameObject(GameObject* go) { selected_ = go; }

  // Ends every press and hover without clicks (input blocked, system disabled).
  void ReleaseAllPointers();

 private:
  Vector2 lastMouse_ = Vector2(-1.0f, -1.0f);
  void HandleEnterExit(PointerEventData& data, GameObject* newEnter);
  void Press(PointerEventData& data);
  void Move(PointerEventData& data);
  void Release(PointerEventData& data, bool allowClick);

  std::map<int32_t, PointerEventData> pointers_;
  Ref<GameObject> selected_;
};

}  // namespace engine
