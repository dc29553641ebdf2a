// The guide's dark mask with a round or rectangular hole over the target.
#include "ui/guide/GuideMask.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"
#include "framework/core/ServiceHooks.h"
#include "framework/utils/CommonUtilsScreen.h"

namespace {
// Darkens the screen around a hole and reports whether a touch falls inside it. The ChangeTarget
// calls and ChangeRectTarget store the hole's centre and size, write them to the materials and
// copy them to the images through ApplyCutout. For a round hole Update then shrinks the radius to
// its target over several frames. `center` is what gets drawn, while `worldCenter` with the target
// radius or the rectangle's extents is what touches are tested against.
engine::Ref<engine::Image> ImageAt(engine::Transform* root, const char* path) {
  engine::Transform* t = root->Find(path);
  return t ? t->gameObject()->GetComponent<engine::Image>() : engine::Ref<engine::Image>();
}
std::shared_ptr<engine::Material> OwnMaterial(engine::Image* image) {
  if (!image) return nullptr;
  // The image gets its own copy, so the hole's values do not change other images that use the same
  // material.
  auto m = image->material() ? std::make_shared<engine::Material>(*image->material())
                             : std::make_shared<engine::Material>(engine::Shader::Find("UI/Default"));
  image->SetMaterial(m);
  return m;
}
}  // namespace

void GuideMask::Awake() {
  m_Image = ImageAt(transform(), "Root/Mask");
  m_Circle = ImageAt(transform(), "Root/Circle");
  m_RectImg = ImageAt(transform(), "Root/MaskRect");
  material = OwnMaterial(m_Image.get());
  m_RectMat = OwnMaterial(m_RectImg.get());
  // Kept so that SetIsTransparent can bring the visible colour back.
  if (m_Image) originColor = m_Image->color();
}

engine::RectTransform* GuideMask::OwnRect() const { return dynamic_cast<engine::RectTransform*>(transform()); }
// Without a parent the mask's own rect serves; a parent that is not a RectTransform gives null.
engine::RectTransform* GuideMask::ParentRect() const {
  auto* parent = transform()->parent();
  return parent ? dynamic_cast<engine::RectTransform*>(parent) : OwnRect();
}

void GuideMask::Show() {
  if (!gameObject()->activeSelf()) gameObject()->SetActive(true);
}
void GuideMask::Hide() {
  if (gameObject()->activeSelf()) gameObject()->SetActive(false);
}
void GuideMask::SetCircleVisible(bool visible) {
  if (m_Circle) m_Circle->gameObject()->SetActive(visible);
}
bool GuideMask::RectActive() const { return m_RectImg && m_RectImg->gameObject()->activeSelf(); }

void GuideMask::SetIsTransparent(bool v) {
  if (v == m_IsTransparent) return;
  m_IsTransparent = v;
  if (m_Image) m_Image->SetColor(v ? transparent : originColor);
}

// Sets the radius drawn now, not the one being approached. The material and the cutout are updated
// together so that they show the same hole.
void GuideMask::SetRadius(float r) {
  m_CurrentRadius = r;
  if (material) material->SetFloat("_Silder", r);
  ApplyCutout();
}

// The drawn hole follows the shader values: centre and radius, or centre and extents.
void GuideMask::ApplyCutout() {
  if (m_Image) {
    m_Image->cutout = engine::Image::Cutout::Circle;
    m_Image->cutoutCenter = engine::Vector2(center.x, center.y);
    // Negative radii are drawn as 0.
    m_Image->cutoutExtents = engine::Vector2(std::max(0.0f, m_CurrentRadius), std::max(0.0f, m_CurrentRadius));
  }
  if (m_RectImg) {
    m_RectImg->cutout = engine::Image::Cutout::Rectangle;
    m_RectImg->cutoutCenter = engine::Vector2(center.x, center.y);
    m_RectImg->cutoutExtents = m_RectLen;
  }
}

// Takes a world point: switches from the rectangular to the round image, converts the point to
// canvas space and leaves the rest to the overload for canvas points.
void GuideMask::ChangeTarget(engine::Vector3 target, float hole_radius, float hole_gradient, bool isTransparent) {
  if (m_RectImg) m_RectImg->gameObject()->SetActive(false);
  if (m_Image) m_Image->gameObject()->SetActive(true);
  SetIsTransparent(isTransparent);
  worldCenter = CommonUtils::WorldToCanvasPos(OwnRect(), target);
  ChangeTarget(worldCenter, hole_radius, hole_gradient, isTransparent);
}

void GuideMask::ChangeTarget(engine::Vector2 uiPoint, float radius, float gradient, bool isTransparent) {
  SetIsTransparent(isTransparent);
  worldCenter = uiPoint;
  m_TargetRadius = radius;
  if (m_Circle) {
    auto* ring = m_Circle->rectTransform();
    const engine::Vector3 at = ring->localPosition();
    ring->SetLocalPosition(engine::Vector3(uiPoint.x, uiPoint.y, at.z));
    const engine::Rect r = ring->rect();
    // The ring is scaled so that its shorter half side equals the radius: a 200 x 160 ring has
    // half = 80, and a radius of 40 gives scale 0.5. A ring without size keeps its scale, which
    // avoids a division by zero.
    const float half = std::min(r.width, r.height) * 0.5f;
    if (half > 0.0f) {
      const float s = radius / half;
      ring->SetLocalScale(engine::Vector3(s, s, ring->localScale().z));
    }
  }
  // Must be set before SetRadius, whose ApplyCutout reads it.
  center = engine::Vector4(worldCenter.x, worldCenter.y, 0.0f, 0.0f);
  if (material) {
    material->SetVector("_Center", center);
    material->SetFloat("_Gradient", gradient);
  }
  // Speed left from an earlier shrink would distort the start of this one.
  yVelocity = 0.0f;
  // The hole starts half as large again and closes in: a target of 100 starts at 150 and Update
  // brings it down.
  SetRadius(1.5f * radius);
  Show();
}

// Shows the rectangular hole at its final size at once, without the shrinking. `r_len` holds half
// sizes: (100, 50) is a hole 200 wide and 100 high.
void GuideMask::ChangeRectTarget(engine::Vector3 target, engine::Vector2 r_len, engine::Vector2 r_gradient,
                                 bool isTransparent) {
  if (m_RectImg) m_RectImg->gameObject()->SetActive(true);
  if (m_Image) m_Image->gameObject()->SetActive(false);
  m_RectLen = r_len;
  SetIsTransparent(isTransparent);
  worldCenter = CommonUtils::WorldToCanvasPos(OwnRect(), target);
  center = engine::Vector4(worldCenter.x, worldCenter.y, 0.0f, 0.0f);
  if (m_RectMat) {
    m_RectMat->SetVector("_Center", center);
    m_RectMat->SetFloat("_SliderX", r_len.x);
    m_RectMat->SetFloat("_SliderY", r_len.y);
    m_RectMat->SetFloat("_GradientX", r_gradient.x);
    m_RectMat->SetFloat("_GradientY", r_gradient.y);
  }
  ApplyCutout();
  Show();
}

void GuideMask::ChangeTarget(engine::Image* image) {
  if (!image) return;
  SetIsTransparent(false);
  engine::Vector3 c[4];
  image->rectTransform()->GetWorldCorners(c);
  // Corners 0 and 2 are opposite each other, so their midpoint is the centre of the image whatever
  // its pivot.
  const engine::Vector3 mid((c[0].x + c[2].x) * 0.5f, (c[0].y + c[2].y) * 0.5f, (c[0].z + c[2].z) * 0.5f);
  const engine::Vector3 local = transform()->InverseTransformPoint(mid);
  if (m_Circle) m_Circle->rectTransform()->SetLocalPosition(engine::Vector3(local.x, local.y, m_Circle->rectTransform()->localPosition().z));
  // The ring and the drawn hole move; the touch area (`worldCenter`) stays where the last target put it.
  center = engine::Vector4(local.x, local.y, 0.0f, 0.0f);
  if (material) material->SetVector("_Center", center);
  ApplyCutout();
  Show();
}

// Eases the radius towards its target and stops once the two are nearly equal. `yVelocity` carries
// the speed from frame to frame, as SmoothDamp needs.
void GuideMask::Update() {
  if (engine::Mathf::Approximately(m_CurrentRadius, m_TargetRadius)) return;
  const float next = engine::Mathf::SmoothDamp(m_CurrentRadius, m_TargetRadius, yVelocity, smoothDuration,
                                               std::numeric_limits<float>::infinity(), engine::Time::deltaTime());
  if (!engine::Mathf::Approximately(next, m_CurrentRadius)) SetRadius(next);
}

// Tells whether a screen point lies in the hole and hands back its canvas position. The position
// stays (0, 0) when there is no usable hole, so it means nothing by itself.
bool GuideMask::IsTouchMask(engine::Vector2 screenPoint, engine::Vector2& localpos) const {
  localpos = engine::Vector2(0.0f, 0.0f);
  if (RectActive()) {
    // A rectangle whose half diagonal is at most 1 counts as no hole: (0.5, 0.5) gives about 0.71
    // and is refused.
    if (std::sqrt(m_RectLen.x * m_RectLen.x + m_RectLen.y * m_RectLen.y) <= 1.0f) return false;
    localpos = CommonUtils::ScreenToCanvasPos(ParentRect(), screenPoint);
    return std::fabs(localpos.x - worldCenter.x) <= m_RectLen.x && std::fabs(localpos.y - worldCenter.y) <= m_RectLen.y;
  }
  if (m_TargetRadius <= 0.0f) return false;
  localpos = CommonUtils::ScreenToCanvasPos(ParentRect(), screenPoint);
  const float dx = localpos.x - worldCenter.x, dy = localpos.y - worldCenter.y;
  // Tested against the target radius, not the drawn one, so the touch area does not change while
  // the hole shrinks.
  return std::sqrt(dx * dx + dy * dy) <= m_TargetRadius;
}

engine::Vector2 GuideMask::CanvasToScreen(engine::Vector2 canvasPoint) const {
  const engine::Vector3 world = ParentRect()->TransformPoint(engine::Vector3(canvasPoint.x, canvasPoint.y, 0.0f));
  return engine::RectTransformUtility::WorldToScreenPoint(Framework::ServiceHooks::UICamera(), world);
}

engine::Vector2 GuideMask::HoleScreenPoint() const { return CanvasToScreen(worldCenter); }

// Gives the touch area in screen space, for either shape. For a centre of (10, 20) and extents of
// (100, 50), the canvas corners are (-90, -30) and (110, 70).
engine::Rect GuideMask::HoleScreenRect() const {
  const engine::Vector2 extent = RectActive() ? m_RectLen : engine::Vector2(m_TargetRadius, m_TargetRadius);
  const engine::Vector2 a = CanvasToScreen(worldCenter - extent), b = CanvasToScreen(worldCenter + extent);
  // Sorted per axis, so the result is a proper rectangle even if the conversion swaps the corners.
  return engine::Rect::MinMaxRect(std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y));
}

void GuideMask::OnPointerDown(engine::PointerEventData& eventData) {
  engine::Vector2 localpos;
  const bool inside = IsTouchMask(eventData.position, localpos);
  // Raised for touches outside the hole too; listeners must look at the first argument.
  OnTouchMaskEvent.Invoke(inside, localpos);
}

void GuideMask::OnDestroy() {
  if (!material) return;
  material->SetVector("_Center", engine::Vector4(0, 0, 0, 0));
  material->SetFloat("_Silder", 0.0f);
}

ENGINE_REGISTER_COMPONENT(GuideMask);
