// Graphic hit testing, image and raw-image sizes, and mask clipping.
#include "engine/ui/Graphic.h"

#include "engine/assets/Material.h"
#include "engine/assets/Sprite.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/math/Mathf.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"
#include "engine/ui/UISystem.h"

namespace engine {

// Answers whether a screen point hits an element, what size its content asks for and which
// material it draws with. A hit test starts at the element's own rectangle and then climbs the
// parents, where a single mask or filter can refuse the point. Image sizes go from sprite pixels
// to canvas units through pixelsPerUnit(), which depends on the nearest enabled canvas, so a move
// to another canvas can change them. The material is cached behind a dirty flag and rebuilt on the
// next request.
ENGINE_REGISTER_COMPONENT_BASE(Graphic);
ENGINE_REGISTER_COMPONENT(Image, Graphic);
ENGINE_REGISTER_COMPONENT(RawImage, Graphic);
ENGINE_REGISTER_COMPONENT(Mask);
ENGINE_REGISTER_COMPONENT(RectMask2D);

// ---- Graphic

void Graphic::Awake() {
  ui_detail::Install();
  // rectTransform() casts the object's transform, so an object made with a plain one gets a
  // RectTransform here, before sizes or hits are asked for.
  if (!dynamic_cast<RectTransform*>(transform())) gameObject()->AddComponent<RectTransform>();
}

// Showing or hiding an element changes the layout around it.
void Graphic::OnEnable() { ui_detail::MarkLayoutDirty(); }
void Graphic::OnDisable() { ui_detail::MarkLayoutDirty(); }

const std::shared_ptr<Material>& Graphic::materialForRendering() {
  if (materialDirty_) {
    // Cleared before the modifiers run: one that calls SetMaterialDirty() while the material is
    // built leaves the flag set, so the next call builds again and the request is not lost.
    materialDirty_ = false;
    std::shared_ptr<Material> m = material_;
    for (const auto& comp : gameObject()->components()) {
      Component* c = comp.get();
      if (c->IsDestroyed()) continue;
      // Tests the component's own enabled flag, not whether its object is active, so a material
      // built under an inactive parent still has its modifiers applied.
      if (auto* b = dynamic_cast<Behaviour*>(c); b && !b->enabled()) continue;
      if (auto* modifier = dynamic_cast<IMaterialModifier*>(c)) m = modifier->GetModifiedMaterial(std::move(m));
    }
    materialForRendering_ = std::move(m);
  }
  return materialForRendering_;
}

RectTransform* Graphic::rectTransform() const { return dynamic_cast<RectTransform*>(transform()); }

Canvas* Graphic::canvas() const {
  for (Transform* t = transform(); t; t = t->parent())
    for (auto& c : t->gameObject()->components())
      if (auto* canvas = dynamic_cast<Canvas*>(c.get()); canvas && !c->IsDestroyed() && canvas->enabled())
        return canvas;
  return nullptr;
}

float Graphic::inheritedAlpha() const { return color_.a * CanvasGroup::InheritedAlpha(transform()); }

// Does not read raycastTarget; a caller that honours the flag has to test it itself.
bool Graphic::Raycast(Vector2 screenPoint, const Camera* eventCamera) const {
  if (!isActiveAndEnabled()) return false;
  if (!RectTransformUtility::RectangleContainsScreenPoint(rectTransform(), screenPoint, eventCamera)) return false;
  if (!CanvasGroup::AllowsRaycasts(transform())) return false;
  // Starts at the element itself, so a mask on the same object limits its hits too.
  for (Transform* t = transform(); t; t = t->parent()) {
    GameObject* go = t->gameObject();
    for (auto& m : go->GetComponents<Mask>())
      if (m->isActiveAndEnabled() && !m->IsRaycastLocationValid(screenPoint, eventCamera)) return false;
    for (auto& m : go->GetComponents<RectMask2D>())
      if (m->isActiveAndEnabled() && !m->IsRaycastLocationValid(screenPoint, eventCamera)) return false;
    // There is no enabled test in this loop, unlike the masks above: a filter that should not
    // count has to return true by itself.
    for (auto& f : go->GetComponents<RaycastFilter>())
      if (f && !f->IsRaycastLocationValid(screenPoint, eventCamera)) return false;
  }
  return true;
}

// ---- Image

void Image::SetFillAmount(float value) { fillAmount_ = Mathf::Clamp01(value); }

// A sprite of 200 pixels per unit under a canvas reference of 100 gives 2, so 64 sprite pixels
// become 32 canvas units. Without a sprite or a canvas, 100 stands in for the absent value.
float Image::pixelsPerUnit() const {
  float spritePpu = 100.0f;
  if (auto s = activeSprite()) spritePpu = s->pixelsPerUnit;
  float reference = 100.0f;
  if (Canvas* c = canvas()) reference = c->referencePixelsPerUnit();
  return reference > 0.0f ? spritePpu / reference : spritePpu / 100.0f;
}

void Image::SetNativeSize() {
  auto s = activeSprite();
  RectTransform* rt = rectTransform();
  if (!s || !rt) return;
  float ppu = pixelsPerUnit();
  if (ppu <= 0.0f) return;
  // With both anchors at one point sizeDelta is the size itself; between spread anchors it would
  // be added to the span they cover.
  rt->SetAnchorMax(rt->anchorMin());
  rt->SetSizeDelta(Vector2(s->rect.width / ppu, s->rect.height / ppu));
}

float Image::preferredWidth() const {
  auto s = activeSprite();
  if (!s) return 0.0f;
  float ppu = pixelsPerUnit();
  // Sliced and tiled images ask only for their left and right borders, as the middle can take any
  // width: borders of 12 and 12 at 2 pixels per unit give 12.
  if (type == Type::Sliced || type == Type::Tiled) return (s->border.x + s->border.z) / ppu;
  return s->rect.width / ppu;
}

float Image::preferredHeight() const {
  auto s = activeSprite();
  if (!s) return 0.0f;
  float ppu = pixelsPerUnit();
  if (type == Type::Sliced || type == Type::Tiled) return (s->border.y + s->border.w) / ppu;
  return s->rect.height / ppu;
}

// ---- RawImage

void RawImage::SetNativeSize() {
  RectTransform* rt = rectTransform();
  if (!texture || !rt) return;
  rt->SetAnchorMax(rt->anchorMin());
  // Sized by the part of the texture shown, with no pixels-per-unit scaling: a 256 wide texture
  // with a uvRect width of 0.5 becomes 128 units wide.
  rt->SetSizeDelta(Vector2(texture->width * uvRect.width, texture->height * uvRect.height));
}

float RawImage::preferredWidth() const { return texture ? texture->width * uvRect.width : 0.0f; }
float RawImage::preferredHeight() const { return texture ? texture->height * uvRect.height : 0.0f; }

// ---- Masks

bool Mask::MaskEnabled() const { return isActiveAndEnabled() && GetComponent<Graphic>(); }

// A mask without a graphic beside it, or a disabled one, lets every point through.
bool Mask::IsRaycastLocationValid(Vector2 screenPoint, const Camera* eventCamera) const {
  if (!MaskEnabled()) return true;
  return RectTransformUtility::RectangleContainsScreenPoint(dynamic_cast<RectTransform*>(transform()), screenPoint,
                                                            eventCamera);
}

// The reverse of Mask: points inside the rectangle are refused and those outside pass.
bool HoleMask::IsRaycastLocationValid(Vector2 screenPoint, const Camera* eventCamera) const {
  if (!HoleEnabled()) return true;
  auto* rt = dynamic_cast<RectTransform*>(transform());
  return !rt || !RectTransformUtility::RectangleContainsScreenPoint(rt, screenPoint, eventCamera);
}

bool RectMask2D::IsRaycastLocationValid(Vector2 screenPoint, const Camera* eventCamera) const {
  if (!isActiveAndEnabled()) return true;
  auto* rt = dynamic_cast<RectTransform*>(transform());
  return !rt || RectTransformUtility::RectangleContainsScreenPoint(rt, screenPoint, eventCamera);
}

}  // namespace engine
