// Screen shape, canvas positions and scene-object helpers.
#include "framework/utils/CommonUtilsScreen.h"

#include "engine/core/Camera.h"
#include "engine/ui/RectTransformUtility.h"
#include "engine/ui/Screen.h"
#include "framework/core/ServiceHooks.h"

namespace CommonUtils {

using engine::Screen;
using engine::Vector2;
using engine::Vector3;

namespace {
// Answers layout questions from the screen's pixel size and applies small changes to rectangles
// and scene objects. Sizes are turned into floats here so that the ratios below are not integer
// divisions. Canvas conversions go through the one UI camera supplied by the service hooks, and
// scroll alignment works in the scroll content's local space. Some object helpers accept null and
// do nothing, while the rectangle setters need a valid pointer.
float Width() { return static_cast<float>(Screen::width()); }
float Height() { return static_cast<float>(Screen::height()); }
const engine::Camera* UICamera() { return Framework::ServiceHooks::UICamera(); }
}  // namespace

bool IsWideScreenDevice() { return Width() / Height() <= 1.5f; }
// Longer side over shorter side, so turning the device changes nothing: 2048 x 1536 gives 1.33 and
// passes, 1920 x 1080 gives 1.78 and does not.
bool IsLE_16_9() { return std::max(Width(), Height()) / std::min(Width(), Height()) <= 1.7f; }
// Width over height, unlike the test above: a portrait 1536 x 2048 gives 0.75 and passes, 1080 x
// 1920 gives 0.5625 and does not.
bool IsPad() { return Width() / Height() > padRatio; }
bool IsFullScreenIOS() { return false; }
// With a height of 2400 and a safe height of 2300 this is 100 / 2400 * 1920 = 80. Insets at the
// top and at the bottom both count.
float NotchSize() { return (Height() - Screen::safeArea().height) / Height() * 1920.0f; }
float BottomUpSize() { return 0.0f; }
// 160 dpi is the density where one dp is one pixel; at 320 dpi 100 px are 50 dp.
float Px2Dp(float px) { return px / (Screen::dpi() / 160.0f); }
float Dp2Px(float dp) { return Screen::dpi() / 160.0f * dp; }

// Moves down from the current position, so each further call shifts the rectangle again.
void AlignWithNotch(engine::RectTransform* rt) {
  Vector2 p = rt->anchoredPosition();
  rt->SetAnchoredPosition({p.x, p.y - NotchSize()});
}
void AddPos(engine::RectTransform* rt, Vector2 pos) { rt->SetAnchoredPosition(rt->anchoredPosition() + pos); }
// Each of these four setters writes one component of an offset pair and reads back the other, so
// they can be combined in any order.
void SetLeft(engine::RectTransform* rt, float left) { rt->SetOffsetMin({left, rt->offsetMin().y}); }
// Right and top take an inset and store it negated: 20 becomes an offset of -20.
void SetRight(engine::RectTransform* rt, float right) { rt->SetOffsetMax({-right, rt->offsetMax().y}); }
void SetTop(engine::RectTransform* rt, float top) { rt->SetOffsetMax({rt->offsetMax().x, -top}); }
void SetBottom(engine::RectTransform* rt, float bottom) { rt->SetOffsetMin({rt->offsetMin().x, bottom}); }

Vector2 ScreenToCanvasPos(engine::RectTransform* parent, Vector2 screenPos) {
  Vector2 local;
  if (engine::RectTransformUtility::ScreenPointToLocalPointInRectangle(parent, screenPos, UICamera(), local))
    return local;
  return Vector2(0.0f, 0.0f);
}

// Both steps use the UI camera, so the point is placed where that camera sees it.
Vector2 WorldToCanvasPos(engine::RectTransform* parent, Vector3 world) {
  return ScreenToCanvasPos(parent, engine::RectTransformUtility::WorldToScreenPoint(UICamera(), world));
}

float CalculateHorizontalNormalizedPosition(engine::ScrollRect* scrollRect, engine::RectTransform* target,
                                            float alignment) {
  engine::Rect r = target->rect();
  // Alignment picks the point across the target: 0 is its left edge, 0.5 its centre, 1 its right
  // edge.
  Vector3 p(r.center().x + (alignment - 0.5f) * r.width, r.center().y, 0.0f);
  Vector3 world = target->TransformPoint(p);
  engine::RectTransform* content = scrollRect->content.get();
  float x = content->InverseTransformPoint(world).x;
  float viewWidth = dynamic_cast<engine::RectTransform*>(scrollRect->transform())->rect().width;
  float span = content->rect().width - viewWidth;
  // Content no wider than the view cannot scroll: stay at the start rather than divide by zero.
  if (span == 0.0f) return 0.0f;
  // Puts the point in the middle of the view. With content 1000 wide, a view of 400 and x at 500
  // this is (500 - 200) / 600 = 0.5; an x of 150 would be negative and clamps to 0. x has to count
  // from the content's left edge.
  return std::clamp((x - 0.5f * viewWidth) / span, 0.0f, 1.0f);
}

void HorizontallyAlign(engine::ScrollRect* scrollRect, engine::RectTransform* target, float alignment) {
  scrollRect->SetHorizontalNormalizedPosition(CalculateHorizontalNormalizedPosition(scrollRect, target, alignment));
}

void AddChild(engine::Transform* parent, engine::Transform* child) {
  if (!parent || !child) return;
  child->SetParent(parent, false);
  child->SetLocalPosition(Vector3::zero());
  child->SetLocalRotation(engine::Quaternion::identity());
  child->SetLocalScale(Vector3::one());
}
void AddChildTo(engine::Transform* parent, engine::Transform* child) { AddChild(parent, child); }

void SetVisible(engine::Transform* node, bool visible) {
  if (node) SetVisible(node->gameObject(), visible);
}
void SetVisible(engine::GameObject* go, bool visible) {
  if (go && go->activeSelf() != visible) go->SetActive(visible);
}

void DestroyAllChildren(engine::Transform* node) {
  for (engine::Transform* child : node->children()) engine::Destroy(child->gameObject());
}

engine::GameObject* Find(engine::GameObject* go, const std::string& path) {
  if (!go) return nullptr;
  engine::Transform* t = go->transform()->Find(path);
  return t ? t->gameObject() : nullptr;
}

// Hides all direct children before showing one, so a name that isn't found leaves them all hidden.
void OnlyShowChild(engine::GameObject* go, const std::string& childName) {
  for (engine::Transform* child : go->transform()->children()) child->gameObject()->SetActive(false);
  if (auto* shown = Find(go, childName)) shown->SetActive(true);
}

// Recurses through the whole subtree, not just the direct children.
void ChangeLayer(engine::GameObject* go, int32_t layer) {
  go->layer = layer;
  for (engine::Transform* child : go->transform()->children()) ChangeLayer(child->gameObject(), layer);
}

}  // namespace CommonUtils
