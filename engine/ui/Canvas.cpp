// Canvas sizing to the screen, scale factor from the canvas scaler, and canvas groups.
#include "engine/ui/Canvas.h"

#include <cmath>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/math/Mathf.h"
#include "engine/ui/CameraBridge.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"
#include "engine/ui/UISystem.h"

namespace engine {

// Fits a root screen-space canvas to the screen, works out its scale, and answers questions that
// depend on the canvases or groups above an object. Scaler setters store a value and call Handle,
// which passes a scale factor to the canvas; the canvas setters defined here end in
// UpdateRootRect, which writes the RectTransform. Canvas and group lookups walk parent links
// upwards and skip disabled components, so disabling one changes the answer for what lies below
// it.
ENGINE_REGISTER_COMPONENT(Canvas);
ENGINE_REGISTER_COMPONENT(CanvasScaler);
ENGINE_REGISTER_COMPONENT(GraphicRaycaster);
ENGINE_REGISTER_COMPONENT(CanvasGroup);

// ---- Canvas

void Canvas::Awake() {
  ui_detail::Install();
  // UpdateRootRect does nothing without a RectTransform, so one is added if missing.
  if (!dynamic_cast<RectTransform*>(transform())) gameObject()->AddComponent<RectTransform>();
}

void Canvas::OnEnable() {
  if (auto scaler = GetComponent<CanvasScaler>(); scaler && scaler->isActiveAndEnabled())
    scaler->Handle();
  else
    UpdateRootRect();
}

void Canvas::SetRenderMode(RenderMode mode) {
  renderMode_ = mode;
  // The scale depends on the mode, so an active scaler recomputes it: world space takes
  // dynamicPixelsPerUnit, the other modes go by uiScaleMode.
  if (auto scaler = GetComponent<CanvasScaler>(); scaler && scaler->isActiveAndEnabled()) scaler->Handle();
  UpdateRootRect();
}

void Canvas::SetPlaneDistance(float value) {
  planeDistance_ = value;
  UpdateRootRect();
}

void Canvas::SetWorldCamera(const Camera* camera) {
  worldCamera_ = camera;
  UpdateRootRect();
}

void Canvas::SetScaleFactor(float value) {
  // UpdateRootRect divides by this factor, so zero, negative and NaN values fall back to 1.
  scaleFactor_ = value > 0.0f ? value : 1.0f;
  UpdateRootRect();
}

RectTransform* Canvas::rectTransform() const { return dynamic_cast<RectTransform*>(transform()); }

namespace {
// Calls fn for each enabled canvas on the object, stopping when it returns true; no list is made.
template <typename Fn>
bool AnyEnabledCanvas(const GameObject* go, Fn fn) {
  for (auto& c : go->components())
    if (auto* canvas = dynamic_cast<Canvas*>(c.get()); canvas && !c->IsDestroyed() && canvas->enabled())
      if (fn(canvas)) return true;
  return false;
}
}  // namespace

bool Canvas::isRootCanvas() const {
  // A disabled canvas is passed over, so a nested canvas counts as a root while the canvases above
  // it are disabled.
  for (Transform* t = transform()->parent(); t; t = t->parent())
    if (AnyEnabledCanvas(t->gameObject(), [](Canvas*) { return true; })) return false;
  return true;
}

Canvas* Canvas::rootCanvas() const {
  Canvas* found = const_cast<Canvas*>(this);
  for (Transform* t = transform()->parent(); t; t = t->parent())
    AnyEnabledCanvas(t->gameObject(), [&](Canvas* c) {
      // Returning false keeps the walk going, so the last canvas found, the topmost, wins.
      found = c;
      return false;
    });
  return found;
}

const Canvas* Canvas::sortingCanvas() const {
  const Canvas* c = this;
  // Climbs one enclosing canvas at a time: with A above B above C and only B overriding, C sorts
  // with B. If none overrides, the climb ends at the topmost canvas.
  while (!c->overrideSorting_) {
    Canvas* parentCanvas = nullptr;
    for (Transform* t = c->transform()->parent(); t && !parentCanvas; t = t->parent())
      AnyEnabledCanvas(t->gameObject(), [&](Canvas* pc) {
        parentCanvas = pc;
        return true;
      });
    if (!parentCanvas) break;
    c = parentCanvas;
  }
  return c;
}

const Camera* Canvas::eventCamera() const {
  const Canvas* root = rootCanvas();
  if (root->renderMode_ == RenderMode::ScreenSpaceOverlay) return nullptr;
  return root->worldCamera_;
}

void Canvas::UpdateRootRect() {
  RectTransform* rt = rectTransform();
  if (!rt || renderMode_ == RenderMode::WorldSpace || !isRootCanvas()) return;
  float w = static_cast<float>(Screen::width());
  float h = static_cast<float>(Screen::height());
  float s = scaleFactor_;
  Vector3 position(w * 0.5f, h * 0.5f, 0.0f);
  Quaternion rotation = Quaternion::identity();
  float unitScale = s;
  // CameraCanvasPose writes nothing when it returns false, so the overlay pose set above stays in
  // force. An orthographic size of 5 on a camera 1000 pixels high gives 10 / 1000 = 0.01 units per
  // pixel, and scale factor 2 then gives a local scale of 0.02.
  if (renderMode_ == RenderMode::ScreenSpaceCamera && worldCamera_) {
    float unitsPerPixel = 1.0f;
    if (CameraCanvasPose(*worldCamera_, planeDistance_, position, rotation, unitsPerPixel))
      unitScale = s * unitsPerPixel;
  }
  // Size and scale cancel out: a 1920 x 1080 screen at factor 2 gives a 960 x 540 rect scaled by
  // 2, which covers the screen.
  Vector2 size(w / s, h / s);
  bool rectChanged = rt->anchorMin_ != Vector2::zero() || rt->anchorMax_ != Vector2::zero() ||
                     rt->pivot_.x != 0.5f || rt->pivot_.y != 0.5f || rt->sizeDelta_.x != size.x ||
                     rt->sizeDelta_.y != size.y;
  Vector3 ls = rt->localScale();
  if (ls.x != unitScale || ls.y != unitScale || ls.z != unitScale)
    rt->SetLocalScale(Vector3(unitScale, unitScale, unitScale));
  if (rt->localRotation() != rotation) rt->SetLocalRotation(rotation);
  Vector3 lp = rt->localPosition();
  if (lp.x != position.x || lp.y != position.y || lp.z != position.z) rt->SetLocalPosition(position);
  // The rect fields are written directly and announced by a single RectChanged once all of them
  // agree.
  if (rectChanged) {
    rt->anchorMin_ = Vector2::zero();
    rt->anchorMax_ = Vector2::zero();
    rt->pivot_ = Vector2(0.5f, 0.5f);
    rt->sizeDelta_ = size;
    rt->anchored_ = Vector2(position.x, position.y);
    rt->RectChanged();
  }
}

// ---- CanvasScaler

void CanvasScaler::OnEnable() {
  ui_detail::Install();
  Handle();
}

void CanvasScaler::OnDisable() {
  if (auto canvas = GetComponent<Canvas>()) {
    // These are the values a Canvas starts with, so no scaling outlives the scaler.
    canvas->SetReferencePixelsPerUnit(100.0f);
    canvas->SetScaleFactor(1.0f);
  }
}

void CanvasScaler::SetUiScaleMode(ScaleMode mode) {
  scaleMode_ = mode;
  Handle();
}
void CanvasScaler::SetReferenceResolution(Vector2 value) {
  // A zero reference would divide by zero; the usual minimum is a pixel.
  referenceResolution_ = Vector2(Mathf::Max(value.x, 1e-5f), Mathf::Max(value.y, 1e-5f));
  Handle();
}
void CanvasScaler::SetScreenMatchMode(ScreenMatchMode mode) {
  matchMode_ = mode;
  Handle();
}
void CanvasScaler::SetMatchWidthOrHeight(float value) {
  match_ = Mathf::Clamp01(value);
  Handle();
}
void CanvasScaler::SetReferencePixelsPerUnit(float value) {
  referencePixelsPerUnit_ = value;
  Handle();
}
void CanvasScaler::SetScaleFactor(float value) {
  scaleFactor_ = Mathf::Max(0.01f, value);
  Handle();
}
void CanvasScaler::SetPhysicalUnit(Unit unit) {
  physicalUnit_ = unit;
  Handle();
}

void CanvasScaler::Handle() {
  // Setters called while the scaler is inactive only store their value; OnEnable calls this again
  // and applies it.
  if (!isActiveAndEnabled()) return;
  auto canvas = GetComponent<Canvas>();
  if (!canvas || !canvas->isRootCanvas()) return;
  if (canvas->renderMode() == RenderMode::WorldSpace) {
    canvas->SetReferencePixelsPerUnit(referencePixelsPerUnit_);
    canvas->SetScaleFactor(dynamicPixelsPerUnit);
    return;
  }
  float scale = 1.0f;
  float ppu = referencePixelsPerUnit_;
  switch (scaleMode_) {
    case ScaleMode::ConstantPixelSize:
      scale = scaleFactor_;
      break;
    case ScaleMode::ScaleWithScreenSize: {
      float w = static_cast<float>(Screen::width());
      float h = static_cast<float>(Screen::height());
      switch (matchMode_) {
        case ScreenMatchMode::MatchWidthOrHeight: {
          float logWidth = std::log2(w / referenceResolution_.x);
          float logHeight = std::log2(h / referenceResolution_.y);
          // Blending logarithms makes doubling and halving cancel out. A 1600 x 600 screen with an
          // 800 x 600 reference has logs 1 and 0; match 0.5 gives 2^0.5, about 1.41.
          scale = std::pow(2.0f, Mathf::Lerp(logWidth, logHeight, match_));
          break;
        }
        case ScreenMatchMode::Expand:
          // For 1600 x 600 against 800 x 600 this takes 1, so the canvas is never smaller than the
          // reference; Shrink takes 2, so it is never larger.
          scale = Mathf::Min(w / referenceResolution_.x, h / referenceResolution_.y);
          break;
        case ScreenMatchMode::Shrink:
          scale = Mathf::Max(w / referenceResolution_.x, h / referenceResolution_.y);
          break;
      }
      break;
    }
    case ScaleMode::ConstantPhysicalSize: {
      float dpi = Screen::dpi() > 0.0f ? Screen::dpi() : fallbackScreenDPI;
      float target = 1.0f;
      switch (physicalUnit_) {
        case Unit::Centimeters: target = 2.54f; break;
        case Unit::Millimeters: target = 25.4f; break;
        case Unit::Inches: target = 1.0f; break;
        case Unit::Points: target = 72.0f; break;
        case Unit::Picas: target = 6.0f; break;
      }
      scale = dpi / target;
      // Points at 96 dpi give scale 96 / 72 = 1.33, and 100 reference pixels per unit become 100 *
      // 72 / 96 = 75.
      ppu = referencePixelsPerUnit_ * target / defaultSpriteDPI;
      break;
    }
  }
  canvas->SetReferencePixelsPerUnit(ppu);
  canvas->SetScaleFactor(scale);
}

// ---- CanvasGroup

void CanvasGroup::SetAlpha(float value) { alpha_ = Mathf::Clamp01(value); }

namespace {
template <typename Fn>
void ForEachGroup(const Transform* t, Fn fn) {
  for (; t; t = t->parent()) {
    bool stop = false;
    for (auto& g : t->gameObject()->GetComponents<CanvasGroup>()) {
      if (!g->enabled()) continue;
      if (!fn(*g)) return;
      // The stop takes effect after the remaining groups on this same object have been visited;
      // only the objects above are cut off.
      if (g->ignoreParentGroups) stop = true;
    }
    if (stop) return;
  }
}
}  // namespace

bool CanvasGroup::AllowsInteraction(const Transform* t) {
  bool allowed = true;
  ForEachGroup(t, [&](const CanvasGroup& g) {
    // One refusal settles the answer, so returning false ends the walk early.
    if (!g.interactable) allowed = false;
    return allowed;
  });
  return allowed;
}

bool CanvasGroup::AllowsRaycasts(const Transform* t) {
  bool allowed = true;
  ForEachGroup(t, [&](const CanvasGroup& g) {
    if (!g.blocksRaycasts) allowed = false;
    return allowed;
  });
  return allowed;
}

float CanvasGroup::InheritedAlpha(const Transform* t) {
  float alpha = 1.0f;
  ForEachGroup(t, [&](const CanvasGroup& g) {
    // Alphas multiply, so 0.5 inside 0.5 gives 0.25; with no groups the result is 1.
    alpha *= g.alpha();
    return true;
  });
  return alpha;
}

}  // namespace engine
