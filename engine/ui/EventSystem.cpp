// Raycasting over canvases in drawing order and the pointer state machine of the event system.
#include "engine/ui/EventSystem.h"

#include <algorithm>

#include "engine/core/Application.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Input.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UISystem.h"

namespace engine {

// Turns touches, mouse and wheel input into pointer events on UI objects. Update gives each input
// a phase and passes it to ProcessPointer, which raycasts at the position, updates hover, and then
// runs the press, move or release step. Per-pointer state lives in a map keyed by pointer id, with
// -1 for the mouse, and carries the press target, drag target and click count from one call to the
// next. The current system and the input block are shared by all event systems, and both a block
// and a disable release the pointers in progress.
ENGINE_REGISTER_COMPONENT(EventSystem);
// Pointer events reach the game before its own Update.
ENGINE_EXECUTION_ORDER(EventSystem, -1000);

namespace {
struct EventState {
  Ref<EventSystem> current;
  bool blocked = false;
};
// Built on first use, so it is ready whenever another static initialiser asks for it.
EventState& state() {
  static EventState s;
  return s;
}
// Application reset puts back an empty current system and unblocked input; the hook itself is
// added once, at static initialisation.
const bool registered = [] {
  Application::AddResetHook([] { state() = EventState{}; });
  return true;
}();

// Null means no object, no Graphic on it, no canvas, or a canvas that has no event camera.
const Camera* CameraOf(const Ref<GameObject>& go) {
  if (!go) return nullptr;
  if (auto g = go->GetComponent<Graphic>())
    if (Canvas* c = g->canvas()) return c->eventCamera();
  return nullptr;
}
}  // namespace

const Camera* PointerEventData::enterEventCamera() const { return CameraOf(pointerCurrentRaycast.gameObject); }
const Camera* PointerEventData::pressEventCamera() const { return CameraOf(pointerPressRaycast.gameObject); }

void PointerEventData::SetPointerPress(Ref<GameObject> target) {
  if (pointerPress_ == target.get()) return;
  // Clearing the press target at release therefore leaves it in lastPress, where the next Press
  // looks for a repeated click.
  lastPress = pointerPress_;
  pointerPress_ = target;
}

// ---- Raycasting

namespace {
// Where an object stands in the scene walk: scene, root, then sibling positions down to it.
std::vector<int32_t> HierarchyPath(GameObject* go) {
  std::vector<int32_t> path;
  Transform* t = go->transform();
  for (; t->parent(); t = t->parent()) path.push_back(t->GetSiblingIndex());
  path.push_back(t->GetSiblingIndex());
  auto& scenes = World::Get().scenes();
  int32_t scene = 0;
  // A scene that is not in the list gets the index one past the end, so its objects sort last.
  while (scene < static_cast<int32_t>(scenes.size()) && scenes[static_cast<size_t>(scene)].handle != go->scene().handle)
    ++scene;
  path.push_back(scene);
  // The path was gathered from the object upwards. Reversed, it compares from the scene down:
  // parent {0, 2} comes before its child {0, 2, 1}, and both before the next root {0, 3}.
  std::reverse(path.begin(), path.end());
  return path;
}

// Numbers the hits in scene-walk order (a parent before its children), the order they draw in.
void NumberByHierarchy(std::vector<RaycastResult>& results) {
  // The result index travels with each path to find its hit again after sorting, and settles ties
  // between graphics on one object.
  std::vector<std::pair<std::vector<int32_t>, size_t>> keys;
  keys.reserve(results.size());
  for (size_t i = 0; i < results.size(); ++i) keys.emplace_back(HierarchyPath(results[i].gameObject.get()), i);
  std::sort(keys.begin(), keys.end());
  for (size_t rank = 0; rank < keys.size(); ++rank) results[keys[rank].second].depth = static_cast<int32_t>(rank);
}
}  // namespace

std::vector<RaycastResult> EventSystem::RaycastAll(Vector2 screenPosition) {
  // Layout is flushed before testing, so that hits are judged on up-to-date rects.
  ui_detail::FlushLayout();
  std::vector<RaycastResult> results;
  const auto& graphics = ui_detail::Registered<Graphic>::All();
  for (size_t i = 0; i < graphics.size(); ++i) {
    Graphic* g = graphics[i]->self();
    if (!g->raycastTarget || !g->isActiveAndEnabled()) continue;
    Canvas* canvas = g->canvas();
    if (!canvas) continue;
    auto raycaster = canvas->GetComponent<GraphicRaycaster>();
    // Only a disabled raycaster shuts its canvas out; a canvas with no raycaster still takes hits
    // and skips reversed graphics.
    if (raycaster && !raycaster->enabled()) continue;
    const Camera* cam = canvas->eventCamera();
    bool ignoreReversed = !raycaster || raycaster->ignoreReversedGraphics;
    // A graphic turned away from the screen cannot be touched.
    if (ignoreReversed && (g->transform()->rotation() * Vector3::forward()).z < 0.0f) continue;
    if (!g->Raycast(screenPosition, cam)) continue;
    RaycastResult r;
    r.gameObject = g->gameObject();
    const Canvas* sorting = canvas->sortingCanvas();
    r.sortingOrder = sorting->sortingOrder();
    // A canvas with no event camera counts as overlay, whatever its render mode.
    r.overlay = sorting->rootCanvas()->renderMode() == RenderMode::ScreenSpaceOverlay || !cam;
    r.screenPosition = screenPosition;
    Vector3 world = g->transform()->position();
    r.worldPosition = world;
    r.distance = cam ? (world - Vector3(screenPosition.x, screenPosition.y, 0.0f)).magnitude() : 0.0f;
    results.push_back(r);
  }
  NumberByHierarchy(results);
  // Topmost comes first: overlays, then the higher sorting order, then the later drawn. A hit with
  // order 5 beats one with order 0 at any depth, since depth is only a rank among the hits of this
  // call.
  std::stable_sort(results.begin(), results.end(), [](const RaycastResult& a, const RaycastResult& b) {
    if (a.overlay != b.overlay) return a.overlay;
    if (a.sortingOrder != b.sortingOrder) return a.sortingOrder > b.sortingOrder;
    return a.depth > b.depth;
  });
  for (size_t i = 0; i < results.size(); ++i) results[i].index = static_cast<int32_t>(i);
  return results;
}

void EventSystem::RaycastAll(const PointerEventData& data, std::vector<RaycastResult>& results) const {
  results = RaycastAll(data.position);
}

// ---- Lifecycle

void EventSystem::Awake() { ui_detail::Install(); }

void EventSystem::Update() {
  // Only the current system reads input, so several enabled ones do not send the same event twice.
  if (current() != this) return;
  const auto& touches = Input::touches();
  for (const Touch& t : touches) {
    switch (t.phase) {
      case TouchPhase::Began: ProcessPointer(t.fingerId, PointerPhase::Down, t.position); break;
      case TouchPhase::Moved: ProcessPointer(t.fingerId, PointerPhase::Move, t.position); break;
      case TouchPhase::Ended: ProcessPointer(t.fingerId, PointerPhase::Up, t.position); break;
      case TouchPhase::Canceled: ProcessPointer(t.fingerId, PointerPhase::Cancel, t.position); break;
      case TouchPhase::Stationary: break;
    }
  }
  // While there are touches, the mouse and wheel are left alone and lastMouse_ keeps its old
  // value.
  if (!touches.empty() || !sendMouseEvents) return;
  Vector2 mouse(Input::mousePosition().x, Input::mousePosition().y);
  if (Input::GetMouseButtonDown(0)) {
    ProcessPointer(-1, PointerPhase::Down, mouse);
  } else if (Input::GetMouseButtonUp(0)) {
    ProcessPointer(-1, PointerPhase::Up, mouse);
  } else if (mouse != lastMouse_) {
    ProcessPointer(-1, PointerPhase::Move, mouse);
  }
  lastMouse_ = mouse;
  // The wheel scrolls what lies under the pointer, a notch a line of scroll units.
  if (const Vector2 wheel = Input::mouseScrollDelta(); wheel != Vector2::zero())
    ProcessScroll(mouse, wheel * kScrollUnitsPerNotch);
}

// The system enabled last becomes the current one.
void EventSystem::OnEnable() { state().current = this; }

void EventSystem::OnDisable() {
  // Pointers are released first, so pressed and hovered objects still get their up, end-drag and
  // exit events. If no other active system is found, current stays null.
  ReleaseAllPointers();
  if (state().current == this) {
    state().current = nullptr;
    for (auto& other : FindObjectsOfType<EventSystem>())
      if (other.get() != this && other->isActiveAndEnabled()) {
        state().current = other;
        break;
      }
  }
}

EventSystem* EventSystem::current() { return state().current.get(); }

void EventSystem::SetInputBlocked(bool blocked) {
  // The flag is set before the release, so a handler called from it cannot start a new pointer:
  // ProcessPointer already returns at once.
  state().blocked = blocked;
  if (blocked)
    for (auto& es : FindObjectsOfType<EventSystem>()) es->ReleaseAllPointers();
}

bool EventSystem::inputBlocked() { return state().blocked; }

const PointerEventData* EventSystem::GetPointerData(int32_t pointerId) const {
  auto it = pointers_.find(pointerId);
  return it == pointers_.end() ? nullptr : &it->second;
}

bool EventSystem::IsPointerOverGameObject(int32_t pointerId) const {
  // Asked for the mouse when it has no entry, as with touch input alone, this answers for any
  // pointer.
  if (pointerId == -1 && !pointers_.count(-1)) {
    for (auto& [id, data] : pointers_)
      if (data.pointerEnter) return true;
    return false;
  }
  const PointerEventData* data = GetPointerData(pointerId);
  return data && data->pointerEnter;
}

// ---- Pointer processing

void EventSystem::Tap(Vector2 screenPosition, int32_t pointerId) {
  // Both phases share one position, so the release sees no movement and sends no drag, and the
  // click can go through.
  ProcessPointer(pointerId, PointerPhase::Down, screenPosition);
  ProcessPointer(pointerId, PointerPhase::Up, screenPosition);
}

void EventSystem::ProcessPointer(int32_t pointerId, PointerPhase phase, Vector2 screenPosition) {
  if (inputBlocked() || !isActiveAndEnabled()) return;
  auto [it, fresh] = pointers_.try_emplace(pointerId);
  PointerEventData& data = it->second;
  if (fresh) {
    data.pointerId = pointerId;
    // A new pointer starts at its own position, so its first delta is zero and not the distance
    // from the origin.
    data.position = screenPosition;
  }
  data.used = false;
  data.scrollDelta = Vector2::zero();
  data.delta = screenPosition - data.position;
  data.position = screenPosition;

  std::vector<RaycastResult> hits = RaycastAll(screenPosition);
  data.pointerCurrentRaycast = hits.empty() ? RaycastResult{} : hits.front();
  GameObject* over = data.pointerCurrentRaycast.gameObject.get();

  switch (phase) {
    case PointerPhase::Down:
      // A second press without a release in between ends the first one, without a click or a drop.
      if (data.pressed) Release(data, false);
      HandleEnterExit(data, over);
      // The way travelled before the press is not part of a drag.
      data.delta = Vector2::zero();
      Press(data);
      break;
    case PointerPhase::Move:
      HandleEnterExit(data, over);
      if (data.pressed) Move(data);
      break;
    case PointerPhase::Up:
    case PointerPhase::Cancel:
      if (data.pressed) {
        // Movement that arrives together with the release is still delivered as a drag step before
        // the drag ends. A cancel goes the same way but sends no click or drop.
        if (data.delta.sqrMagnitude() > 0.0f) Move(data);
        Release(data, phase == PointerPhase::Up);
      }
      // A lifted finger hovers nothing; the mouse keeps hovering.
      if (pointerId >= 0) {
        HandleEnterExit(data, nullptr);
        // `data` refers to this map entry, so erasing it has to be the last step.
        pointers_.erase(pointerId);
      }
      break;
  }
}

void EventSystem::ProcessScroll(Vector2 screenPosition, Vector2 scrollDelta) {
  if (inputBlocked() || !isActiveAndEnabled()) return;
  // The wheel shares the mouse's entry, creating it if needed, and refreshes its hover as well, so
  // scrolling works before any mouse move.
  PointerEventData& data = pointers_[-1];
  data.pointerId = -1;
  data.position = screenPosition;
  data.scrollDelta = scrollDelta;
  std::vector<RaycastResult> hits = RaycastAll(screenPosition);
  data.pointerCurrentRaycast = hits.empty() ? RaycastResult{} : hits.front();
  HandleEnterExit(data, data.pointerCurrentRaycast.gameObject.get());
  ExecuteEvents::ExecuteHierarchy<IScrollHandler>(data.pointerCurrentRaycast.gameObject.get(), data,
                                                  &IScrollHandler::OnScroll);
}

void EventSystem::HandleEnterExit(PointerEventData& data, GameObject* newEnter) {
  GameObject* oldEnter = data.pointerEnter.get();
  if (oldEnter == newEnter) return;
  // Objects above both keep the pointer; the others get exit and enter.
  GameObject* common = nullptr;
  if (oldEnter && newEnter)
    for (Transform* t = oldEnter->transform(); t && !common; t = t->parent())
      if (newEnter->transform()->IsChildOf(t)) common = t->gameObject();
  if (oldEnter) {
    for (Transform* t = oldEnter->transform(); t; t = t->parent()) {
      GameObject* go = t->gameObject();
      if (go == common) break;
      ExecuteEvents::Execute<IPointerExitHandler>(go, data, &IPointerExitHandler::OnPointerExit);
      data.hovered.erase(std::remove(data.hovered.begin(), data.hovered.end(), Ref<GameObject>(go)),
                         data.hovered.end());
    }
  }
  // Drops references that have become null, such as those to destroyed objects.
  data.hovered.erase(std::remove_if(data.hovered.begin(), data.hovered.end(),
                                    [](const Ref<GameObject>& r) { return !r; }),
                     data.hovered.end());
  // Set between the two passes: exit handlers still see the old object here, enter handlers the
  // new one.
  data.pointerEnter = newEnter;
  if (newEnter) {
    // The chain is collected before any enter handler runs, so a handler that reparents objects
    // does not change who is told.
    std::vector<GameObject*> chain;
    for (Transform* t = newEnter->transform(); t; t = t->parent()) {
      if (t->gameObject() == common) break;
      chain.push_back(t->gameObject());
    }
    for (GameObject* go : chain) {
      ExecuteEvents::Execute<IPointerEnterHandler>(go, data, &IPointerEnterHandler::OnPointerEnter);
      data.hovered.emplace_back(go);
    }
  }
}

void EventSystem::Press(PointerEventData& data) {
  GameObject* over = data.pointerCurrentRaycast.gameObject.get();
  data.pressed = true;
  data.eligibleForClick = true;
  data.dragging = false;
  data.useDragThreshold = true;
  // Press position and raycast are stored before OnPointerDown, so the handler can already use
  // them.
  data.pressPosition = data.position;
  data.pointerPressRaycast = data.pointerCurrentRaycast;

  GameObject* target = ExecuteEvents::ExecuteHierarchy<IPointerDownHandler>(over, data, &IPointerDownHandler::OnPointerDown);
  // An object that handles clicks but not presses still becomes the press target; otherwise
  // Release could never click it.
  if (!target) target = ExecuteEvents::GetEventHandler<IPointerClickHandler>(over);
  float now = Time::unscaledTime();
  // lastPress is compared before SetPointerPress overwrites it. With a doubleClickTime of 0.3,
  // presses at 1.0 and 1.2 count 1 and 2, and one at 1.6 starts again at 1. Unscaled time keeps
  // this working while the game is paused.
  if (target && target == data.lastPress.get() && now - data.clickTime < doubleClickTime)
    ++data.clickCount;
  else
    data.clickCount = 1;
  data.clickTime = now;
  data.SetPointerPress(target);
  data.rawPointerPress = over;

  // The drag target is looked up on its own and may differ from the press target, as with a button
  // inside a scrolling list. Its potential-drag handler can clear useDragThreshold to make the
  // drag start at the first movement.
  data.pointerDrag = ExecuteEvents::GetEventHandler<IDragHandler>(over);
  if (data.pointerDrag)
    ExecuteEvents::Execute<IInitializePotentialDragHandler>(data.pointerDrag.get(), data,
                                                            &IInitializePotentialDragHandler::OnInitializePotentialDrag);
}

void EventSystem::Move(PointerEventData& data) {
  GameObject* drag = data.pointerDrag.get();
  if (!drag || !data.IsPointerMoving()) return;
  if (!data.dragging) {
    float threshold = static_cast<float>(pixelDragThreshold);
    // Measured from the press position, not from the last move, in squared pixels: with a
    // threshold of 10, an offset of (6, 8) gives 100, which is not below 100, so the drag starts.
    if (data.useDragThreshold && (data.position - data.pressPosition).sqrMagnitude() < threshold * threshold) return;
    ExecuteEvents::Execute<IBeginDragHandler>(drag, data, &IBeginDragHandler::OnBeginDrag);
    data.dragging = true;
  }
  // A drag is not a click: the press target is released when it is not the drag target.
  if (data.pointerPress().get() != data.pointerDrag.get()) {
    ExecuteEvents::Execute<IPointerUpHandler>(data.pointerPress().get(), data, &IPointerUpHandler::OnPointerUp);
    data.eligibleForClick = false;
    data.SetPointerPress(nullptr);
    data.rawPointerPress = nullptr;
  }
  // The drag target is read again because the handlers just called may have changed it.
  if (GameObject* d = data.pointerDrag.get())
    ExecuteEvents::Execute<IDragHandler>(d, data, &IDragHandler::OnDrag);
}

void EventSystem::Release(PointerEventData& data, bool allowClick) {
  GameObject* over = data.pointerCurrentRaycast.gameObject.get();
  GameObject* press = data.pointerPress().get();
  ExecuteEvents::Execute<IPointerUpHandler>(press, data, &IPointerUpHandler::OnPointerUp);
  // A click needs the object under the pointer now to resolve to the one that was pressed, so
  // sliding off before letting go cancels it.
  GameObject* upHandler = ExecuteEvents::GetEventHandler<IPointerClickHandler>(over);
  if (allowClick && press && press == upHandler && data.eligibleForClick)
    ExecuteEvents::Execute<IPointerClickHandler>(press, data, &IPointerClickHandler::OnPointerClick);
  else if (allowClick && data.pointerDrag && data.dragging)
    ExecuteEvents::ExecuteHierarchy<IDropHandler>(over, data, &IDropHandler::OnDrop);
  data.eligibleForClick = false;
  data.SetPointerPress(nullptr);
  data.rawPointerPress = nullptr;
  // A press that never passed the threshold got no begin event, so it gets no end event. The end
  // comes after any drop, with the press target already cleared.
  if (data.pointerDrag && data.dragging)
    ExecuteEvents::Execute<IEndDragHandler>(data.pointerDrag.get(), data, &IEndDragHandler::OnEndDrag);
  data.dragging = false;
  data.pointerDrag = nullptr;
  data.pressed = false;
}

void EventSystem::ReleaseAllPointers() {
  for (auto& [id, data] : pointers_) {
    // Releases without a click, then clears the hover, so handlers see an orderly end before the
    // entries are dropped.
    if (data.pressed) Release(data, false);
    HandleEnterExit(data, nullptr);
  }
  pointers_.clear();
}

}  // namespace engine
